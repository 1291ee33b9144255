/*
 * Shows frames held in a DIB section. `SetMode` creates the bitmap, keeps its header in `m_info`
 * and has `KeepMode` point the frame buffer at its memory. The present methods hand those raw
 * pixels and `m_info` straight to GDI, so only `GetDrawDC` needs a context with the section
 * selected. Until `SetMode` has succeeded `m_pixels` is null and each present returns 0.
 */
#include "display/dib_display.h"

#include "display/os_version.h"

DibDisplay::DibDisplay() {
    if (!HasWin32Beyond32s()) return;
    // The error mode belongs to the whole process, so the old value goes back right after the load
    // attempt, before the early return.
    const UINT errorMode = SetErrorMode(SEM_NOOPENFILEERRORBOX);
    HMODULE library = LoadLibraryA("GDI32.DLL");
    SetErrorMode(errorMode);
    // `m_library` stays null on this path, so the destructor has no module to free.
    if (!IsLoadedModule(library)) return;
    m_library = library;
    m_createDIBSection = GetProcAddress(m_library, "CreateDIBSection");
}

DibDisplay::~DibDisplay() {
    if (m_section) DeleteObject(m_section);
    if (m_library) FreeLibrary(m_library);
}

int DibDisplay::IsAvailable() { return m_createDIBSection != nullptr; }

HDC DibDisplay::GetDrawDC() {
    HDC window = GetDC(m_hwnd);
    if (window == nullptr) return nullptr;
    HDC dc = CreateCompatibleDC(window);
    if (m_section) DeleteObject(SelectObject(dc, m_section));
    ReleaseDC(m_hwnd, window);
    return dc;
}

// Deleting the context leaves the section alive but no longer selected, which GDI requires before
// `SetMode` or the destructor can delete it.
int DibDisplay::ReleaseDrawDC(HDC dc) { return DeleteDC(dc); }

int DibDisplay::SetMode(HWND window, int width, int height, int bitsPerPixel, int scale) {
    if (width == m_requestedWidth && height == m_requestedHeight && scale == m_scale) return 0;
    if (scale <= 0 || width / scale <= 0 || height / scale <= 0) return 1;
    const int frameWidth = width / scale;
    const int frameHeight = height / scale;
    // DIB rows are padded to 4 bytes: an 8-bit row of 318 pixels takes 320.
    const int rowLength = (frameWidth + 3) & ~3;

    // The copy brings the current colour table along and keeps `m_info` unchanged if creation
    // fails.
    BITMAPINFO info = m_info;
    BITMAPINFOHEADER& header = info.bmiHeader;
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = rowLength;
    header.biHeight = frameHeight;  // positive: bottom-up
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(bitsPerPixel);
    header.biCompression = BI_RGB;
    header.biSizeImage = static_cast<DWORD>(bitsPerPixel / 8 * rowLength * frameHeight);
    header.biXPelsPerMeter = 0;
    header.biYPelsPerMeter = 0;
    header.biClrUsed = 0;
    header.biClrImportant = 0;

    // The new section is made before the old one goes, so that a failure
    // leaves the display and the frame buffer as they were.
    HDC dc = GetDC(window);
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(window, dc);
    if (section == nullptr || bits == nullptr) return 1;
    if (m_section) DeleteObject(m_section);
    m_section = section;
    m_info.bmiHeader = header;
    m_hwnd = window;
    m_bitsPerPixel = bitsPerPixel;
    // `PreparePresent` selects a palette handle, so the first 8-bit mode builds one from
    // `m_paletteRef`.
    if (m_palette == nullptr && bitsPerPixel == 8) SetPaletteEntries(nullptr, 0, 0);
    KeepMode(width, height, scale, bits, 1);  // bottom-up
    return 0;
}

int DibDisplay::SetPaletteEntries(const PALETTEENTRY* entries, int, int) {
    // The section itself is not touched: presents pass `m_info`, so its new colour table shows
    // with the next blit.
    BuildPalette(entries);
    return 0;
}

int DibDisplay::PresentAll(HDC dc) {
    if (m_pixels == nullptr) return 0;
    const FrameBuffer& frame = *m_frameBufferRef;
    return SetDIBitsToDevice(dc, 0, 0, frame.pitch, frame.height, 0, 0, 0, frame.height, m_pixels,
                             &m_info, DIB_RGB_COLORS);
}

int DibDisplay::PresentRect(HDC dc, int x, int y, int width, int height, int sourceX, int sourceY) {
    if (m_pixels == nullptr) return 0;
    const int rows = m_frameBufferRef->height;
    // The source y of a bottom-up bitmap counts from its lowest row: with 200 rows, `sourceY` 10
    // and height 50 it is 200 - 10 - 50 = 140.
    return SetDIBitsToDevice(dc, x, y, width, height, sourceX, rows - sourceY - height, 0, rows,
                             m_pixels, &m_info, DIB_RGB_COLORS);
}

int DibDisplay::PresentRectScaled(HDC dc, int x, int y, int width, int height, int sourceX,
                                  int sourceY, int sourceWidth, int sourceHeight) {
    if (m_pixels == nullptr) return 0;
    const int rows = m_frameBufferRef->height;
    return StretchDIBits(dc, x, y, width, height, sourceX, rows - sourceHeight - sourceY,
                         sourceWidth, sourceHeight, m_pixels, &m_info, DIB_RGB_COLORS, SRCCOPY);
}

int DibDisplay::Present(HDC dc) {
    if (m_pixels == nullptr) return 0;
    if (m_scale <= 1)
        return SetDIBitsToDevice(dc, m_x, m_y, m_width, m_height, 0, 0, 0, m_height, m_pixels,
                                 &m_info, DIB_RGB_COLORS);
    // The source is `m_width` wide, without the padding columns; 320x200 at scale 2 covers
    // 640x400.
    return StretchDIBits(dc, m_x, m_y, m_scale * m_width, m_scale * m_height, 0, 0, m_width,
                         m_height, m_pixels, &m_info, DIB_RGB_COLORS, SRCCOPY);
}

int DibDisplay::GetKind(int) { return 3; }
