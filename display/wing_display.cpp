/*
 * Shows frames through WinG, whose functions are looked up at run time. The first successful
 * `SetMode` creates one device context that lives until destruction; later calls only swap the
 * bitmap selected in it. Presents blit from that context, so colours come from the bitmap's own
 * colour table, which `SetPaletteEntries` has to update separately from `m_info`.
 */
#include "display/wing_display.h"

#include <algorithm>

namespace {

template <typename Proc>
void LookUp(HMODULE library, const char* name, Proc& proc) {
    // A missing export leaves the pointer null, which callers test before use.
    proc = reinterpret_cast<Proc>(GetProcAddress(library, name));
}

}  // namespace

WinGDisplay::WinGDisplay() {
    const UINT errorMode = SetErrorMode(SEM_NOOPENFILEERRORBOX);
    HMODULE library = LoadLibraryA("WING32.DLL");
    SetErrorMode(errorMode);
    if (!IsLoadedModule(library)) return;
    m_library = library;
    LookUp(m_library, "WinGCreateDC", m_createDC);
    LookUp(m_library, "WinGRecommendDIBFormat", m_recommendDIBFormat);
    LookUp(m_library, "WinGCreateBitmap", m_createBitmap);
    LookUp(m_library, "WinGGetDIBPointer", m_getDIBPointer);
    LookUp(m_library, "WinGGetDIBColorTable", m_getDIBColorTable);
    LookUp(m_library, "WinGSetDIBColorTable", m_setDIBColorTable);
    LookUp(m_library, "WinGBitBlt", m_bitBlt);
    LookUp(m_library, "WinGStretchBlt", m_stretchBlt);
}

WinGDisplay::~WinGDisplay() {
    if (m_wingDC) {
        // Selecting the initial bitmap back returns the frame bitmap, which can be deleted only
        // once it is out of the context.
        DeleteObject(SelectObject(m_wingDC, m_initialBitmap));
        DeleteDC(m_wingDC);
    }
    // The library goes last, since the context above was created by it.
    if (m_library) FreeLibrary(m_library);
}

int WinGDisplay::IsAvailable() { return m_createDC != nullptr; }

// The same context is lent out each time, so `ReleaseDrawDC` has nothing to delete.
HDC WinGDisplay::GetDrawDC() { return m_wingDC; }

int WinGDisplay::ReleaseDrawDC(HDC) { return 0; }

int WinGDisplay::SetMode(HWND, int width, int height, int bitsPerPixel, int scale) {
    if (bitsPerPixel != 8) return 513;
    if (width == m_requestedWidth && height == m_requestedHeight && scale == m_scale) return 0;
    if (scale <= 0 || width / scale <= 0 || height / scale <= 0 || m_createDC == nullptr ||
        m_createBitmap == nullptr)
        return 1;
    const int frameWidth = width / scale;
    const int frameHeight = height / scale;
    const int rowLength = (frameWidth + 3) & ~3;

    // Everything is made before anything is replaced, so that a failure
    // leaves the display and the frame buffer as they were.
    BITMAPINFOHEADER header = m_info.bmiHeader;
    // On later calls this is the orientation `KeepMode` stored, so the row order stays as first
    // chosen. Without a recommendation the first call uses the initial -1, top-down.
    int orientation = m_orientation;
    const bool first = m_wingDC == nullptr;
    if (first) {
        BITMAPINFO recommended = {};
        if (m_recommendDIBFormat && m_recommendDIBFormat(&recommended)) {
            header = recommended.bmiHeader;
            header.biCompression = BI_RGB;
            header.biBitCount = 8;
            // A negative DIB height means top-down rows.
            orientation = header.biHeight < 0 ? -1 : 1;
        } else {
            header = {};
            header.biSize = sizeof(BITMAPINFOHEADER);
            header.biPlanes = 1;
            header.biBitCount = 8;
            header.biCompression = BI_RGB;
        }
    }
    header.biWidth = rowLength;
    // The sign carries the row order: orientation -1 with 200 rows gives -200.
    header.biHeight = orientation * frameHeight;
    // Must precede the copy of `m_info` below, so that the first bitmap is created with real
    // colours. No context exists yet, so only the palette and `m_info` change.
    if (first && m_palette == nullptr) SetPaletteEntries(nullptr, 0, 0);

    HDC dc = first ? m_createDC() : m_wingDC;
    if (dc == nullptr) return 1;
    BITMAPINFO info = m_info;
    info.bmiHeader = header;
    void* bits = nullptr;
    HBITMAP bitmap = m_createBitmap(dc, &info, &bits);
    if (bitmap == nullptr || bits == nullptr) {
        if (bitmap) DeleteObject(bitmap);
        // Only a context made by this call is deleted; an older one still holds the current
        // bitmap.
        if (first) DeleteDC(dc);
        return 1;
    }
    // The first time this returns the context's own bitmap, kept for the destructor; later it
    // returns the old frame bitmap, now deselected and free to delete.
    HGDIOBJ previous = SelectObject(dc, bitmap);
    if (first) {
        m_wingDC = dc;
        m_initialBitmap = static_cast<HBITMAP>(previous);
    } else {
        DeleteObject(previous);
    }
    m_info.bmiHeader = header;
    KeepMode(width, height, scale, bits, orientation);
    return 0;
}

int WinGDisplay::SetPaletteEntries(const PALETTEENTRY* entries, int first, int count) {
    BuildPalette(entries);
    // The pointer is advanced to match the start index: `first` 10 passes the colours from entry
    // 10 on.
    if (m_wingDC && count != 0 && m_setDIBColorTable && first >= 0 && first < 256)
        m_setDIBColorTable(m_wingDC, first, count, m_info.bmiColors + first);
    return 0;
}

int WinGDisplay::PresentAll(HDC dc) {
    if (m_pixels == nullptr || m_bitBlt == nullptr) return 0;
    const FrameBuffer& frame = *m_frameBufferRef;
    return m_bitBlt(dc, 0, 0, frame.pitch, frame.height, m_wingDC, 0, 0);
}

int WinGDisplay::PresentRect(HDC dc, int x, int y, int width, int height, int sourceX,
                             int sourceY) {
    if (m_pixels == nullptr || m_bitBlt == nullptr) return 0;
    // Context coordinates count from the top whatever the bitmap's row order, so `sourceY` needs
    // no flipping here.
    return m_bitBlt(dc, x, y, width, height, m_wingDC, sourceX, sourceY);
}

int WinGDisplay::PresentRectScaled(HDC dc, int x, int y, int width, int height, int sourceX,
                                   int sourceY, int sourceWidth, int sourceHeight) {
    if (m_pixels == nullptr || m_stretchBlt == nullptr) return 0;
    return m_stretchBlt(dc, x, y, width, height, m_wingDC, sourceX, sourceY, sourceWidth,
                        sourceHeight);
}

int WinGDisplay::Present(HDC dc) {
    if (m_pixels == nullptr || m_bitBlt == nullptr) return 0;
    if (m_scale <= 1) return m_bitBlt(dc, m_x, m_y, m_width, m_height, m_wingDC, 0, 0);
    if (m_stretchBlt == nullptr) return 0;
    return m_stretchBlt(dc, m_x, m_y, m_scale * m_width, m_scale * m_height, m_wingDC, 0, 0,
                        m_width, m_height);
}

int WinGDisplay::GetKind(int) { return 2; }
