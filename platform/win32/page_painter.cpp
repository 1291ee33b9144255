/*
 * Puts 32-bit pictures on a device context with GDI, enlarging them on the way. For a page, the
 * caller asks Place for the rectangle and hands the result to Paint, which either stretches the
 * pixels straight to the target or enlarges them by whole numbers into a kept bitmap and smooths
 * that to size. DrawPicture needs no such state: it draws part of a picture at a whole-number
 * scale.
 */
#include "platform/win32/page_painter.h"

namespace {

BITMAPINFO InfoOf(const HostImage& picture) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = picture.width;
    // Negative: top row first, as a HostImage keeps them.
    info.bmiHeader.biHeight = -picture.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

}  // namespace

PagePainter::PagePainter() : m_filter(ScaleFilterFromEnvironment()) {}

PagePainter::~PagePainter() {
    // The DC goes first: GDI does not delete a bitmap that is still selected into one.
    if (m_memory != nullptr) DeleteDC(m_memory);
    if (m_prescaled != nullptr) DeleteObject(m_prescaled);
}

PageScale PagePainter::Place(int screenWidth, int screenHeight, const HostImage& page) const {
    return ScalePage(screenWidth, screenHeight, page.width, page.height, m_filter);
}

void PagePainter::Paint(HDC dc, const HostImage& page, const PageScale& scale) {
    if (page.IsNull() || scale.width <= 0 || scale.height <= 0) return;
    const BITMAPINFO info = InfoOf(page);
    // A prescaleX of 0 marks the plain path, which needs neither the memory DC nor the bitmap.
    if (scale.prescaleX == 0) {
        // Nearest: each screen pixel shows the page pixel under it.
        SetStretchBltMode(dc, COLORONCOLOR);
        StretchDIBits(dc, scale.x, scale.y, scale.width, scale.height, 0, 0, page.width,
                      page.height, page.pixels.data(), &info, DIB_RGB_COLORS, SRCCOPY);
        return;
    }
    // Whole-number nearest-neighbour enlargement, then smoothed to the size.
    const SIZE size{page.width * scale.prescaleX, page.height * scale.prescaleY};
    if (m_memory == nullptr) m_memory = CreateCompatibleDC(dc);
    // The bitmap is kept from one paint to the next while the enlarged size stays the same. A 320
    // x 200 page with factors of 3 and 3 needs 960 x 600.
    if (m_prescaled == nullptr || size.cx != m_prescaledSize.cx || size.cy != m_prescaledSize.cy) {
        if (m_prescaled != nullptr) DeleteObject(m_prescaled);
        // Made to match dc, not m_memory: a fresh memory DC holds a monochrome bitmap, and a
        // bitmap compatible with it would lose the colours.
        m_prescaled = CreateCompatibleBitmap(dc, size.cx, size.cy);
        m_prescaledSize = size;
        SelectObject(m_memory, m_prescaled);
    }
    SetStretchBltMode(m_memory, COLORONCOLOR);
    StretchDIBits(m_memory, 0, 0, size.cx, size.cy, 0, 0, page.width, page.height,
                  page.pixels.data(), &info, DIB_RGB_COLORS, SRCCOPY);
    // When the whole-number enlargement already has the target size there is nothing to smooth,
    // and a plain copy keeps the pixels sharp.
    if (size.cx == scale.width && size.cy == scale.height) {
        BitBlt(dc, scale.x, scale.y, size.cx, size.cy, m_memory, 0, 0, SRCCOPY);
        return;
    }
    SetStretchBltMode(dc, HALFTONE);
    // Windows asks for the brush origin to be set again after HALFTONE is chosen, or the brush
    // pattern may be misaligned.
    SetBrushOrgEx(dc, 0, 0, nullptr);
    StretchBlt(dc, scale.x, scale.y, scale.width, scale.height, m_memory, 0, 0, size.cx, size.cy,
               SRCCOPY);
}

void DrawPicture(HDC dc, const HostImage& picture, const HostRect& area, int scale) {
    const HostRect part = area.Intersected(picture.Rect());
    if (part.IsEmpty()) return;
    const BITMAPINFO info = InfoOf(picture);
    SetStretchBltMode(dc, COLORONCOLOR);
    // The whole picture, clipped to the part: a top-down picture's source
    // rectangles are read differently by different GDIs.
    const int saved = SaveDC(dc);
    // The clip is given in device pixels: at scale 2 a part at x 10, 5 wide, covers 20 to 30.
    IntersectClipRect(dc, part.x * scale, part.y * scale, part.Right() * scale,
                      part.Bottom() * scale);
    StretchDIBits(dc, 0, 0, picture.width * scale, picture.height * scale, 0, 0, picture.width,
                  picture.height, picture.pixels.data(), &info, DIB_RGB_COLORS, SRCCOPY);
    // Takes the clip off again, so the caller's later drawing on dc is not confined to this part.
    RestoreDC(dc, saved);
}
