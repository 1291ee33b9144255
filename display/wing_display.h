// The windowed display on a WinG bitmap, used where DIB sections are missing.
#pragma once

#include "display/windowed_display.h"
#include "platform/win/kernel.h"
#include "platform/win/wing.h"

// Holds a context with the current frame bitmap selected in it, used both as the drawing context
// and as the source of each blit. The function pointers stay null if the library or an export is
// missing.
class WinGDisplay : public WindowedDisplay {
public:
    WinGDisplay();
    ~WinGDisplay() override;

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

    // Null until the first successful `SetMode`, which is how that method recognises its first
    // run.
    HDC m_wingDC = nullptr;
    // Not a frame: it is put back so that the last frame bitmap can be deleted.
    HBITMAP m_initialBitmap = nullptr;
    HMODULE m_library = nullptr;
    // Also decides `IsAvailable`.
    WinGCreateDCProc m_createDC = nullptr;
    WinGRecommendDIBFormatProc m_recommendDIBFormat = nullptr;
    WinGCreateBitmapProc m_createBitmap = nullptr;
    WinGGetDIBPointerProc m_getDIBPointer = nullptr;
    WinGGetDIBColorTableProc m_getDIBColorTable = nullptr;
    WinGSetDIBColorTableProc m_setDIBColorTable = nullptr;
    WinGBitBltProc m_bitBlt = nullptr;
    WinGStretchBltProc m_stretchBlt = nullptr;
};
