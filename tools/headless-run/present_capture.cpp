/*
 * Copies what a display has just shown into a CapturedFrame, colours and pixels apart.
 * CapturePresent finds the kind of display by dynamic_cast, takes the 256 colours from that
 * display's own table, then the pixels from the visible DirectDraw page or from the frame buffer.
 * A false result may come after the colours were written, so the captured frame counts only when
 * the result is true.
 */
#include "tools/headless-run/present_capture.h"

#include <cstring>

#include "display/dib_display.h"
#include "display/direct_draw_display.h"
#include "display/wing_display.h"

namespace {

// RGBQUAD keeps blue first in memory, so the fields are copied by name to get red, green, blue.
void CopyColours(const RGBQUAD* table, CapturedFrame& captured) {
    for (int i = 0; i < 256; ++i) {
        captured.palette[3 * i] = table[i].rgbRed;
        captured.palette[3 * i + 1] = table[i].rgbGreen;
        captured.palette[3 * i + 2] = table[i].rgbBlue;
    }
}

void CopyColours(const PALETTEENTRY* entries, CapturedFrame& captured) {
    for (int i = 0; i < 256; ++i) {
        captured.palette[3 * i] = entries[i].peRed;
        captured.palette[3 * i + 1] = entries[i].peGreen;
        captured.palette[3 * i + 2] = entries[i].peBlue;
    }
}

bool CopyFrameBuffer(const FrameBuffer& frame, CapturedFrame& captured) {
    if (frame.pixels == nullptr || frame.pitch < kFrameWidth || frame.height < kFrameHeight)
        return false;
    // Row by row, since the pitch may be wider than 320 bytes while the captured rows lie end to
    // end.
    for (int y = 0; y < kFrameHeight; ++y)
        std::memcpy(captured.indices.data() + y * kFrameWidth, PixelAddress(frame, 0, y),
                    kFrameWidth);
    return true;
}

// The visible page of the flipping chain, where the picture lies on it
// (centred in a larger mode, each pixel doubled at scale two).
bool CopyVisiblePage(DirectDrawDisplay& display, CapturedFrame& captured) {
    DDSURFACEDESC page = {};
    // DirectDraw checks this size and fails the Lock if it is not set.
    page.dwSize = kSurfaceDescSize;
    if (display.m_primary->Lock(nullptr, &page, DDLOCK_WAIT | DDLOCK_READONLY, nullptr) != DD_OK)
        return false;
    const RECT& area = display.m_screenRect;
    const int areaWidth = area.right - area.left;
    const int areaHeight = area.bottom - area.top;
    // Keeps the reads below inside the locked page; it also makes both steps at least 1.
    const bool fits = areaWidth >= kFrameWidth && areaHeight >= kFrameHeight && area.left >= 0 &&
                      area.top >= 0 && DWORD(area.right) <= page.dwWidth &&
                      DWORD(area.bottom) <= page.dwHeight;
    if (fits) {
        // A 640 x 400 area gives steps of 2: captured pixel (319, 199) is read from column 638,
        // row 398 of the area.
        const int stepX = areaWidth / kFrameWidth;
        const int stepY = areaHeight / kFrameHeight;
        const auto* bits = static_cast<const std::uint8_t*>(page.lpSurface);
        for (int y = 0; y < kFrameHeight; ++y) {
            const std::uint8_t* row = bits + (area.top + y * stepY) * page.lPitch + area.left;
            std::uint8_t* out = captured.indices.data() + y * kFrameWidth;
            if (stepX == 1) {
                std::memcpy(out, row, kFrameWidth);
                continue;
            }
            for (int x = 0; x < kFrameWidth; ++x) out[x] = row[x * stepX];
        }
    }
    // Reached whether or not the picture fitted, as a locked surface must be unlocked.
    display.m_primary->Unlock(page.lpSurface);
    return fits;
}

}  // namespace

bool CapturePresent(Display& display, const FrameBuffer& frame, CapturedFrame& captured) {
    if (auto* directDraw = dynamic_cast<DirectDrawDisplay*>(&display)) {
        if (directDraw->m_primary == nullptr || directDraw->m_ddPalette == nullptr) return false;
        PALETTEENTRY entries[256];
        directDraw->m_ddPalette->GetEntries(0, 0, 256, entries);
        CopyColours(entries, captured);
        // A lost page cannot be read; the frame buffer holds what was to be shown.
        return CopyVisiblePage(*directDraw, captured) || CopyFrameBuffer(frame, captured);
    }
    if (auto* dib = dynamic_cast<DibDisplay*>(&display)) {
        CopyColours(dib->m_info.bmiColors, captured);
    } else if (auto* wing = dynamic_cast<WinGDisplay*>(&display)) {
        CopyColours(wing->m_info.bmiColors, captured);
    } else {
        return false;
    }
    // In a window the frame buffer is the display's own surface.
    return CopyFrameBuffer(frame, captured);
}
