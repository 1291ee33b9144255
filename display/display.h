// The presentation interface and its three back-ends (DIB section, WinG,
// DirectDraw). A display makes its own surface in `SetMode` and points the frame
// buffer at that surface's memory, so a frame reaches the screen with one blit.
//
// Order of calls: `SetMode` before anything that presents; `PreparePresent` before
// each `Present`, with the same device context; `GetScreenRect` after `Present` gives
// the area to validate.
#pragma once

#include "core/frame_buffer.h"
#include "platform/win/gdi.h"

class Display {
public:
    Display() = default;
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;
    virtual ~Display() = default;

    // The GDI palette built from the last `SetPaletteEntries`, owned by the
    // display; null where the back-end keeps none.
    virtual HPALETTE GetPaletteHandle() = 0;
    // The area `Present` covers (window client coordinates in a window, mode
    // coordinates full screen); owned by the display, valid until its next call.
    virtual RECT* GetScreenRect() = 0;
    // Nonzero when the back-end works on this system; fixed at construction.
    // Every other operation is only called on an available display.
    virtual int IsAvailable() = 0;
    // A device context that draws into the frame surface, or null before
    // `SetMode` or when none can be had; give it back with `ReleaseDrawDC`.
    virtual HDC GetDrawDC() = 0;
    // Gives back a context from `GetDrawDC` (and only such a one); nonzero done.
    virtual int ReleaseDrawDC(HDC dc) = 0;
    // Makes the display's palette the one in effect for presenting into `dc`
    // (full screen: a null `dc`); 0 when there is nothing to apply it to yet.
    virtual int ApplyPalette(HDC dc) = 0;
    // Called before each `Present` with the same `dc`: brings the display where
    // `Present` works (realises the palette, restores lost surfaces).
    virtual int PreparePresent(HDC dc) = 0;
    // Makes (or keeps, for an unchanged size) the surface for a width x height
    // picture on screen at a whole scale and writes height, pitch, pixels,
    // `rowOrder` and orientation into the frame buffer. 0 on success; nonzero
    // leaves no usable surface. Called before anything draws or presents.
    virtual int SetMode(HWND window, int width, int height, int bitsPerPixel, int scale) = 0;
    // Loads the palette from 256 entries (null: `m_paletteRef`); DirectDraw
    // takes only entries first..first+count-1, the windowed displays all of
    // them. They take effect with the next `ApplyPalette` or `Present`.
    virtual int SetPaletteEntries(const PALETTEENTRY* entries, int first, int count) = 0;
    // Copies the whole frame unscaled to the origin of `dc`; 0 without a surface.
    virtual int PresentAll(HDC dc) = 0;
    // Copies part of the frame unscaled; source rows count from the picture's
    // top whatever the surface's row order. 0 without a surface.
    virtual int PresentRect(HDC dc, int x, int y, int width, int height, int sourceX,
                            int sourceY) = 0;
    // As `PresentRect`, stretching the source rectangle onto the destination.
    virtual int PresentRectScaled(HDC dc, int x, int y, int width, int height, int sourceX,
                                  int sourceY, int sourceWidth, int sourceHeight) = 0;
    // Fills every surface of the display with palette index 0 (the frame
    // too: callers save the picture around it).
    virtual int Clear() = 0;
    // Puts the frame on screen at the display's position and scale, after
    // `PreparePresent` with the same `dc`; 0 without a surface.
    virtual int Present(HDC dc) = 0;
    // The back-end's code: 2 WinG, 3 DIB section and DirectDraw. The argument is unused.
    virtual int GetKind(int unused) = 0;

    // Writes this display's surface description into the frame buffer.
    void AttachFrameBuffer();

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
