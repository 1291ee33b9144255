/*
 * Implements WinG over the GDI objects. The caller draws colour indices straight into the bits of
 * an 8-bit bitmap and selects it into a memory context; both blits then go through one helper,
 * which turns the indices into colours in the window's client picture and repaints the area drawn.
 * The colour table belongs to the bitmap, so a change to it leaves the indices alone and shows at
 * the next blit.
 */
#include "platform/win/wing.h"

#include <algorithm>

#include "platform/win/emulated_system.h"
#include "platform/win/indexed_blit.h"

namespace {

// The 8-bit bitmap selected into a WinG context, or null.
GdiBitmap* SelectedBitmap(HDC dc) {
    // A context that fails one of these tests counts as having no bitmap, so the colour table
    // calls return 0 and the blits FALSE.
    if (dc == nullptr || dc->kind != DeviceContext::Kind::Memory || dc->bitmap == nullptr ||
        dc->bitmap->bitsPerPixel != 8 || !dc->bitmap->bits)
        return nullptr;
    return dc->bitmap;
}

BOOL BlitToWindow(HDC destination, const HostRect& target, HDC source, const HostRect& sourceArea) {
    const GdiBitmap* bitmap = SelectedBitmap(source);
    if (bitmap == nullptr || destination == nullptr ||
        destination->kind != DeviceContext::Kind::Window || destination->window == nullptr)
        return FALSE;
    const ColourLookup lookup(bitmap->colours, 256);
    const HostRect area = DrawIndexed(destination->window->ClientImage(), target,
                                      BitmapRows(*bitmap), sourceArea, lookup);
    // Comes after DrawIndexed, since the repaint only shows what the client picture already holds.
    destination->window->RepaintClient(area);
    return TRUE;
}

}  // namespace

HDC WinGCreateDC() { return CreateCompatibleDC(nullptr); }

BOOL WinGRecommendDIBFormat(BITMAPINFO* format) {
    if (format == nullptr) return FALSE;
    BITMAPINFOHEADER& header = format->bmiHeader;
    header = {};
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = 1;
    // The sign carries the advice: -1 recommends top-down rows, 1 bottom-up.
    header.biHeight = CurrentEmulatedSystem().wingRecommendsTopDown ? -1 : 1;
    header.biPlanes = 1;
    header.biBitCount = 8;
    header.biCompression = BI_RGB;
    return TRUE;
}

HBITMAP WinGCreateBitmap(HDC dc, const BITMAPINFO* info, void** bits) {
    // Cleared first, so a failed call leaves null here and not the caller's old value.
    if (bits) *bits = nullptr;
    if (dc == nullptr || info == nullptr || info->bmiHeader.biBitCount != 8) return nullptr;
    HBITMAP bitmap = CreateDibBitmap(info);
    if (bitmap && bits) *bits = bitmap->bits.get();
    return bitmap;
}

void* WinGGetDIBPointer(HBITMAP bitmap, BITMAPINFO* info) {
    if (bitmap == nullptr) return nullptr;
    if (info) {
        BITMAPINFOHEADER& header = info->bmiHeader;
        header = {};
        header.biSize = sizeof(BITMAPINFOHEADER);
        header.biWidth = bitmap->width;
        // The sign tells the row order again: 200 top-down rows are reported as -200.
        header.biHeight = bitmap->topDown ? -bitmap->height : bitmap->height;
        header.biPlanes = 1;
        header.biBitCount = static_cast<WORD>(bitmap->bitsPerPixel);
        header.biCompression = BI_RGB;
        std::copy_n(bitmap->colours, 256, info->bmiColors);
    }
    return bitmap->bits.get();
}

UINT WinGGetDIBColorTable(HDC dc, UINT first, UINT count, RGBQUAD* colours) {
    const GdiBitmap* bitmap = SelectedBitmap(dc);
    if (bitmap == nullptr || colours == nullptr || first >= 256) return 0;
    // first is below 256 here, so the subtraction cannot wrap; first 250 with count 20 gives 6
    // entries.
    count = std::min(count, 256 - first);
    std::copy_n(bitmap->colours + first, count, colours);
    return count;
}

UINT WinGSetDIBColorTable(HDC dc, UINT first, UINT count, const RGBQUAD* colours) {
    GdiBitmap* bitmap = SelectedBitmap(dc);
    if (bitmap == nullptr || colours == nullptr || first >= 256) return 0;
    count = std::min(count, 256 - first);
    std::copy_n(colours, count, bitmap->colours + first);
    return count;
}

BOOL WinGBitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX,
                int sourceY) {
    if (width <= 0 || height <= 0) return FALSE;
    return BlitToWindow(destination, {x, y, width, height}, source,
                        {sourceX, sourceY, width, height});
}

BOOL WinGStretchBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX,
                    int sourceY, int sourceWidth, int sourceHeight) {
    // Negative sizes are refused here, not taken as a request to mirror the picture.
    if (width <= 0 || height <= 0 || sourceWidth <= 0 || sourceHeight <= 0) return FALSE;
    return BlitToWindow(destination, {x, y, width, height}, source,
                        {sourceX, sourceY, sourceWidth, sourceHeight});
}
