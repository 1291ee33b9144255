/*
 * Sets up the screen the program draws through and the state its displays share. The constructor
 * points all three displays at one frame buffer and one palette, picks a windowed back-end and
 * seeds the palette from the system. The rest passes the row order to the fonts, hides and
 * restores the cursor, and builds the disc table, which all managers share and the last one frees.
 */
#include "display/screen_manager.h"

#include "data/global_order.h"
#include "gfx/disc_table.h"
#include "gfx/fonts.h"

ScreenManager theScreenManager GLOBAL_ORDER(QUIL_GLOBAL_ORDER_SCREEN_MANAGER);

namespace {

// Managers alive; the shared tables go with the last one.
int liveManagers = 0;

}  // namespace

ScreenManager::ScreenManager() {
    ++liveManagers;
    // Screen managers that tests make for themselves are not the program's screen.
    if (this == &theScreenManager) theScreen = this;
    m_frameBuffer = {};
    m_tableFlags = 0;
    m_brighten = 0;
    m_savedCursor = nullptr;
    for (Display* display :
         {static_cast<Display*>(&m_wingDisplay), static_cast<Display*>(&m_dibDisplay),
          static_cast<Display*>(&m_directDrawDisplay)}) {
        display->m_frameBufferRef = &m_frameBuffer;
        display->m_paletteRef = m_palette;
    }
    // A starting state only: a successful SetMode overwrites rowOrder and orientation, while
    // topDownOrientation stays as the value that back-ends compare their own orientation with.
    m_frameBuffer.rowOrder = 1;
    m_frameBuffer.orientation = 1;
    m_frameBuffer.topDownOrientation = -1;

    // The displays are members, so their constructors have already settled availability here. DIB
    // sections win over WinG when both work.
    if (m_dibDisplay.IsAvailable())
        m_windowed = &m_dibDisplay;
    else if (m_wingDisplay.IsAvailable())
        m_windowed = &m_wingDisplay;
    else
        m_windowed = nullptr;
    m_current = m_windowed;

    HDC screen = GetDC(nullptr);
    GetSystemPaletteEntries(screen, 0, 256, m_palette);
    ReleaseDC(nullptr, screen);
    // PC_NOCOLLAPSE gives entries 10 to 245 their own system palette slots instead of matching
    // them to existing colours.
    for (int i = 0; i < 256; ++i) m_palette[i].peFlags = i >= 10 && i <= 245 ? PC_NOCOLLAPSE : 0;
}

ScreenManager::~ScreenManager() {
    if (theScreen == this) theScreen = nullptr;
    if (--liveManagers == 0) {
        delete[] DiscTable;
        DiscTable = nullptr;
    }
    m_tableFlags = 0;
}

void ScreenManager::SetFontsFlipped(int flipped) {
    Font8.SetFlipped(flipped);
    Font16.SetFlipped(flipped);
}

void ScreenManager::DrawNumber(int x, int y, int value, int mode) {
    ::DrawNumber(m_frameBuffer, x, y, value, mode);
}

bool ScreenManager::IsFullScreen() {
    return m_current != m_windowed && m_directDrawDisplay.IsDirectDrawOpen();
}

void ScreenManager::HideCursor(HWND window) {
    if (m_savedCursor != nullptr) return;
    SetCapture(window);
    m_savedCursor = SetCursor(nullptr);
}

void ScreenManager::RestoreCursor() {
    if (m_savedCursor != nullptr) SetCursor(m_savedCursor);
    ReleaseCapture();
    m_savedCursor = nullptr;
}

int ScreenManager::PrepareTables(std::uint32_t flags) {
    if (flags & 1) {
        // Allocated once and kept; a repeated request only rebuilds the contents in place.
        if (DiscTable == nullptr) DiscTable = new std::uint8_t[kDiscTableSize];
        BuildDiscTable();
    }
    m_tableFlags |= flags;
    return 0;
}
