// What the two windowed displays share: an 8-bit bitmap whose memory the
// frame buffer points into, a GDI palette and the bitmap description whose
// colour table mirrors it.
#pragma once

#include "display/display.h"

class WindowedDisplay : public Display {
public:
    HPALETTE GetPaletteHandle() override;
    // The frame at the window position, magnified by the scale.
    RECT* GetScreenRect() override;
    // Selects and realizes the palette in `dc`; the result of `RealizePalette`.
    int ApplyPalette(HDC dc) override;
    int PreparePresent(HDC dc) override;
    // Blackens the surface through the drawing context.
    int Clear() override;

    int m_width = 0;   // the requested width divided by the scale
    int m_height = 0;  // the requested height divided by the scale
    HPALETTE m_palette = nullptr;
    BITMAPINFO m_info = {};

protected:
    WindowedDisplay() = default;
    ~WindowedDisplay() override;

    // The palette handle and the colour table from 256 entries (null:
    // `m_paletteRef`), flags included.
    void BuildPalette(const PALETTEENTRY* entries);
    // After the new bitmap has replaced the old one: keeps the request, the
    // frame size (rows padded to 4 bytes), the pixels and their row order,
    // and points the frame buffer at them.
    void KeepMode(int width, int height, int scale, void* pixels, int orientation);
};
