/*
 * Tests the full-screen DirectDraw display: switching to it and back, choosing a mode, placing the
 * picture, flipping pages and recovering lost surfaces. The windowed and the full-screen display
 * share one frame buffer record in `ScreenManager`, and the display in use points it at its own
 * pixels. A typical test enters full screen, draws into that frame, applies the palette, presents,
 * and then compares pixels of the page or of a screen shot. The mode list is also tested on its
 * own, without a window.
 */
#include <gtest/gtest.h>

#include <QMenuBar>
#include <QScreen>
#include <chrono>
#include <memory>
#include <ostream>
#include <string>

#include "platform/win/clock.h"
#include "tests/support/display_fixtures.h"
#include "tools/qt-host-access/qt_host_access.h"

using namespace display_fixtures;

namespace {

bool SameRect(const RECT& r, LONG left, LONG top, LONG right, LONG bottom) {
    return r.left == left && r.top == top && r.right == right && r.bottom == bottom;
}

std::string Describe(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
           "," + std::to_string(r.bottom);
}

// A window with its windowed picture, switched to full screen and back the
// way the main window does it.
class FullScreen : public ::testing::Test {
protected:
    void SetUp() override {
        // The windowed display must own a picture first, because `Leave` hands the frame buffer
        // back to it. `SetMode` returns 0 on success.
        ASSERT_EQ(m_manager.m_windowed->SetMode(m_window, 320, 200, 8, 1), 0);
        ASSERT_TRUE(m_manager.m_directDrawDisplay.IsAvailable());
    }
    void TearDown() override {
        // Some tests leave full screen themselves, so this runs only for those that are still in
        // it, including tests stopped early by a failed assertion.
        if (m_manager.IsFullScreen()) Leave();
    }

    // Returns -1 when DirectDraw does not open and otherwise the result of `SetMode`, so the two
    // failures can be told apart. `m_current` has already changed by then, even when the call
    // fails.
    int Enter(int width = 320, int height = 200, int scale = 1) {
        m_manager.HideCursor(m_window);
        m_manager.m_current = &Dd();
        if (!Dd().OpenDirectDraw(m_window)) return -1;
        return Dd().SetMode(m_window, width, height, 8, scale);
    }
    void Leave() {
        // Closing comes first, while `m_current` still names this display. The frame buffer is
        // then attached to the windowed surface again, and all 256 palette entries are sent once
        // the windowed display is the current one.
        Dd().CloseDirectDraw();
        m_manager.m_current = m_manager.m_windowed;
        m_manager.m_windowed->AttachFrameBuffer();
        m_manager.SendPalette(m_manager.m_palette, 0, 256);
        m_manager.RestoreCursor();
    }
    void Activate(NativeWindow& window) {
        QtWindowOf(&window).activateWindow();
        // Activation arrives as an event, so the queue is run before the caller tests or relies on
        // the active window.
        QCoreApplication::processEvents();
    }

    DirectDrawDisplay& Dd() { return m_manager.m_directDrawDisplay; }
    FrameBuffer& Frame() { return m_manager.m_frameBuffer; }
    QImage Page() { return QtDisplayPage(m_window); }

    // The order matters: `m_window` takes the address of the window inside `m_shown`, and the
    // manager, declared last, is destroyed before the window it draws to.
    ShownWindow m_shown;
    HWND m_window = &m_shown.window;
    ScreenManager m_manager;
};

TEST_F(FullScreen, EnteringAndLeavingReturnsTheFrameBufferToTheWindowedSurface) {
    // A copy, because `Frame()` returns a reference to the shared record, which entering full
    // screen overwrites. Leaving must bring back the same pixel pointer, not just the same
    // dimensions.
    const FrameBuffer windowed = Frame();
    ASSERT_EQ(Enter(), 0);
    EXPECT_TRUE(m_manager.IsFullScreen());
    EXPECT_TRUE(m_window->InDisplayMode());
    EXPECT_TRUE(QtWindowOf(m_window).isFullScreen());
    EXPECT_TRUE(QtWindowOf(m_window).menuBar()->isHidden());
    EXPECT_EQ(Frame().pitch, 320);
    EXPECT_EQ(Frame().height, 200);
    EXPECT_EQ(Frame().rowOrder, -1);
    EXPECT_EQ(Frame().orientation, -1);
    EXPECT_NE(Frame().pixels, windowed.pixels);
    EXPECT_TRUE(SameRect(*Dd().GetScreenRect(), 0, 0, 320, 200));

    Leave();
    EXPECT_FALSE(m_manager.IsFullScreen());
    EXPECT_FALSE(Dd().IsDirectDrawOpen());
    EXPECT_FALSE(m_window->InDisplayMode());
    EXPECT_EQ(Frame().pitch, windowed.pitch);
    EXPECT_EQ(Frame().height, windowed.height);
    EXPECT_EQ(Frame().pixels, windowed.pixels);
    EXPECT_EQ(Frame().rowOrder, windowed.rowOrder);
    EXPECT_EQ(Frame().orientation, windowed.orientation);
}

TEST_F(FullScreen, ThePictureFillsA43AreaCentredOnTheScreen) {
    ASSERT_EQ(Enter(), 0);
    DrawPicture(m_manager);
    Dd().ApplyPalette(nullptr);
    ASSERT_EQ(PresentFrame(Dd(), m_window), 1);
    ASSERT_EQ(Page().size(), QSize(320, 200));
    for (auto [x, y] : SamplePoints())
        EXPECT_EQ(At(Page(), x, y), Expected(PictureIndex(x, y))) << x << "," << y;

    // Lets pending paint events run, so that the screen shot shows the frame just presented.
    QCoreApplication::processEvents();
    const QImage shot = Shot(QtClientOf(m_window));
    const int w = shot.width(), h = shot.height();
    // The largest 4:3 area of the screen, centred.
    const QSize picture = w * 3 / 4 <= h ? QSize(w, w * 3 / 4) : QSize(h * 4 / 3, h);
    // On a 1920x1080 screen, 1920 * 3 / 4 = 1440 is too tall, so the height decides: the picture
    // is 1440x1080 with bars of 240 on the left and right. The sample point (20, 25) then lies at
    // 240 + 90 = 330 across and 135 down.
    const int left = (w - picture.width()) / 2, top = (h - picture.height()) / 2;
    for (int by = 0; by < 4; ++by)
        for (int bx = 0; bx < 8; ++bx) {
            // The middle of each 40x50 block, far enough from the edges that scaling to the screen
            // cannot blend in a neighbouring colour.
            const int x = bx * 40 + 20, y = by * 50 + 25;
            EXPECT_EQ(At(shot, left + x * picture.width() / 320, top + y * picture.height() / 200),
                      Expected(PictureIndex(x, y)))
                << x << "," << y << " on a screen of " << w << "x" << h;
        }
    // Bars exist on one pair of sides at most, depending on the shape of the screen. The pixels
    // checked are the first ones outside the picture.
    if (top > 0) {
        EXPECT_EQ(At(shot, w / 2, top - 1), qRgb(0, 0, 0));
        EXPECT_EQ(At(shot, w / 2, top + picture.height()), qRgb(0, 0, 0));
    }
    if (left > 0) {
        EXPECT_EQ(At(shot, left - 1, h / 2), qRgb(0, 0, 0));
        EXPECT_EQ(At(shot, left + picture.width(), h / 2), qRgb(0, 0, 0));
    }
}

TEST_F(FullScreen, AtScaleTwoTheFrameStays320By200AndEachPixelIsDoubled) {
    ASSERT_EQ(Enter(640, 400, 2), 0);
    // The program goes on drawing 320x200; only the screen rectangle and the page grow to 640x400.
    // Picture pixel (x, y) covers page pixels 2x to 2x + 1 across and 2y to 2y + 1 down.
    EXPECT_EQ(Frame().pitch, 320);
    EXPECT_EQ(Frame().height, 200);
    EXPECT_TRUE(SameRect(*Dd().GetScreenRect(), 0, 0, 640, 400));
    DrawPicture(m_manager);
    Dd().ApplyPalette(nullptr);
    ASSERT_EQ(PresentFrame(Dd(), m_window), 1);
    ASSERT_EQ(Page().size(), QSize(640, 400));
    for (auto [x, y] : SamplePoints())
        for (int d : {0, 1})
            EXPECT_EQ(At(Page(), 2 * x + d, 2 * y + d), Expected(PictureIndex(x, y)))
                << x << "," << y << " +" << d;
}

TEST_F(FullScreen, AFrameSurfaceWithLongerRowsKeepsItsRealPitch) {
    // 324 pixels: the adapter pads system-memory rows to 328 bytes.
    ASSERT_EQ(Enter(324, 200, 1), 0);
    EXPECT_EQ(Frame().pitch, 328);
    EXPECT_EQ(Frame().height, 200);
    // Centred in a 640x400 mode: (640 - 324) / 2 = 158 and (400 - 200) / 2 = 100.
    EXPECT_TRUE(SameRect(*Dd().GetScreenRect(), 158, 100, 482, 300));
    DrawPicture(m_manager);
    Dd().ApplyPalette(nullptr);
    ASSERT_EQ(PresentFrame(Dd(), m_window), 1);
    // The ends of the last row show a wrong pitch most clearly: taking rows as 324 bytes instead
    // of 328 would be off by 199 * 4 = 796 bytes by then.
    for (auto [x, y] : {std::pair{20, 25}, std::pair{323, 199}, std::pair{0, 199}})
        EXPECT_EQ(At(Page(), 158 + x, 100 + y), Expected(PictureIndex(x, y))) << x << "," << y;
}

TEST_F(FullScreen, ALostSurfaceIsRestoredOnceTheWindowIsActiveAndThatFrameIsDropped) {
    Activate(m_shown.window);
    ASSERT_EQ(Enter(), 0);
    DrawPicture(m_manager);
    Dd().ApplyPalette(nullptr);
    ASSERT_EQ(PresentFrame(Dd(), m_window), 1);

    ShownWindow other(100, 100);
    Activate(other.window);
    ASSERT_FALSE(m_window->IsActiveWindow());
    // Lost, and no restore while another window is active.
    EXPECT_EQ(PresentFrame(Dd(), m_window), 0);

    Activate(m_shown.window);
    // Index 20 replaces the picture in the frame, so the page tells whether this frame was shown.
    // One fill covers all rows because the pitch equals the width of 320.
    std::fill_n(Frame().pixels, 320 * 200, 20);
    HDC dc = GetDC(m_window);
    // Without `PreparePresent` the blit finds the surface lost, restores it and drops the frame.
    EXPECT_EQ(Dd().Present(dc), 1);
    EXPECT_NE(At(Page(), 100, 100), Expected(20));
    EXPECT_EQ(Dd().Present(dc), 1);
    EXPECT_EQ(At(Page(), 100, 100), Expected(20));
    ReleaseDC(m_window, dc);
}

TEST_F(FullScreen, ClearBlanksBothPagesButNotTheFrame) {
    ASSERT_EQ(Enter(), 0);
    DrawPicture(m_manager);
    Dd().ApplyPalette(nullptr);
    // Presented twice so that both pages of the flip chain hold the picture; after one frame the
    // other page might be black without `Clear`.
    PresentFrame(Dd(), m_window);
    PresentFrame(Dd(), m_window);
    Dd().Clear();
    EXPECT_EQ(At(Page(), 100, 100), qRgb(0, 0, 0));
    EXPECT_EQ(*PixelAddress(Frame(), 100, 100), PictureIndex(100, 100));
    // Flip once more: the other page is black too.
    ASSERT_EQ(Dd().m_primary->Flip(nullptr, 0), DD_OK);
    EXPECT_EQ(At(Page(), 100, 100), qRgb(0, 0, 0));
}

TEST_F(FullScreen, OpeningWhileOpenKeepsTheObjectAndTheModeList) {
    // Opened directly rather than through `Enter`, so `m_current` still names the windowed display
    // and the test closes DirectDraw itself. The list grows by four records at a time, which gives
    // 6 modes a capacity of 8.
    ASSERT_EQ(Dd().OpenDirectDraw(m_window), 1);
    IDirectDraw* object = Dd().m_directDraw;
    const DisplayMode* modes = Dd().m_modes.get();
    EXPECT_EQ(Dd().m_modeCount, 6);
    EXPECT_EQ(Dd().m_modeCapacity, 8);
    EXPECT_EQ(Dd().OpenDirectDraw(m_window), 1);
    EXPECT_EQ(Dd().m_directDraw, object);
    EXPECT_EQ(Dd().m_modes.get(), modes);
    Dd().CloseDirectDraw();
}

TEST_F(FullScreen, WaitVSyncWaitsForARefreshBeforeEachFlipOnTheRealClockOnly) {
    ASSERT_EQ(Enter(), 0);
    Dd().m_waitVSync = 1;
    // Some screens report no usable rate, so anything up to 1 counts as 60 Hz. Four frames must
    // then take at least 3 / 60 * 0.95 = 47.5 ms; the first wait may end almost at once, as it can
    // start just before a refresh.
    const double hertz = QtWindowOf(m_window).screen()->refreshRate() > 1
                             ? QtWindowOf(m_window).screen()->refreshRate()
                             : 60;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 4; ++i) PresentFrame(Dd(), m_window);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    // Four waits for the next refresh span at least three whole intervals.
    EXPECT_GE(elapsed.count(), 3 / hertz * 0.95);

    // A replaced clock does not move while the program waits: no waiting.
    SetTimeSource([] { return DWORD(0); });
    // Timed with `steady_clock`, since the replaced source returns 0 on every call and could not
    // measure anything.
    const auto virtualStart = std::chrono::steady_clock::now();
    for (int i = 0; i < 4; ++i) PresentFrame(Dd(), m_window);
    const std::chrono::duration<double> virtualElapsed =
        std::chrono::steady_clock::now() - virtualStart;
    SetTimeSource({});
    EXPECT_LT(virtualElapsed.count(), 3 / hertz * 0.95);
}

TEST_F(FullScreen, OpeningFailsWhereDirectDrawCannotBeCreated) {
    // Takes effect after `SetUp`, which needs DirectDraw to be available, and before the call that
    // has to fail.
    SystemScope system("no-ddraw");
    EXPECT_EQ(Dd().OpenDirectDraw(m_window), 0);
    EXPECT_FALSE(Dd().IsDirectDrawOpen());
    EXPECT_FALSE(m_manager.IsFullScreen());
    m_manager.m_current = m_manager.m_windowed;
    m_manager.RestoreCursor();
}

// `system` describes the simulated system, and `result` is what `SetMode` should return. `screen`
// and `page` are compared only when `result` is 0, so the failing cases leave them empty.
struct ModeCase {
    const char* name;
    const char* system;
    int width, height, scale;
    int result;
    RECT screen;
    QSize page;
};

// gtest finds this overload by argument type and uses it to show the case by name in failure
// messages, in place of the raw bytes of the struct.
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name << " (" << c.system << ")"; }

class ModeChoice : public FullScreen, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ModeChoice, PicksTheModeAndPlacesThePicture) {
    const ModeCase& c = GetParam();
    // Must be in place before `Enter`, because opening DirectDraw is what reads the list of modes.
    SystemScope system(c.system);
    ASSERT_EQ(Enter(c.width, c.height, c.scale), c.result) << c.system;
    if (c.result != 0) return;
    EXPECT_TRUE(SameRect(*Dd().GetScreenRect(), c.screen.left, c.screen.top, c.screen.right,
                         c.screen.bottom))
        << c.system << ": " << Describe(*Dd().GetScreenRect());
    EXPECT_EQ(Page().size(), c.page) << c.system;
    // The picture lands inside the screen rectangle, the rest stays black.
    DrawPicture(m_manager);
    Dd().ApplyPalette(nullptr);
    ASSERT_EQ(PresentFrame(Dd(), m_window), 1);
    // One pixel inside the corner: at scale 2 this is still picture pixel (0, 0), since each pixel
    // is two wide.
    EXPECT_EQ(At(Page(), c.screen.left + 1, c.screen.top + 1), Expected(PictureIndex(0, 0)))
        << c.system;
    if (c.screen.top > 0) {
        EXPECT_EQ(At(Page(), c.screen.left + 1, c.screen.top - 1), qRgb(0, 0, 0));
    }
}

// The last argument makes each case's name part of the test name, so names must be unique and use
// only letters, digits and underscores. Rectangles centre the picture in the chosen mode: 320x200
// in 400x240 leaves 80 across and 40 down, so it starts at (40, 20).
INSTANTIATE_TEST_SUITE_P(
    , ModeChoice,
    ::testing::Values(
        // Surplus 40 beats 280.
        ModeCase{"LeastHeightSurplus",
                 "modes=640x480x8+320x240x8",
                 320,
                 200,
                 1,
                 0,
                 {0, 20, 320, 220},
                 {320, 240}},
        ModeCase{"DoubledPictureInTheLargerMode",
                 "modes=640x480x8",
                 640,
                 400,
                 2,
                 0,
                 {0, 40, 640, 440},
                 {640, 480}},
        // Equal surplus: the first listed.
        ModeCase{"EqualSurplusTakesTheFirstListed",
                 "modes=400x240x8+320x240x8",
                 320,
                 200,
                 1,
                 0,
                 {40, 20, 360, 220},
                 {400, 240}},
        // 318 is widened to 320 before the search, which then finds the exact mode.
        ModeCase{"WidthWidenedToAMultipleOfFour",
                 "modes=320x200x8",
                 318,
                 200,
                 1,
                 0,
                 {0, 0, 320, 200},
                 {320, 200}},
        ModeCase{"NoEightBitModeFails", "modes=320x200x16+320x240x16", 320, 200, 1, 1, {}, {}},
        ModeCase{"NoModeLargeEnoughFails", "modes=320x240x8", 640, 400, 2, 1, {}, {}}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace

TEST(DisplayModeList, FindBestModeTakesTheLeastHeightSurplus) {
    struct Case {
        std::vector<DisplayMode> modes;
        DisplayMode request;
        int best;
    };
    // `best` is an index into the list, or -1. A mode needs the same depth and at least the
    // requested width and height; {320, 199} and {316, 480} each fall short in one of them. {1024,
    // 240} wins over {320, 400} because its height surplus is 40 against 200. A surplus has to be
    // below 32767 to count, so 32766 is the largest accepted.
    const Case cases[] = {
        {{{640, 480, 8}, {320, 240, 8}}, {320, 200, 8}, 1},
        {{{400, 240, 8}, {320, 240, 8}}, {320, 200, 8}, 0},
        // Width surplus plays no part.
        {{{320, 400, 8}, {1024, 240, 8}}, {320, 200, 8}, 1},
        {{{320, 240, 16}}, {320, 200, 8}, -1},
        {{{320, 199, 8}, {316, 480, 8}}, {320, 200, 8}, -1},
        {{{320, 200 + 32767, 8}}, {320, 200, 8}, -1},
        {{{320, 200 + 32766, 8}}, {320, 200, 8}, 0},
        {{}, {320, 200, 8}, -1},
    };
    for (const Case& c : cases) {
        DirectDrawDisplay display;
        for (const DisplayMode& mode : c.modes) display.AddMode(mode);
        EXPECT_EQ(display.FindBestMode(c.request.width, c.request.height, c.request.bitsPerPixel),
                  c.best)
            << "case with " << c.modes.size() << " modes, first "
            << (c.modes.empty() ? 0 : c.modes[0].height);
    }
}

TEST(DisplayModeList, HasExactModeComparesAllThreeFields) {
    DirectDrawDisplay display;
    display.AddMode({320, 200, 8});
    // Each failing query differs from the stored mode in a single field, so ignoring any one of
    // the three would be noticed.
    EXPECT_TRUE(display.HasExactMode(320, 200, 8));
    EXPECT_FALSE(display.HasExactMode(320, 200, 16));
    EXPECT_FALSE(display.HasExactMode(320, 240, 8));
    EXPECT_FALSE(display.HasExactMode(640, 200, 8));
}

TEST(DisplayModeList, GrowsByFourRecords) {
    DirectDrawDisplay display;
    // The capacity after each addition: the first, fifth and ninth modes find the list full and
    // add four places.
    const int capacities[] = {4, 4, 4, 4, 8, 8, 8, 8, 12};
    for (int i = 0; i < 9; ++i) {
        display.AddMode({DWORD(100 + i), 100, 8});
        EXPECT_EQ(display.m_modeCapacity, capacities[i]) << i;
        EXPECT_EQ(display.m_modeCount, i + 1);
    }
    // The first and the last width show that records added earlier survive each growth.
    EXPECT_EQ(display.m_modes[8].width, 108u);
    EXPECT_EQ(display.m_modes[0].width, 100u);
    display.EmptyModeList();
    EXPECT_EQ(display.m_modeCount, 0);
    EXPECT_EQ(display.m_modeCapacity, 0);
}

TEST(FullScreenOnASystemMemoryChain, TheBackBufferIsTheFrameAndFollowsEachFlip) {
    SystemScope system("sysmem-flip");
    ShownWindow shown;
    ScreenManager manager;
    DirectDrawDisplay& dd = manager.m_directDrawDisplay;
    manager.m_current = &dd;
    ASSERT_EQ(dd.OpenDirectDraw(&shown.window), 1);
    ASSERT_EQ(dd.SetMode(&shown.window, 320, 200, 8, 1), 0);
    // In this chain the back buffer itself serves as the frame, so there is no separate back
    // buffer to copy into.
    EXPECT_EQ(dd.m_backBuffer, nullptr);
    DrawPicture(manager);
    dd.ApplyPalette(nullptr);
    for (int frame = 0; frame < 3; ++frame) {
        const int index = 20 + frame;
        // The pixel pointer is read again for each frame because a flip changes which memory is
        // the back buffer. The indices 20, 21 and 22 differ, so a page left over from an earlier
        // frame would fail the check.
        std::fill_n(manager.m_frameBuffer.pixels, 320 * 200, index);
        ASSERT_EQ(PresentFrame(dd, &shown.window), 1);
        EXPECT_EQ(At(QtDisplayPage(&shown.window), 10, 10), Expected(index)) << frame;
    }
    dd.CloseDirectDraw();
}
