/*
 * Measures text and turns it into pixel masks with GDI fonts, in one of two ways chosen when the
 * font is made. Up to kLargestHintedPixels, or for a face without outlines, GDI measures and draws
 * the text itself. Above that, m_unitFont is set: GlyphOf reads each character's outline at one
 * pixel a font unit, and widths and shapes are scaled from there in 64ths of a pixel. TextWidth,
 * CharWidth and Rasterize all test m_unitFont to pick the way, so they agree with each other.
 */
#include "platform/win32/win32_font.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/win32/win32_text.h"

namespace {

constexpr int kNaturalStretch = 100;

LOGFONTW LogFontOf(const HostFontRequest& request, int pixelSize) {
    LOGFONTW font{};
    // Negative: the em height rather than the cell's.
    font.lfHeight = -pixelSize;
    font.lfWeight = request.weight > 0 ? request.weight : FW_DONTCARE;
    font.lfItalic = request.italic ? TRUE : FALSE;
    font.lfCharSet = ANSI_CHARSET;
    font.lfOutPrecision = OUT_TT_PRECIS;
    font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    // Without smoothing a pixel is either text or not, which is what the mask of RasterizeHinted
    // records.
    font.lfQuality = NONANTIALIASED_QUALITY;
    font.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    // Cut to 31 characters, as the field holds 32 with its ending zero. That zero is there already
    // because the structure starts cleared.
    const std::wstring face = WideFromUtf8(request.face).substr(0, LF_FACESIZE - 1);
    std::copy(face.begin(), face.end(), font.lfFaceName);
    return font;
}

// The em square of the selected TrueType face in font units; 0 for a face
// without outlines.
long EmSquareOf(HDC dc) {
    // Asked first for the size alone: the face's name strings follow the structure, so the buffer
    // must be larger than the structure itself.
    const UINT size = GetOutlineTextMetricsW(dc, 0, nullptr);
    if (size == 0) return 0;
    std::vector<std::uint8_t> buffer(size);
    auto* metrics = reinterpret_cast<OUTLINETEXTMETRICW*>(buffer.data());
    if (GetOutlineTextMetricsW(dc, size, metrics) == 0) return 0;
    return long(metrics->otmEMSquare);
}

// A point of GDI's outline at one pixel a font unit, rounded to the unit.
OutlinePoint UnitPoint(const POINTFX& point, bool onCurve) {
    auto units = [](const FIXED& value) {
        // Joins the whole and fractional parts into 16.16 fixed point, then adds a half before the
        // shift. 3.5 becomes 4, and -0.75, stored as -1 and 0.25, becomes -1.
        const long fixed = long(value.value) * 65536 + long(value.fract);
        return (fixed + 0x8000) >> 16;
    };
    return {units(point.x), units(point.y), onCurve};
}

// The contours of GDI's native outline: each starts on the curve; a line
// record holds on-curve points, a quadratic spline record off-curve points
// and the on-curve point that ends it.
GlyphContours ContoursOf(const std::vector<std::uint8_t>& outline) {
    GlyphContours contours;
    std::size_t at = 0;
    while (at + sizeof(TTPOLYGONHEADER) <= outline.size()) {
        TTPOLYGONHEADER header;
        std::memcpy(&header, outline.data() + at, sizeof header);
        // The length in the header covers the header and its curves; it is cut to what the buffer
        // really holds.
        const std::size_t end = std::min(outline.size(), at + std::size_t(header.cb));
        auto& contour = contours.emplace_back();
        contour.push_back(UnitPoint(header.pfxStart, true));
        std::size_t curveAt = at + sizeof header;
        while (curveAt + 2 * sizeof(WORD) <= end) {
            WORD type = 0;
            WORD count = 0;
            std::memcpy(&type, outline.data() + curveAt, sizeof type);
            std::memcpy(&count, outline.data() + curveAt + sizeof type, sizeof count);
            curveAt += 2 * sizeof(WORD);
            for (WORD i = 0; i < count && curveAt + sizeof(POINTFX) <= end; ++i) {
                POINTFX point;
                std::memcpy(&point, outline.data() + curveAt, sizeof point);
                curveAt += sizeof point;
                // In a spline record of three points the first two are off the curve and the third
                // is on it.
                contour.push_back(UnitPoint(point, type == TT_PRIM_LINE || i + 1 == count));
            }
        }
        // Moves on by at least one header, so a length that is too small cannot keep the loop in
        // place.
        at = std::max(end, at + sizeof header);
    }
    return contours;
}

}  // namespace

Win32Font::Win32Font(const HostFontRequest& request)
    : m_pixelSize(std::max(request.pixelSize, 1)), m_dc(CreateCompatibleDC(nullptr)) {
    // The pixel size is at least 1 by now; a height of 0 would make GDI choose a default size.
    LOGFONTW font = LogFontOf(request, m_pixelSize);
    m_font = CreateFontIndirectW(&font);
    SelectObject(m_dc, m_font);
    GetTextMetricsW(m_dc, &m_metrics);
    // The natural width has to be measured first, which is why a stretched font is made twice. An
    // average width of 8 at stretch 75 asks for 6.
    if (request.stretch > 0 && request.stretch != kNaturalStretch) {
        // GDI stretches by the average character width.
        font.lfWidth = std::max(
            1L, std::lround(double(m_metrics.tmAveCharWidth) * request.stretch / kNaturalStretch));
        const HFONT stretched = CreateFontIndirectW(&font);
        // The new font is selected before the old one is deleted, since a font should not be
        // deleted while a DC holds it.
        SelectObject(m_dc, stretched);
        DeleteObject(m_font);
        m_font = stretched;
        GetTextMetricsW(m_dc, &m_metrics);
    }
    // Returning here or below leaves m_unitFont null, and with it GDI's own drawing stays in use.
    if (m_pixelSize <= kLargestHintedPixels) return;
    const long emSquare = EmSquareOf(m_dc);
    if (emSquare <= 0) return;
    // At this height one pixel is one font unit. The width goes back to natural because the
    // stretch is applied through emWidth64 instead.
    font.lfHeight = -emSquare;
    font.lfWidth = 0;
    m_unitFont = CreateFontIndirectW(&font);
    m_scale.unitsPerEm = emSquare;
    // Sizes are kept in 64ths of a pixel: 40 pixels at stretch 75 give a height of 2560 and a
    // width of 1920.
    m_scale.emHeight64 = long(m_pixelSize) * 64;
    m_scale.emWidth64 = m_scale.emHeight64 *
                        (request.stretch > 0 ? request.stretch : kNaturalStretch) / kNaturalStretch;
}

Win32Font::~Win32Font() {
    // The DC goes first, as m_font is still selected into it.
    DeleteDC(m_dc);
    DeleteObject(m_font);
    if (m_unitFont != nullptr) DeleteObject(m_unitFont);
}

// Reads a character's outline once and keeps it; a failed read is kept too, as a glyph left at its
// defaults. It must be called only when m_unitFont is set. Rasterize holds pointers to several
// results at once, so m_glyphs must not move its entries when new ones are added.
const Win32Font::Glyph& Win32Font::GlyphOf(char c) const {
    const auto known = m_glyphs.find(c);
    if (known != m_glyphs.end()) return known->second;
    Glyph& glyph = m_glyphs[c];
    const HGDIOBJ previous = SelectObject(m_dc, m_unitFont);
    // Through unsigned char, because a Latin-1 letter above 127 may be negative as a plain char
    // and would become a huge code.
    const UINT code = static_cast<unsigned char>(c);
    // FIXED lists its fraction first, so {0, 1} is 1.0.
    const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    GLYPHMETRICS metrics{};
    const UINT format = GGO_NATIVE | GGO_UNHINTED;
    const DWORD size = GetGlyphOutlineW(m_dc, code, format, &metrics, 0, nullptr, &identity);
    if (size != GDI_ERROR) {
        std::vector<std::uint8_t> outline(size);
        // A size of 0 is a character without an outline, such as the space. It has no contours but
        // still needs its advance.
        if (size == 0 || GetGlyphOutlineW(m_dc, code, format, &metrics, size, outline.data(),
                                          &identity) != GDI_ERROR) {
            glyph.contours = ContoursOf(outline);
            glyph.advance = metrics.gmCellIncX;
        }
    }
    SelectObject(m_dc, previous);
    return glyph;
}

int Win32Font::TextWidth(const std::string& text) const {
    if (m_unitFont != nullptr) {
        long width64 = 0;
        for (char c : text) width64 += ScaledAdvance64(GlyphOf(c).advance, m_scale);
        // Rounded once for the whole text. Three advances of 666/64 add up to 1998 and give 31
        // pixels, where rounding each would give 30.
        return int((width64 + 32) >> 6);
    }
    const std::wstring wide = WideFromLatin1(text);
    SIZE size{};
    GetTextExtentPoint32W(m_dc, wide.c_str(), int(wide.size()), &size);
    return size.cx;
}

double Win32Font::CharWidth(char c) const {
    if (m_unitFont != nullptr) return ScaledAdvance64(GlyphOf(c).advance, m_scale) / 64.0;
    const UINT code = static_cast<unsigned char>(c);
    ABCFLOAT widths{};
    // Where GDI has no fractional widths to give, the whole-pixel width of a one-letter text is
    // used.
    if (!GetCharABCWidthsFloatW(m_dc, code, code, &widths)) return TextWidth(std::string(1, c));
    // The space before the letter, its body and the space after it; the outer two may be negative
    // where letters overhang.
    return double(widths.abcfA) + widths.abcfB + widths.abcfC;
}

std::vector<std::uint8_t> Win32Font::Rasterize(const std::string& text, int x, int y, int width,
                                               int height) const {
    if (m_unitFont == nullptr) return RasterizeHinted(text, x, y, width, height);
    std::vector<PlacedGlyph> placed;
    // The pen moves in 64ths of a pixel and is not rounded between letters, so it adds up as in
    // TextWidth.
    long pen64 = long(x) * 64;
    for (char c : text) {
        const Glyph& glyph = GlyphOf(c);
        placed.push_back({&glyph.contours, pen64, long(y) * 64});
        pen64 += ScaledAdvance64(glyph.advance, m_scale);
    }
    return FillGlyphs(placed, m_scale, width, height);
}

std::vector<std::uint8_t> Win32Font::RasterizeHinted(const std::string& text, int x, int y,
                                                     int width, int height) const {
    // One byte a pixel, starting at 0. A negative width or height counts as 0 and gives an empty
    // mask, while a failed bitmap gives a blank one.
    std::vector<std::uint8_t> mask(std::size_t(std::max(width, 0)) *
                                   std::size_t(std::max(height, 0)));
    if (mask.empty()) return mask;
    // White text on a black 32-bit picture, top row first.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const HBITMAP picture = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (picture == nullptr) return mask;
    const HGDIOBJ previous = SelectObject(m_dc, picture);
    const RECT all{0, 0, width, height};
    FillRect(m_dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    SetTextColor(m_dc, RGB(255, 255, 255));
    SetBkMode(m_dc, TRANSPARENT);
    // Makes y the baseline and x the left edge of the text, whatever the DC was set to.
    SetTextAlign(m_dc, TA_BASELINE | TA_LEFT | TA_NOUPDATECP);
    const std::wstring wide = WideFromLatin1(text);
    TextOutW(m_dc, x, y, wide.c_str(), int(wide.size()));
    // GDI may hold drawing back in a batch. It has to be finished before the pixels are read
    // straight from memory.
    GdiFlush();
    const auto* pixels = static_cast<const std::uint32_t*>(bits);
    // Rows of 32-bit pixels have no padding, so one index serves both picture and mask. The top
    // byte is no colour and is left out.
    for (std::size_t i = 0; i < mask.size(); ++i) mask[i] = (pixels[i] & 0xFFFFFF) != 0 ? 1 : 0;
    // The picture has to leave the DC before it can be deleted.
    SelectObject(m_dc, previous);
    DeleteObject(picture);
    return mask;
}
