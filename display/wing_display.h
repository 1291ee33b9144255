// The windowed display on a WinG bitmap, used where DIB sections are missing.
#pragma once

#include "display/display.h"
#include "platform/kernel.h"
#include "platform/wing.h"

class WinGDisplay : public Display {
public:
    WinGDisplay();
    ~WinGDisplay() override;

    HPALETTE GetPaletteHandle() override;
    RECT* GetScreenRect() override;
    int IsAvailable() override;
    HDC GetDrawDC() override;
    int ReleaseDrawDC(HDC dc) override;
    int ApplyPalette(HDC dc) override;
    int PreparePresent(HDC dc) override;
    int SetMode(HWND window, int width, int height, int bitsPerPixel, int scale) override;
    int SetPaletteEntries(const PALETTEENTRY* entries, int first, int count) override;
    int PresentAll(HDC dc) override;
    int PresentRect(HDC dc, int x, int y, int width, int height, int sourceX,
                    int sourceY) override;
    int PresentRectScaled(HDC dc, int x, int y, int width, int height, int sourceX, int sourceY,
                          int sourceWidth, int sourceHeight) override;
    int Clear() override;
    int Present(HDC dc) override;
    int GetKind(int unused) override;

    int m_width = 0;
    int m_height = 0;
    // Further WinG state (context, bitmaps, palette, entry points) in the implementation.
};
