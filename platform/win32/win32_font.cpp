#include "platform/win32/win32_font.h"

#include <algorithm>
#include <cmath>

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
    font.lfQuality = NONANTIALIASED_QUALITY;
    font.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    const std::wstring face = WideFromUtf8(request.face).substr(0, LF_FACESIZE - 1);
    std::copy(face.begin(), face.end(), font.lfFaceName);
    return font;
}

}  // namespace

Win32Font::Win32Font(const HostFontRequest& request)
    : m_pixelSize(std::max(request.pixelSize, 1)), m_dc(CreateCompatibleDC(nullptr)) {
    LOGFONTW font = LogFontOf(request, m_pixelSize);
    m_font = CreateFontIndirectW(&font);
    SelectObject(m_dc, m_font);
    GetTextMetricsW(m_dc, &m_metrics);
    if (request.stretch > 0 && request.stretch != kNaturalStretch) {
        // GDI stretches by the average character width.
        font.lfWidth = std::max(
            1L, std::lround(double(m_metrics.tmAveCharWidth) * request.stretch / kNaturalStretch));
        const HFONT stretched = CreateFontIndirectW(&font);
        SelectObject(m_dc, stretched);
        DeleteObject(m_font);
        m_font = stretched;
        GetTextMetricsW(m_dc, &m_metrics);
    }
}

Win32Font::~Win32Font() {
    DeleteDC(m_dc);
    DeleteObject(m_font);
}

int Win32Font::TextWidth(const std::string& text) const {
    const std::wstring wide = WideFromLatin1(text);
    SIZE size{};
    GetTextExtentPoint32W(m_dc, wide.c_str(), int(wide.size()), &size);
    return size.cx;
}

double Win32Font::CharWidth(char c) const {
    const UINT code = static_cast<unsigned char>(c);
    ABCFLOAT widths{};
    if (!GetCharABCWidthsFloatW(m_dc, code, code, &widths)) return TextWidth(std::string(1, c));
    return double(widths.abcfA) + widths.abcfB + widths.abcfC;
}

std::vector<std::uint8_t> Win32Font::Rasterize(const std::string& text, int x, int y, int width,
                                               int height) const {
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
    SetTextAlign(m_dc, TA_BASELINE | TA_LEFT | TA_NOUPDATECP);
    const std::wstring wide = WideFromLatin1(text);
    TextOutW(m_dc, x, y, wide.c_str(), int(wide.size()));
    GdiFlush();
    const auto* pixels = static_cast<const std::uint32_t*>(bits);
    for (std::size_t i = 0; i < mask.size(); ++i) mask[i] = (pixels[i] & 0xFFFFFF) != 0 ? 1 : 0;
    SelectObject(m_dc, previous);
    DeleteObject(picture);
    return mask;
}
