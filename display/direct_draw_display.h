// The full-screen display: exclusive DirectDraw, an 8-bit display mode and a
// two-page flipping chain fed from a system-memory frame surface.
#pragma once

#include "display/display.h"
#include "platform/ddraw.h"

class DirectDrawDisplay : public Display {
public:
    DirectDrawDisplay();
    ~DirectDrawDisplay() override;

    // 1 on success; while open the DirectDraw object exists.
    int OpenDirectDraw(HWND window);
    void CloseDirectDraw();
    bool IsDirectDrawOpen() const;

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

    int m_available = 0;
    HWND m_hwnd = nullptr;
    int m_waitVSync = 0;
    // DirectDraw objects and the display mode list in the implementation.
};
