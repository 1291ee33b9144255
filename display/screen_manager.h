// All presentation state: the frame buffer, the three displays, the working
// palette and the full-screen cursor state. The program's one screen manager
// is the screen that the frame clock and the scenes draw and present through.
#pragma once

#include <cstdint>

#include "core/frame_buffer.h"
#include "core/screen.h"
#include "display/dib_display.h"
#include "display/direct_draw_display.h"
#include "display/display.h"
#include "display/wing_display.h"
#include "platform/win/user.h"

class Image;

class ScreenManager : public Screen {
public:
    ScreenManager();
    ~ScreenManager() override;

    FrameBuffer& Frame() override { return m_frameBuffer; }
    // The fonts are drawn into the frame buffer, so they follow its row order.
    void SetFontsFlipped(int flipped) override;
    void DrawNumber(int x, int y, int value, int mode) override;
    Display* CurrentDisplay() override { return m_current; }
    // The DirectDraw display is current and open.
    bool IsFullScreen() override;
    void ApplyDisplayPalette(HDC dc) override { m_current->ApplyPalette(dc); }
    void ClearDisplay() override { m_current->Clear(); }
    void PreparePresent(HDC dc) override { m_current->PreparePresent(dc); }
    void Present(HDC dc) override { m_current->Present(dc); }
    RECT* GetScreenRect() override { return m_current->GetScreenRect(); }

    // Captures the mouse and hides the cursor, keeping the old one; once only.
    void HideCursor(HWND window);
    // Gives the saved cursor back and always releases the capture.
    void RestoreCursor();
    // Builds the shared tables of the requested flag bits (bit 0: `DiscTable`). Always 0.
    int PrepareTables(std::uint32_t flags);

    // Writes picture triples into entries first..first+count-1 of 10..245 of
    // destination, which first becomes a copy of `m_palette`.
    void PlacePalette(PALETTEENTRY* destination, const std::uint8_t* triples, int first, int count);
    // Changes entry n, if needed, so that it equals no other entry.
    static void MakeEntryUnique(PALETTEENTRY* palette, int n);
    // Makes palette (or `m_palette` when null) the working palette and sends it.
    void SetPalette(const PALETTEENTRY* palette);
    // Hands entries to the current display, brightened while `m_brighten` is 1.
    void SendPalette(const PALETTEENTRY* palette, int first, int count);
    void SetBrighten(int on, int send);
    static std::uint8_t BrightenComponent(std::uint8_t c);

    std::uint32_t m_tableFlags = 0;
    int m_brighten = 0;
    HCURSOR m_savedCursor = nullptr;
    WinGDisplay m_wingDisplay;
    DibDisplay m_dibDisplay;
    DirectDrawDisplay m_directDrawDisplay;
    Display* m_current = nullptr;
    Display* m_windowed = nullptr;
    FrameBuffer m_frameBuffer = {};
    PALETTEENTRY m_palette[256] = {};
};

// Renumbers the colours an image uses into consecutive indices from 10 and
// reorders its palette triples to match; 1 when done, 0 when nothing to do.
int CompactColours(Image& image, int pixelCount);

extern ScreenManager theScreenManager;
