// The windowed display on a bottom-up 8-bit DIB section.
#pragma once

#include "display/windowed_display.h"
#include "platform/win/kernel.h"

// Owns the section and a reference to the GDI library. The inherited `m_pixels` points into the
// section, so it is valid only as long as that section lives.
class DibDisplay : public WindowedDisplay {
public:
    DibDisplay();
    ~DibDisplay() override;

    int IsAvailable() override;
    HDC GetDrawDC() override;
    int ReleaseDrawDC(HDC dc) override;
    int SetMode(HWND window, int width, int height, int bitsPerPixel, int scale) override;
    int SetPaletteEntries(const PALETTEENTRY* entries, int first, int count) override;
    int PresentAll(HDC dc) override;
    int PresentRect(HDC dc, int x, int y, int width, int height, int sourceX, int sourceY) override;
    int PresentRectScaled(HDC dc, int x, int y, int width, int height, int sourceX, int sourceY,
                          int sourceWidth, int sourceHeight) override;
    int Present(HDC dc) override;
    int GetKind(int unused) override;

    // The window of the last successful `SetMode`; `GetDrawDC` makes its context compatible with
    // it.
    HWND m_hwnd = nullptr;
    // Replaced only once a new section exists.
    HBITMAP m_section = nullptr;
    HMODULE m_library = nullptr;
    FARPROC m_createDIBSection = nullptr;  // availability mark
};
