/*
 * Keeps device contexts and GDI objects as plain heap objects whose handles are their pointers,
 * and draws 8-bit DIBs into windows. Both blits take the same path: DibRows checks the header and
 * describes the rows, SourceTop converts the source rectangle to top-down coordinates, and
 * PresentToWindow draws through the colour table and repaints. A context only points to the
 * objects selected into it and does not own them, apart from the 1 x 1 bitmap built into it.
 * Callers therefore have to keep a selected object alive, and delete it themselves.
 */
#include "platform/win/gdi.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "platform/win/emulated_system.h"
#include "platform/win/indexed_blit.h"

namespace {

// The largest bitmap GDI makes here: 256 MB of bits.
constexpr long long kMaxBitmapBytes = 256LL << 20;
// Besides limiting size, this bound keeps the int arithmetic below from overflowing: the widest
// row at 32 bits is 32768 * 32 = 1048576 bits. It also makes negating a checked height harmless.
constexpr LONG kMaxBitmapSide = 32768;

// The rows of an 8-bit DIB as the blits read them.
bool DibRows(const BITMAPINFO* info, const void* bits, IndexedRows& rows) {
    if (info == nullptr || bits == nullptr) return false;
    const BITMAPINFOHEADER& header = info->bmiHeader;
    if (header.biBitCount != 8 || header.biCompression != BI_RGB || header.biWidth <= 0 ||
        header.biHeight == 0 || header.biWidth > kMaxBitmapSide ||
        header.biHeight > kMaxBitmapSide || header.biHeight < -kMaxBitmapSide)
        return false;
    rows.bits = static_cast<const std::uint8_t*>(bits);
    rows.width = header.biWidth;
    rows.height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    // DIB rows are padded to four bytes: a width of 5 gives (5 + 3) & ~3 = 8.
    rows.stride = (rows.width + 3) & ~3;
    rows.topDown = header.biHeight < 0;
    rows.firstRow = 0;
    // Assumes that bits holds the whole picture; SetDIBitsToDevice narrows this to a band
    // afterwards.
    rows.rowCount = rows.height;
    return true;
}

// Entries in the colour table: none above 8 bits per pixel, otherwise biClrUsed, where 0 stands
// for the full table, such as 16 at 4 bits. The cap at the full size keeps a copy within the 256
// colours of a GdiBitmap.
int ColourCount(const BITMAPINFOHEADER& header) {
    if (header.biBitCount > 8) return 0;
    const int full = 1 << header.biBitCount;
    return header.biClrUsed == 0 ? full : std::min<int>(header.biClrUsed, full);
}

// The picture row (from the top) of DIB row y of a source rectangle of the
// given height: bottom-up DIBs count their source rows from the bottom.
int SourceTop(const IndexedRows& rows, int sourceY, int height) {
    // In a bottom-up DIB of 200 rows, sourceY 0 with height 50 is the lowest strip, so its top is
    // picture row 200 - 0 - 50 = 150.
    return rows.topDown ? sourceY : rows.height - sourceY - height;
}

// Draws into the client picture of a window context and shows the area.
int PresentToWindow(HDC dc, const HostRect& target, const IndexedRows& rows, const HostRect& source,
                    const BITMAPINFO* info) {
    // Memory and screen contexts are refused, so both blits return 0 for them. info needs no check
    // because callers get here only after DibRows has accepted it.
    if (dc == nullptr || dc->kind != DeviceContext::Kind::Window || dc->window == nullptr) return 0;
    const ColourLookup lookup(info->bmiColors, ColourCount(info->bmiHeader));
    const HostRect area = DrawIndexed(dc->window->ClientImage(), target, rows, source, lookup);
    dc->window->RepaintClient(area);
    return 1;
}

// Sets (or clears) bits first .. first + count - 1 of row, leftmost bit the
// most significant of its byte.
void FillBits(std::uint8_t* row, long long first, long long count, bool set) {
    const auto fillBit = [row, set](long long bit) {
        const std::uint8_t mask = 0x80 >> (bit % 8);
        row[bit / 8] = set ? row[bit / 8] | mask : row[bit / 8] & ~mask;
    };
    // Single bits up to a byte boundary, whole bytes, then the bits left over.
    for (; count > 0 && first % 8 != 0; ++first, --count) fillBit(first);
    // For first 5 and count 14, the loop above sets bits 5 to 7, this fills the one whole byte 8
    // to 15, and the last loop sets bits 16 to 18. Neighbouring pixels that share the edge bytes
    // keep their values.
    std::memset(row + first / 8, set ? 0xFF : 0x00, count / 8);
    first += count / 8 * 8;
    for (count %= 8; count > 0; --count, ++first) fillBit(first);
}

}  // namespace

// Each call allocates a new context, even for the same window, so each needs its own ReleaseDC.
HDC GetDC(HWND window) {
    auto dc = new DeviceContext;
    dc->kind = window ? DeviceContext::Kind::Window : DeviceContext::Kind::Screen;
    dc->window = window;
    return dc;
}

int ReleaseDC(HWND, HDC dc) {
    // Memory contexts come from CreateCompatibleDC and are left for DeleteDC to free.
    if (dc == nullptr || dc->kind == DeviceContext::Kind::Memory) return 0;
    delete dc;
    return 1;
}

HDC CreateCompatibleDC(HDC) {
    auto dc = new DeviceContext;
    dc->kind = DeviceContext::Kind::Memory;
    GdiBitmap& bitmap = dc->defaultBitmap;
    // The bitmap is a member of the context, not a heap object of its own. The stock mark stops
    // DeleteObject from deleting it when a caller passes back what SelectObject returned.
    bitmap.stock = true;
    bitmap.width = 1;
    bitmap.height = 1;
    bitmap.bitsPerPixel = 1;
    // Monochrome rows take whole 16-bit words, so even a single pixel needs two bytes.
    bitmap.stride = 2;
    bitmap.bits = std::make_unique<std::uint8_t[]>(2);
    dc->bitmap = &bitmap;
    return dc;
}

BOOL DeleteDC(HDC dc) {
    if (dc == nullptr) return FALSE;
    delete dc;
    return TRUE;
}

// The dynamic type of the object decides which slot is exchanged; a palette matches neither and
// has to go through SelectPalette. Null can mean failure, but it is also the result of selecting
// the first font, since a context starts without one.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    if (dc == nullptr || object == nullptr) return nullptr;
    if (auto bitmap = dynamic_cast<GdiBitmap*>(object)) {
        if (dc->kind != DeviceContext::Kind::Memory) return nullptr;
        return std::exchange(dc->bitmap, bitmap);
    }
    if (auto font = dynamic_cast<GdiFont*>(object)) return std::exchange(dc->font, font);
    return nullptr;
}

BOOL DeleteObject(HGDIOBJ object) {
    if (object == nullptr) return FALSE;
    // There is no check whether a context still points to the object, so select the previous one
    // back before deleting. A stock object is left alone and still reported as success.
    if (!object->stock) delete object;
    return TRUE;
}

BOOL ValidateRect(HWND, const RECT*) {
    // The host paints only what it was asked to; there is no pending area to drop.
    return TRUE;
}

HPALETTE CreatePalette(const LOGPALETTE* palette) {
    // The upper limit is the fixed size of GdiPalette's entries array, which the copy below fills.
    if (palette == nullptr || palette->palNumEntries == 0 || palette->palNumEntries > 256)
        return nullptr;
    auto result = new GdiPalette;
    result->count = palette->palNumEntries;
    std::copy_n(palette->palPalEntry, result->count, result->entries);
    return result;
}

HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL) {
    if (dc == nullptr || palette == nullptr) return nullptr;
    // The first selection into a context returns null as well, because no palette was selected
    // before.
    return std::exchange(dc->palette, palette);
}

UINT RealizePalette(HDC dc) {
    // The desktop shows true colour; every logical entry keeps its colour.
    if (dc == nullptr || dc->palette == nullptr) return 0;
    return dc->palette->count;
}

UINT GetSystemPaletteEntries(HDC dc, UINT first, UINT count, PALETTEENTRY* entries) {
    if (dc == nullptr) return 0;
    // Without a buffer the call only reports the palette's size.
    if (entries == nullptr) return 256;
    UINT copied = 0;
    // Stops at the end of the palette: first 250 with count 10 copies 6 entries, and a first of
    // 256 or more copies none.
    for (UINT i = first; i < 256 && copied < count; ++i, ++copied)
        entries[copied] = SystemPaletteEntry(static_cast<int>(i));
    return copied;
}

HBITMAP CreateDibBitmap(const BITMAPINFO* info) {
    if (info == nullptr) return nullptr;
    const BITMAPINFOHEADER& header = info->bmiHeader;
    const int bpp = header.biBitCount;
    if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biPlanes != 1 ||
        header.biCompression != BI_RGB || header.biWidth <= 0 || header.biWidth > kMaxBitmapSide ||
        header.biHeight == 0 || header.biHeight > kMaxBitmapSide ||
        header.biHeight < -kMaxBitmapSide ||
        (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32))
        return nullptr;
    const int height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    // Rounds the row up to whole 32-bit units: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32 =
    // 4 units, 16 bytes.
    const int stride = (header.biWidth * bpp + 31) / 32 * 4;
    // The product is formed in long long because it can exceed int: 32768 x 32768 at 32 bits is 4
    // GB. A bitmap of exactly 256 MB, such as 8192 x 8192 at 32 bits, still passes.
    if (static_cast<long long>(stride) * height > kMaxBitmapBytes) return nullptr;
    // As on Windows, a bitmap that memory cannot hold is a failed call.
    std::unique_ptr<GdiBitmap> bitmap(new (std::nothrow) GdiBitmap);
    if (!bitmap) return nullptr;
    bitmap->bits.reset(new (std::nothrow)
                           std::uint8_t[static_cast<std::size_t>(stride) * height]());
    if (!bitmap->bits) return nullptr;
    bitmap->width = header.biWidth;
    bitmap->height = height;
    bitmap->bitsPerPixel = bpp;
    bitmap->stride = stride;
    bitmap->topDown = header.biHeight < 0;
    // Copies nothing above 8 bits, where ColourCount is 0. At lower depths info must be followed
    // by as many colours as its header claims.
    std::copy_n(info->bmiColors, ColourCount(header), bitmap->colours);
    return bitmap.release();
}

HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, void* section,
                         DWORD) {
    // Cleared before any check, so that a failed call leaves the caller with null and not an old
    // pointer.
    if (bits) *bits = nullptr;
    // File mappings and palette-relative colour tables are not supported here.
    if (!CurrentEmulatedSystem().hasCreateDIBSection || dc == nullptr || usage != DIB_RGB_COLORS ||
        section != nullptr)
        return nullptr;
    HBITMAP bitmap = CreateDibBitmap(info);
    // The caller draws straight into the bitmap's own storage; the pointer is valid only until the
    // bitmap is deleted.
    if (bitmap && bits) *bits = bitmap->bits.get();
    return bitmap;
}

int SetDIBitsToDevice(HDC dc, int x, int y, DWORD width, DWORD height, int sourceX, int sourceY,
                      UINT startScan, UINT scanLines, const void* bits, const BITMAPINFO* info,
                      UINT usage) {
    IndexedRows rows;
    if (usage != DIB_RGB_COLORS || !DibRows(info, bits, rows) || width > DWORD(kMaxBitmapSide) ||
        height > DWORD(kMaxBitmapSide))
        return 0;
    // bits holds only a band of the DIB, and both values are clamped to its height: with 200 rows,
    // startScan 150 and scanLines 100 give rows 150 to 199.
    rows.firstRow = static_cast<int>(std::min<UINT>(startScan, rows.height));
    rows.rowCount = static_cast<int>(std::min<UINT>(scanLines, rows.height - rows.firstRow));
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    const HostRect source{sourceX, SourceTop(rows, sourceY, h), w, h};
    if (!PresentToWindow(dc, {x, y, w, h}, rows, source, info)) return 0;
    // Reports the count as passed in, not the clamped one.
    return static_cast<int>(scanLines);
}

int StretchDIBits(HDC dc, int x, int y, int width, int height, int sourceX, int sourceY,
                  int sourceWidth, int sourceHeight, const void* bits, const BITMAPINFO* info,
                  UINT usage, DWORD rop) {
    IndexedRows rows;
    // Zero or negative extents are refused, so nothing is drawn mirrored, and a plain copy is the
    // only raster operation accepted.
    if (usage != DIB_RGB_COLORS || rop != SRCCOPY || !DibRows(info, bits, rows) || width <= 0 ||
        height <= 0 || sourceWidth <= 0 || sourceHeight <= 0)
        return 0;
    const HostRect source{sourceX, SourceTop(rows, sourceY, sourceHeight), sourceWidth,
                          sourceHeight};
    if (!PresentToWindow(dc, {x, y, width, height}, rows, source, info)) return 0;
    return sourceHeight;
}

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
    if (dc == nullptr || (rop != BLACKNESS && rop != WHITENESS)) return FALSE;
    const bool white = rop == WHITENESS;
    if (dc->kind == DeviceContext::Kind::Window) {
        if (dc->window == nullptr) return FALSE;
        HostImage& image = dc->window->ClientImage();
        const HostRect area = image.FillRect({x, y, width, height},
                                             white ? HostRgb(255, 255, 255) : HostRgb(0, 0, 0));
        dc->window->RepaintClient(area);
        return TRUE;
    }
    GdiBitmap* bitmap = dc->bitmap;
    if (dc->kind != DeviceContext::Kind::Memory || bitmap == nullptr || !bitmap->bits) return FALSE;
    // Clipping to the bitmap keeps the writes below inside its bits, whatever rectangle was
    // passed.
    const HostRect area =
        HostRect{x, y, width, height}.Intersected({0, 0, bitmap->width, bitmap->height});
    for (int row = area.y; row < area.Bottom(); ++row) {
        // Picture rows count from the top, but a bottom-up bitmap stores the top row last: with
        // height 10, row 0 is memory row 9.
        const int memoryRow = bitmap->topDown ? row : bitmap->height - 1 - row;
        // Pixels become bit offsets, so one routine serves every depth: x 3 at 4 bits starts at
        // bit 12. At 8 bits WHITENESS writes index 255, whatever colour the table has there.
        FillBits(bitmap->bits.get() + static_cast<std::ptrdiff_t>(memoryRow) * bitmap->stride,
                 static_cast<long long>(area.x) * bitmap->bitsPerPixel,
                 static_cast<long long>(area.width) * bitmap->bitsPerPixel, white);
    }
    return TRUE;
}
