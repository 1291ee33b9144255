/*
 * Turns what a display shows into one flat block of bytes, pixels first and colours after them.
 * ReadShownFrame finds out the kind of display, takes the 256 colours from that display's own
 * palette or colour table, and then copies the pixels. With DirectDraw the pixels come from the
 * visible page if it can be read, otherwise from the frame buffer, as for the other displays.
 */
#include "tools/quil-web-test/frame_bytes.h"

#include <cstring>

#include "display/dib_display.h"
#include "display/direct_draw_display.h"
#include "display/wing_display.h"

namespace {

// The colours start right after the pixels, at 320 * 200 = 64000, and their 768 bytes end the
// block at 64768.
constexpr std::size_t kPaletteAt = kShownWidth * kShownHeight;

void CopyColours(const RGBQUAD* table, std::uint8_t* out) {
    for (int i = 0; i < 256; ++i) {
        *out++ = table[i].rgbRed;
        *out++ = table[i].rgbGreen;
        *out++ = table[i].rgbBlue;
    }
}

void CopyColours(const PALETTEENTRY* entries, std::uint8_t* out) {
    for (int i = 0; i < 256; ++i) {
        *out++ = entries[i].peRed;
        *out++ = entries[i].peGreen;
        *out++ = entries[i].peBlue;
    }
}

// Copies row by row because the pitch may be larger than the 320 bytes wanted; a smaller buffer is
// refused before anything is written.
bool CopyFrameBuffer(const FrameBuffer& frame, std::uint8_t* out) {
    if (frame.pixels == nullptr || frame.pitch < kShownWidth || frame.height < kShownHeight)
        return false;
    for (int y = 0; y < kShownHeight; ++y)
        std::memcpy(out + y * kShownWidth, PixelAddress(frame, 0, y), kShownWidth);
    return true;
}

// The visible page of the flipping chain, where the picture lies on it
// (centred in a larger mode, each pixel doubled at scale two).
bool CopyVisiblePage(DirectDrawDisplay& display, std::uint8_t* out) {
    DDSURFACEDESC page = {};
    page.dwSize = kSurfaceDescSize;
    if (display.m_primary->Lock(nullptr, &page, DDLOCK_WAIT | DDLOCK_READONLY, nullptr) != DD_OK)
        return false;
    const RECT& area = display.m_screenRect;
    const int areaWidth = area.right - area.left;
    const int areaHeight = area.bottom - area.top;
    // The area must lie wholly on the locked page, or the reads below would leave its memory. The
    // tests for left and top also keep the casts to DWORD from seeing negative numbers.
    const bool fits = areaWidth >= kShownWidth && areaHeight >= kShownHeight && area.left >= 0 &&
                      area.top >= 0 && DWORD(area.right) <= page.dwWidth &&
                      DWORD(area.bottom) <= page.dwHeight;
    if (fits) {
        const int stepX = areaWidth / kShownWidth;
        const int stepY = areaHeight / kShownHeight;
        const auto* bits = static_cast<const std::uint8_t*>(page.lpSurface);
        for (int y = 0; y < kShownHeight; ++y) {
            const std::uint8_t* row = bits + (area.top + y * stepY) * page.lPitch + area.left;
            for (int x = 0; x < kShownWidth; ++x) out[y * kShownWidth + x] = row[x * stepX];
        }
    }
    display.m_primary->Unlock(page.lpSurface);
    return fits;
}

}  // namespace

bool ReadShownFrame(Display& display, const FrameBuffer& frame, std::vector<std::uint8_t>& bytes) {
    // The size is set even when the result is false; the contents count only on true.
    bytes.resize(kFrameBytes);
    if (auto* directDraw = dynamic_cast<DirectDrawDisplay*>(&display)) {
        if (directDraw->m_primary == nullptr || directDraw->m_ddPalette == nullptr) return false;
        PALETTEENTRY entries[256];
        directDraw->m_ddPalette->GetEntries(0, 0, 256, entries);
        CopyColours(entries, bytes.data() + kPaletteAt);
        // A lost page cannot be read; the frame buffer holds what was to be shown.
        return CopyVisiblePage(*directDraw, bytes.data()) || CopyFrameBuffer(frame, bytes.data());
    }
    if (auto* dib = dynamic_cast<DibDisplay*>(&display)) {
        CopyColours(dib->m_info.bmiColors, bytes.data() + kPaletteAt);
    } else if (auto* wing = dynamic_cast<WinGDisplay*>(&display)) {
        CopyColours(wing->m_info.bmiColors, bytes.data() + kPaletteAt);
    } else {
        return false;
    }
    // In a window the frame buffer is the display's own surface.
    return CopyFrameBuffer(frame, bytes.data());
}
