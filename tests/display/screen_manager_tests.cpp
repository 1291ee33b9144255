/*
 * Checks which displays a ScreenManager picks on systems that offer different graphics libraries,
 * what state it starts with, and how it looks after the cursor and the disc table. The choice of
 * displays is read straight after construction, so a SystemScope has to exist before its manager
 * does. The displays refer to the manager's own frame buffer and palette instead of holding
 * separate ones. DiscTable is a global shared by the managers, so the tests on it look at the
 * pointer before and after a call.
 */
#include <gtest/gtest.h>

#include "gfx/disc_table.h"
#include "tests/support/display_fixtures.h"

using namespace display_fixtures;

TEST(ScreenManager, ChoosesTheDisplaysTheSystemOffers) {
    struct Case {
        const char* system;
        const char* windowed;  // "dib", "wing" or "none"
        bool directDraw;
    };
    const Case cases[] = {
        {"", "dib", true},
        {"win95", "dib", true},
        {"no-dibsection", "wing", true},
        {"no-dibsection,no-wing", "none", true},
        {"win32s", "wing", false},
        {"no-ddraw", "dib", false},
        {"fake-ddraw", "dib", false},
    };
    for (const Case& c : cases) {
        // Declared before the manager, so it is also destroyed after it, and the manager lives
        // wholly within the simulated system.
        SystemScope system(c.system);
        ScreenManager manager;
        const std::string name = c.windowed;
        // "none" matches neither name below, so expected stays null, and the manager must then
        // have neither a windowed nor a current display.
        const Display* expected = nullptr;
        if (name == "dib") expected = &manager.m_dibDisplay;
        if (name == "wing") expected = &manager.m_wingDisplay;
        EXPECT_EQ(manager.m_windowed, expected) << c.system;
        EXPECT_EQ(manager.m_current, expected) << c.system;
        EXPECT_EQ(manager.m_directDrawDisplay.IsAvailable() != 0, c.directDraw) << c.system;
        EXPECT_FALSE(manager.IsFullScreen()) << c.system;
    }
}

TEST(ScreenManager, FakeDirectDrawLoadsButDoesNotCount) {
    SystemScope system("fake-ddraw");
    HMODULE library = LoadLibraryA("DDRAW.DLL");
    EXPECT_TRUE(IsLoadedModule(library));
    // Gives back this test's own reference, so that the library is not held here while the manager
    // makes its check.
    FreeLibrary(library);
    ScreenManager manager;
    EXPECT_EQ(manager.m_directDrawDisplay.IsAvailable(), 0);
}

TEST(ScreenManager, StartsWithAnEmptyFrameAndTheSystemPalette) {
    ScreenManager manager;
    const FrameBuffer& frame = manager.m_frameBuffer;
    EXPECT_EQ(frame.height, 0);
    EXPECT_EQ(frame.pitch, 0);
    EXPECT_EQ(frame.pixels, nullptr);
    EXPECT_EQ(frame.rowOrder, 1);
    EXPECT_EQ(frame.orientation, 1);
    EXPECT_EQ(frame.topDownOrientation, -1);
    for (const Display* display : {static_cast<Display*>(&manager.m_dibDisplay),
                                   static_cast<Display*>(&manager.m_wingDisplay),
                                   static_cast<Display*>(&manager.m_directDrawDisplay)}) {
        EXPECT_EQ(display->m_frameBufferRef, &manager.m_frameBuffer);
        EXPECT_EQ(display->m_paletteRef, manager.m_palette);
    }
    struct Entry {
        int index, r, g, b, flags;
    };
    // Indices 9 and 10, and 245 and 246, lie on either side of the borders between the system
    // colours at both ends and the black PC_NOCOLLAPSE entries.
    const Entry entries[] = {{0, 0, 0, 0, 0},
                             {1, 128, 0, 0, 0},
                             {9, 166, 202, 240, 0},
                             {10, 0, 0, 0, PC_NOCOLLAPSE},
                             {245, 0, 0, 0, PC_NOCOLLAPSE},
                             {246, 255, 251, 240, 0},
                             {248, 128, 128, 128, 0},
                             {255, 255, 255, 255, 0}};
    for (const Entry& e : entries) {
        const PALETTEENTRY& p = manager.m_palette[e.index];
        EXPECT_EQ((std::array<int, 4>{p.peRed, p.peGreen, p.peBlue, p.peFlags}),
                  (std::array<int, 4>{e.r, e.g, e.b, e.flags}))
            << e.index;
    }
}

TEST(ScreenManager, HideCursorTwiceKeepsTheFirstSavedCursor) {
    ShownWindow shown;
    ScreenManager manager;
    const HCURSOR arrow = GetCursor();
    ASSERT_NE(arrow, nullptr);
    manager.HideCursor(&shown.window);
    EXPECT_EQ(manager.m_savedCursor, arrow);
    EXPECT_EQ(GetCursor(), nullptr);
    EXPECT_EQ(GetCapture(), &shown.window);
    EXPECT_EQ(QtWindowOf(&shown.window).cursor().shape(), Qt::BlankCursor);

    // The current cursor is already null by now; saving it again would lose the arrow, and
    // RestoreCursor would have nothing to put back.
    manager.HideCursor(&shown.window);
    EXPECT_EQ(manager.m_savedCursor, arrow);

    manager.RestoreCursor();
    EXPECT_EQ(manager.m_savedCursor, nullptr);
    EXPECT_EQ(GetCursor(), arrow);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(QtWindowOf(&shown.window).cursor().shape(), Qt::ArrowCursor);
}

TEST(ScreenManager, RestoreCursorWithoutASavedCursorStillReleasesTheCapture) {
    ShownWindow shown;
    ScreenManager manager;
    SetCapture(&shown.window);
    const HCURSOR before = GetCursor();
    // No cursor was saved, so the current one must stay, while the capture taken by hand must
    // still go.
    manager.RestoreCursor();
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(GetCursor(), before);
}

TEST(ScreenManager, PrepareTablesBuildsTheDiscTableOnceAndAddsTheFlags) {
    ScreenManager manager;
    EXPECT_EQ(manager.PrepareTables(1), 0);
    ASSERT_NE(DiscTable, nullptr);
    std::uint8_t* table = DiscTable;
    EXPECT_EQ(DiscTable[kDiscTableSize - 1], 255);
    EXPECT_EQ(manager.PrepareTables(1), 0);
    EXPECT_EQ(DiscTable, table);
    EXPECT_EQ(manager.PrepareTables(4), 0);
    // The flags are combined as bits: 1, 1 again and 4 give 5, where a sum would give 6 and a
    // plain assignment 4.
    EXPECT_EQ(manager.m_tableFlags, 5u);
}

TEST(ScreenManager, TheTableStaysWhileAnotherManagerLives) {
    // theScreenManager lives for the whole test program.
    {
        ScreenManager manager;
        manager.PrepareTables(1);
    }
    EXPECT_NE(DiscTable, nullptr);
}
