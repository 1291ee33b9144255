// The presentation interface and its three back-ends (DIB section, WinG,
// DirectDraw). A display makes its own surface in SetMode and points the frame
// buffer at that surface's memory, so a frame reaches the screen with one blit.
//
// Order of calls: SetMode before anything that presents; PreparePresent before
// each Present, with the same device context; GetScreenRect after Present gives
// the area to validate.
#pragma once

#include "core/frame_buffer.h"
#include "platform/gdi.h"

class Display {
public:
    Display() = default;
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;
    virtual ~Display() = default;

    virtual HPALETTE GetPaletteHandle() = 0;
    virtual RECT* GetScreenRect() = 0;
    virtual int IsAvailable() = 0;
    virtual HDC GetDrawDC() = 0;
    virtual int ReleaseDrawDC(HDC dc) = 0;
    virtual int ApplyPalette(HDC dc) = 0;
    virtual int PreparePresent(HDC dc) = 0;
    // 0 on success; writes height, pitch, pixels, rowOrder and orientation.
    virtual int SetMode(HWND window, int width, int height, int bitsPerPixel, int scale) = 0;
    // Null entries means m_paletteRef.
    virtual int SetPaletteEntries(const PALETTEENTRY* entries, int first, int count) = 0;
    virtual int PresentAll(HDC dc) = 0;
    virtual int PresentRect(HDC dc, int x, int y, int width, int height, int sourceX,
                            int sourceY) = 0;
    virtual int PresentRectScaled(HDC dc, int x, int y, int width, int height, int sourceX,
                                  int sourceY, int sourceWidth, int sourceHeight) = 0;
    virtual int Clear() = 0;
    virtual int Present(HDC dc) = 0;
    virtual int GetKind(int unused) = 0;

    // Writes this display's surface description into the frame buffer.
    void AttachFrameBuffer();

protected:
    // The picture rectangle of a windowed display: a frame of width x height
    // at the window position, magnified by the scale.
    RECT* WindowScreenRect(int width, int height);

public:
    RECT m_screenRect = {};
    int m_bitsPerPixel = 8;
    int m_scale = 1;
    RECT m_sourceRect = {};
    int m_requestedWidth = 0;
    int m_requestedHeight = 0;
    int m_x = 0;
    int m_y = 0;
    std::uint8_t* m_pixels = nullptr;
    int m_rowOrder = -1;
    int m_orientation = -1;
    FrameBuffer* m_frameBufferRef = nullptr;
    PALETTEENTRY* m_paletteRef = nullptr;
};
