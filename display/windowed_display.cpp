/*
 * Keeps the GDI palette, the colour table and the frame geometry in step for the bitmap displays.
 * `KeepMode` records a new bitmap and publishes it to the frame buffer; `BuildPalette` makes the
 * handle that `ApplyPalette` later realizes.
 */
#include "display/windowed_display.h"

#include <algorithm>

WindowedDisplay::~WindowedDisplay() {
    if (m_palette) DeleteObject(m_palette);
}

HPALETTE WindowedDisplay::GetPaletteHandle() { return m_palette; }

RECT* WindowedDisplay::GetScreenRect() {
    m_screenRect = {m_x, m_y, m_x + m_scale * m_width, m_y + m_scale * m_height};
    return &m_screenRect;
}

int WindowedDisplay::ApplyPalette(HDC dc) {
    SelectPalette(dc, GetPaletteHandle(), FALSE);
    return static_cast<int>(RealizePalette(dc));
}

int WindowedDisplay::PreparePresent(HDC dc) { return ApplyPalette(dc); }

int WindowedDisplay::Clear() {
    HDC dc = GetDrawDC();
    PatBlt(dc, 0, 0, m_sourceRect.right, m_sourceRect.bottom, BLACKNESS);
    return ReleaseDrawDC(dc);
}

void WindowedDisplay::BuildPalette(const PALETTEENTRY* entries) {
    if (entries == nullptr) entries = m_paletteRef;
    LOGPALETTE logPalette;
    logPalette.palVersion = 0x300;
    logPalette.palNumEntries = 256;
    std::copy_n(entries, 256, logPalette.palPalEntry);
    if (m_palette) DeleteObject(m_palette);
    m_palette = CreatePalette(&logPalette);
    // Colour table entries are stored blue first, palette entries red first, hence the swapped
    // order.
    for (int i = 0; i < 256; ++i)
        m_info.bmiColors[i] = {entries[i].peBlue, entries[i].peGreen, entries[i].peRed, 0};
}

void WindowedDisplay::KeepMode(int width, int height, int scale, void* pixels, int orientation) {
    m_requestedWidth = width;
    m_requestedHeight = height;
    m_scale = scale;
    m_width = width / scale;
    m_height = height / scale;
    // The right edge is the padded row length, which `AttachFrameBuffer` takes as the pitch: a
    // width of 318 gives 320.
    m_sourceRect = {0, 0, (m_width + 3) & ~3, m_height};
    m_pixels = static_cast<std::uint8_t*>(pixels);
    m_orientation = orientation;
    m_rowOrder = orientation == m_frameBufferRef->topDownOrientation ? -1 : 1;
    // Comes last because it copies the fields set above.
    AttachFrameBuffer();
}
