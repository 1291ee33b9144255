// The full-screen display: exclusive DirectDraw, an 8-bit display mode and a
// two-page flipping chain fed from a system-memory frame surface.
#pragma once

#include <cstdint>
#include <memory>

#include "display/display.h"
#include "platform/win/ddraw.h"

// A display mode as DirectDraw enumerates it.
struct DisplayMode {
    std::uint32_t width;
    std::uint32_t height;
    std::uint32_t bitsPerPixel;
};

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
    int PresentRect(HDC dc, int x, int y, int width, int height, int sourceX, int sourceY) override;
    int PresentRectScaled(HDC dc, int x, int y, int width, int height, int sourceX, int sourceY,
                          int sourceWidth, int sourceHeight) override;
    int Clear() override;
    int Present(HDC dc) override;
    int GetKind(int unused) override;

    // Whether the mode list holds exactly this mode.
    bool HasExactMode(std::uint32_t width, std::uint32_t height, std::uint32_t bits) const;
    // The index of the mode at least as large as the request with the least
    // height to spare (the first of equals), or -1.
    int FindBestMode(std::uint32_t width, std::uint32_t height, std::uint32_t bits) const;
    // Appends to the mode list, growing it by 4 records when full.
    void AddMode(const DisplayMode& mode);
    void EmptyModeList();

    int m_available = 0;
    HWND m_hwnd = nullptr;
    int m_waitVSync = 0;
    DDSCAPS m_backBufferCaps = {};
    IDirectDraw* m_directDraw = nullptr;
    IDirectDrawSurface* m_primary = nullptr;
    IDirectDrawSurface* m_backBuffer = nullptr;  // null when the back buffer is the frame surface
    IDirectDrawSurface* m_frameSurface = nullptr;
    IDirectDrawPalette* m_ddPalette = nullptr;
    std::unique_ptr<DisplayMode[]> m_modes;
    int m_modeCount = 0;
    int m_modeCapacity = 0;

private:
    static HRESULT AddEnumeratedMode(DDSURFACEDESC* description, void* context);
    void ReleaseSurfaces();
    int BltFrameTo(IDirectDrawSurface* destination);
    int FlipTo(IDirectDrawSurface* target);
    // Points the frame buffer at the frame surface's memory as it is now.
    bool TakeFramePixels();
};
