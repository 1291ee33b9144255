/*
 * Turns logical font records into host fonts, measures text with them and draws it into one-bit
 * bitmaps. CreateFontIndirectA settles size, weight and stretch once through FontFor, and the
 * metric, extent and drawing functions then read that finished font through the context, so a font
 * has to be selected first. TextOutA combines it with the colours left by SetBkColor and
 * SetTextColor and writes bits in the layout that CreateBitmap sets up and GetBitmapBits copies
 * out. AverageCharWidth serves both the stretching of a font and its reported average width, which
 * keeps the two consistent.
 */
#include "platform/win/gdi_text.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "platform/host/host.h"

namespace {

// What a record with height 0 asks for: the cell of a common text font.
constexpr int kDefaultCellHeight = 16;

// The average character width as the system's fonts define it: the weighted
// average of the lowercase letters and the space, by their frequency in
// English text (per mille). Faces made later often store an average over
// all their glyphs instead, which for a serif face is far wider; measuring
// the letters keeps the widths that requests were written against.
constexpr int kLetterWeights[26] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3,  6, 35, 20,
                                    56, 56, 17, 4,  49,  56, 71, 31, 10, 18, 3, 18, 2};
// The letter weights add up to 834, so the space brings the total to 1000, the divisor in
// AverageCharWidth. A change to one weight has to be balanced by another.
constexpr int kSpaceWeight = 166;

double AverageCharWidth(const HostFont& font) {
    double sum = kSpaceWeight * font.CharWidth(' ');
    for (int i = 0; i < 26; ++i) sum += kLetterWeights[i] * font.CharWidth(char('a' + i));
    return sum / 1000.0;
}

// The request is taken by value, so the trial size set here does not reach the caller's copy. A
// host font is created for each size tried.
int CellHeight(HostFontRequest request, int pixelSize) {
    request.pixelSize = pixelSize;
    const auto font = TheHost().CreateFont(request);
    return font->Ascent() + font->Descent();
}

// The largest em size whose cell (ascent plus descent) is not above the
// requested cell height; the cell grows with the em size.
int PixelSizeForCell(const HostFontRequest& request, int cellHeight) {
    // Binary search between 1 and the cell height, which must be at least 1. For a height of 16
    // and a face whose cell is 16 at size 14 and 17 at size 15, it tries 9, 13, 15 and 14 and ends
    // at 14. Size 1 is returned even when its cell is already too tall.
    int low = 1;
    int high = cellHeight;
    while (low < high) {
        // Rounding up keeps middle above low, so each pass narrows the range. Rounded down, low 13
        // and high 14 would give 13 again and the loop would not end.
        const int middle = (low + high + 1) / 2;
        if (CellHeight(request, middle) <= cellHeight)
            low = middle;
        else
            high = middle - 1;
    }
    return low;
}

std::unique_ptr<HostFont> FontFor(const LOGFONT& logFont) {
    HostFontRequest request;
    // The length is bounded because a name that fills the whole array has no terminating zero.
    request.face.assign(logFont.lfFaceName, strnlen(logFont.lfFaceName, LF_FACESIZE));
    // A weight of 0 or less leaves the request's own default in place.
    if (logFont.lfWeight > 0) request.weight = std::clamp<int>(logFont.lfWeight, 1, 1000);
    request.italic = logFont.lfItalic != 0;

    // Face, weight and slant are set before this point because the search for a cell height
    // measures fonts made from this same request.
    if (logFont.lfHeight < 0)
        request.pixelSize = -logFont.lfHeight;
    else
        request.pixelSize =
            PixelSizeForCell(request, logFont.lfHeight > 0 ? logFont.lfHeight : kDefaultCellHeight);

    auto font = TheHost().CreateFont(request);
    if (logFont.lfWidth > 0) {
        const double natural = AverageCharWidth(*font);
        if (natural > 0) {
            // The stretch is a percentage of the unstretched width at the size already chosen: a
            // requested width of 6 against a natural 8 gives 75. The font is then created a second
            // time, since the first one served only for measuring.
            request.stretch =
                std::clamp(int(std::lround(100.0 * logFont.lfWidth / natural)), 1, 4000);
            font = TheHost().CreateFont(request);
        }
    }
    return font;
}

bool IsMonochromeMemory(HDC dc) {
    return dc != nullptr && dc->kind == DeviceContext::Kind::Memory && dc->bitmap != nullptr &&
           dc->bitmap->bitsPerPixel == 1 && dc->bitmap->bits != nullptr;
}

// A monochrome bitmap shows the nearer of black and white.
bool IsWhiteBit(COLORREF colour) {
    // The threshold is a channel average of 128, with all channels weighing the same: pure red
    // sums to 255 and becomes black, yellow sums to 510 and becomes white.
    const int sum = int(colour & 0xFF) + int((colour >> 8) & 0xFF) + int((colour >> 16) & 0xFF);
    return sum >= 3 * 128;
}

void SetBit(GdiBitmap& bitmap, int x, int y, bool on) {
    // The position must lie inside the bitmap. In a bottom-up bitmap of height 10, picture row 0
    // is memory row 9.
    const int memoryRow = bitmap.topDown ? y : bitmap.height - 1 - y;
    std::uint8_t& byte = bitmap.bits[std::size_t(memoryRow) * bitmap.stride + x / 8];
    // The leftmost pixel is the highest bit: x = 10 selects byte 1 and mask 0x20.
    const std::uint8_t bit = std::uint8_t(0x80 >> (x % 8));
    byte = on ? std::uint8_t(byte | bit) : std::uint8_t(byte & ~bit);
}

}  // namespace

HFONT CreateFontIndirectA(const LOGFONT* logFont) {
    if (logFont == nullptr) return nullptr;
    auto* font = new GdiFont;
    // The record is copied, so the caller may change or discard its own afterwards.
    font->logFont = *logFont;
    font->font = FontFor(*logFont);
    return font;
}

BOOL GetTextMetricsA(HDC dc, TEXTMETRIC* metrics) {
    if (dc == nullptr || dc->font == nullptr || metrics == nullptr) return FALSE;
    const HostFont& font = *dc->font->font;
    metrics->tmAscent = font.Ascent();
    metrics->tmDescent = font.Descent();
    metrics->tmHeight = font.Ascent() + font.Descent();
    // The cell above the em square.
    metrics->tmInternalLeading = metrics->tmHeight - font.PixelSize();
    // A negative line gap is reported as 0.
    metrics->tmExternalLeading = std::max(0, font.Leading());
    metrics->tmAveCharWidth = LONG(std::lround(AverageCharWidth(font)));
    metrics->tmMaxCharWidth = font.MaxWidth();
    return TRUE;
}

BOOL GetTextExtentPointA(HDC dc, const char* text, int count, SIZE* size) {
    if (dc == nullptr || dc->font == nullptr || size == nullptr) return FALSE;
    const HostFont& font = *dc->font->font;
    // The text is read by count and needs no terminator; with a count of 0 or less it is not read
    // at all.
    size->cx = count > 0 ? font.TextWidth(std::string(text, std::size_t(count))) : 0;
    size->cy = font.Ascent() + font.Descent();
    return TRUE;
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    if (planes != 1 || bitsPerPixel != 1 || width < 0 || height < 0) return nullptr;
    auto* bitmap = new GdiBitmap;
    bitmap->width = width;
    bitmap->height = height;
    bitmap->bitsPerPixel = 1;
    // Rounds the width up to whole 16-bit words: 16 pixels take 2 bytes, 17 take 4.
    bitmap->stride = (width + 15) / 16 * 2;
    bitmap->topDown = true;
    const std::size_t size = std::size_t(bitmap->stride) * height;
    // make_unique zeroes the array, which is what clears the bits when no initial rows are given.
    bitmap->bits = std::make_unique<std::uint8_t[]>(size);
    if (bits != nullptr && size > 0) std::memcpy(bitmap->bits.get(), bits, size);
    return bitmap;
}

LONG GetBitmapBits(HBITMAP bitmap, LONG count, void* bits) {
    if (bitmap == nullptr || bitmap->bits == nullptr || bits == nullptr || count <= 0) return 0;
    const LONG size = LONG(bitmap->stride * bitmap->height);
    const LONG copied = std::min(count, size);
    if (copied > 0) std::memcpy(bits, bitmap->bits.get(), std::size_t(copied));
    return copied;
}

COLORREF SetBkColor(HDC dc, COLORREF colour) {
    if (dc == nullptr) return 0;
    return std::exchange(dc->bkColour, colour);
}

COLORREF SetTextColor(HDC dc, COLORREF colour) {
    if (dc == nullptr) return 0;
    return std::exchange(dc->textColour, colour);
}

BOOL TextOutA(HDC dc, int x, int y, const char* text, int count) {
    // The context is checked before the count, so an unsuitable context fails even for empty text.
    if (!IsMonochromeMemory(dc) || dc->font == nullptr) return FALSE;
    if (count <= 0) return TRUE;
    GdiBitmap& bitmap = *dc->bitmap;
    const HostFont& font = *dc->font->font;
    const std::string string(text, std::size_t(count));
    const int cellRight = x + font.TextWidth(string);
    const int cellBottom = y + font.Ascent() + font.Descent();
    // The glyphs, without antialiasing.
    const std::vector<std::uint8_t> glyphs =
        font.Rasterize(string, x, y + font.Ascent(), bitmap.width, bitmap.height);

    const bool textBit = IsWhiteBit(dc->textColour);
    const bool backgroundBit = IsWhiteBit(dc->bkColour);
    for (int row = 0; row < bitmap.height; ++row) {
        const std::uint8_t* line = glyphs.data() + std::size_t(row) * bitmap.width;
        for (int column = 0; column < bitmap.width; ++column) {
            // Glyph pixels are tested first, so parts that reach outside the cells are still
            // drawn. Pixels that are neither glyph nor cell keep their old bits.
            if (line[column] != 0)
                SetBit(bitmap, column, row, textBit);
            else if (column >= x && column < cellRight && row >= y && row < cellBottom)
                SetBit(bitmap, column, row, backgroundBit);
        }
    }
    return TRUE;
}
