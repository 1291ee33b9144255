// The two windowed displays (DIB section and WinG in either row order), run
// through the same cases against a real window.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "tests/support/display_fixtures.h"

using namespace display_fixtures;

namespace {

// One variant of windowed display: the system settings that bring it about, and what the fixture
// and SetMode must then report.
struct WindowedCase {
    const char* name;
    const char* system;
    // What GetKind(0) has to return. SetUp checks it, so a wrong choice of display fails there and
    // is not tested under another's name.
    int kind;
    int orientation;  // of the surface: -1 top-down, 1 bottom-up
};

// GoogleTest finds this function by its name and uses it to print the parameter; without it a
// failure would show the struct as raw bytes.
void PrintTo(const WindowedCase& c, std::ostream* os) { *os << c.name; }

// Gives each test a shown window and a manager whose windowed display is the variant under test.
// No mode is set here, so a test that needs a surface has to call SetMode first.
class WindowedDisplay : public ::testing::TestWithParam<WindowedCase> {
protected:
    void SetUp() override {
        // The system has to be switched before the manager is made, because the manager has
        // already settled on its windowed display when the constructor returns.
        m_system = std::make_unique<SystemScope>(GetParam().system);
        m_manager = std::make_unique<ScreenManager>();
        ASSERT_NE(m_manager->m_windowed, nullptr);
        m_display = m_manager->m_windowed;
        ASSERT_EQ(m_display->GetKind(0), GetParam().kind);
        // Unequal offsets other than 0 make a present that ignores the position, or swaps x and y,
        // miss the sampled pixels.
        m_display->m_x = 3;
        m_display->m_y = 5;
    }
    void TearDown() override {
        // The manager goes while the emulated system it was made under is still in force.
        // GoogleTest also calls this after a failed SetUp, when either pointer may be null, and
        // reset allows that.
        m_manager.reset();
        m_system.reset();
    }

    FrameBuffer& Frame() { return m_manager->m_frameBuffer; }

    ShownWindow m_shown;
    // Relies on m_shown being declared, and so constructed, before this member.
    HWND m_window = &m_shown.window;
    std::unique_ptr<SystemScope> m_system;
    std::unique_ptr<ScreenManager> m_manager;
    // Not owned: it points to the manager's display and is of no use once TearDown has released
    // the manager.
    Display* m_display = nullptr;
};

TEST_P(WindowedDisplay, SetModeDescribesTheSurfaceInTheFrameBuffer) {
    ASSERT_EQ(m_display->SetMode(m_window, 320, 200, 8, 1), 0);
    EXPECT_EQ(Frame().height, 200);
    EXPECT_EQ(Frame().pitch, 320);
    EXPECT_NE(Frame().pixels, nullptr);
    EXPECT_EQ(Frame().pixels, m_display->m_pixels);
    EXPECT_EQ(Frame().orientation, GetParam().orientation);
    EXPECT_EQ(Frame().rowOrder, GetParam().orientation);
    EXPECT_EQ(Frame().topDownOrientation, -1);
    // The rectangle is the position plus the size, with right and bottom exclusive: 3 + 320 = 323
    // and 5 + 200 = 205.
    const RECT* rect = m_display->GetScreenRect();
    EXPECT_EQ(rect->left, 3);
    EXPECT_EQ(rect->top, 5);
    EXPECT_EQ(rect->right, 323);
    EXPECT_EQ(rect->bottom, 205);
}

TEST_P(WindowedDisplay, PresentShowsThePictureUprightAtItsPlace) {
    ASSERT_EQ(m_display->SetMode(m_window, 320, 200, 8, 1), 0);
    DrawPicture(*m_manager);
    EXPECT_NE(PresentFrame(*m_display, m_window), 0);
    const QImage shot = Shot(QtClientOf(m_window));
    for (auto [x, y] : SamplePoints())
        EXPECT_EQ(At(shot, 3 + x, 5 + y), Expected(PictureIndex(x, y))) << x << "," << y;
    // Column 2, column 323 and row 205 are the first ones outside the picture, so a present that
    // is one pixel too wide or too high shows here.
    EXPECT_EQ(At(shot, 2, 10), qRgb(0, 0, 0));
    EXPECT_EQ(At(shot, 323, 10), qRgb(0, 0, 0));
    EXPECT_EQ(At(shot, 10, 205), qRgb(0, 0, 0));
}

// The size passed to SetMode is the size on screen: 640 x 400 at scale 2 gives a 320 x 200 frame,
// each pixel of which covers a 2 x 2 block.
TEST_P(WindowedDisplay, ScaleTwoStretchesAFrameOfHalfTheSize) {
    ASSERT_EQ(QtClientOf(&m_shown.window)->width(), 400);
    // The stretched picture reaches to column 643 and row 405 and would not fit a client 400 wide.
    // The events must be processed before the window has its new size.
    QtWindowOf(&m_shown.window).resize(660, 420);
    QCoreApplication::processEvents();
    ASSERT_EQ(m_display->SetMode(m_window, 640, 400, 8, 2), 0);
    EXPECT_EQ(Frame().pitch, 320);
    EXPECT_EQ(Frame().height, 200);
    DrawPicture(*m_manager);
    EXPECT_NE(PresentFrame(*m_display, m_window), 0);
    const QImage shot = Shot(QtClientOf(m_window));
    for (auto [x, y] : SamplePoints())
        for (int d : {0, 1})
            EXPECT_EQ(At(shot, 3 + 2 * x + d, 5 + 2 * y + d), Expected(PictureIndex(x, y)))
                << x << "," << y << " +" << d;
    EXPECT_EQ(At(shot, 643, 100), qRgb(0, 0, 0));
}

TEST_P(WindowedDisplay, TheSameRequestKeepsTheSurfaceAndANewSizeReplacesIt) {
    ASSERT_EQ(m_display->SetMode(m_window, 320, 200, 8, 1), 0);
    std::uint8_t* first = Frame().pixels;
    ASSERT_EQ(m_display->SetMode(m_window, 320, 200, 8, 1), 0);
    EXPECT_EQ(Frame().pixels, first);
    // The new pointer is compared with the display's and not with the first one, as a new surface
    // may be given the address of the old.
    ASSERT_EQ(m_display->SetMode(m_window, 160, 100, 8, 1), 0);
    EXPECT_EQ(Frame().pitch, 160);
    EXPECT_EQ(Frame().height, 100);
    EXPECT_EQ(Frame().pixels, m_display->m_pixels);
}

// Rows of an 8-bit bitmap are padded to a multiple of 4 bytes, so 318 becomes 320. The two padding
// columns belong to the pitch but must not reach the window: picture column 317 is the last one
// shown.
TEST_P(WindowedDisplay, AWidthOf318GivesRowsOf320AndShows318Columns) {
    ASSERT_EQ(m_display->SetMode(m_window, 318, 200, 8, 1), 0);
    EXPECT_EQ(Frame().pitch, 320);
    DrawPicture(*m_manager);
    PresentFrame(*m_display, m_window);
    const QImage shot = Shot(QtClientOf(m_window));
    EXPECT_EQ(At(shot, 3 + 317, 5), Expected(PictureIndex(317, 0)));
    EXPECT_EQ(At(shot, 3 + 318, 5), qRgb(0, 0, 0));
}

TEST_P(WindowedDisplay, ClearFillsTheSurfaceWithIndexZero) {
    ASSERT_EQ(m_display->SetMode(m_window, 320, 200, 8, 1), 0);
    DrawPicture(*m_manager);
    m_display->Clear();
    for (int i = 0; i < 320 * 200; ++i) ASSERT_EQ(Frame().pixels[i], 0) << i;
}

// The source row is counted from the top of the picture for either row order, so a bottom-up
// surface has to convert it. The destination is in client coordinates and leaves out m_x and m_y:
// row 50 lands on client row 0, and row 59 on row 9.
TEST_P(WindowedDisplay, PresentRectCountsSourceRowsFromTheTop) {
    ASSERT_EQ(m_display->SetMode(m_window, 320, 200, 8, 1), 0);
    DrawPicture(*m_manager);
    HDC dc = GetDC(m_window);
    m_display->PreparePresent(dc);
    // The ten rows from picture row 50 down, drawn at the client's top left.
    m_display->PresentRect(dc, 0, 0, 320, 10, 0, 50);
    ReleaseDC(m_window, dc);
    const QImage shot = Shot(QtClientOf(m_window));
    EXPECT_EQ(At(shot, 20, 0), Expected(PictureIndex(20, 50)));
    EXPECT_EQ(At(shot, 20, 9), Expected(PictureIndex(20, 59)));
    EXPECT_EQ(At(shot, 20, 10), qRgb(0, 0, 0));
}

TEST_P(WindowedDisplay, AFailedSetModeLeavesTheFrameBufferAsItWas) {
    ASSERT_EQ(m_display->SetMode(m_window, 320, 200, 8, 1), 0);
    // Copies the description only; the pixels are still shared with the display. Drawing and
    // presenting after the failure therefore shows that the old surface was kept and not just its
    // address.
    const FrameBuffer before = Frame();
    // Wider than any bitmap GDI makes.
    EXPECT_NE(m_display->SetMode(m_window, 40000, 200, 8, 1), 0);
    EXPECT_EQ(Frame().pixels, before.pixels);
    EXPECT_EQ(Frame().pitch, before.pitch);
    EXPECT_EQ(Frame().height, before.height);
    DrawPicture(*m_manager);
    PresentFrame(*m_display, m_window);
    EXPECT_EQ(At(Shot(QtClientOf(m_window)), 3 + 20, 5 + 25), Expected(PictureIndex(20, 25)));
}

// Before any SetMode a present returns 0 and leaves the window black.
TEST_P(WindowedDisplay, NothingIsPresentedWithoutASurface) {
    EXPECT_EQ(PresentFrame(*m_display, m_window), 0);
    EXPECT_EQ(At(Shot(QtClientOf(m_window)), 3, 5), qRgb(0, 0, 0));
}

// With an empty prefix the tests are listed as WindowedDisplay.Name/Dib and so on. The names may
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(, WindowedDisplay,
                         ::testing::Values(WindowedCase{"Dib", "", 3, 1},
                                           WindowedCase{"WinGTopDown", "no-dibsection", 2, -1},
                                           WindowedCase{"WinGBottomUp",
                                                        "no-dibsection,wing-bottom-up", 2, 1}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace

TEST(DibDisplay, AFailingCreateDibSectionMakesSetModeFail) {
    ScreenManager manager;
    ShownWindow shown;
    ASSERT_EQ(manager.m_dibDisplay.SetMode(&shown.window, 320, 200, 8, 1), 0);
    const FrameBuffer before = manager.m_frameBuffer;
    // Switched only after the first SetMode has succeeded, so the second call fails with a surface
    // already in place. The frame buffer must still describe that one, with pitch 320 and not 160.
    SystemScope system("no-dibsection");
    EXPECT_NE(manager.m_dibDisplay.SetMode(&shown.window, 160, 100, 8, 1), 0);
    EXPECT_EQ(manager.m_frameBuffer.pixels, before.pixels);
    EXPECT_EQ(manager.m_frameBuffer.pitch, 320);
}

TEST(DibDisplay, SetPaletteEntriesRebuildsTheWholeColourTable) {
    ScreenManager manager;
    PALETTEENTRY palette[256];
    for (int i = 0; i < 256; ++i) palette[i] = PictureColour(i);
    manager.m_dibDisplay.SetPaletteEntries(palette, 10, 5);
    // All four entries lie outside the range 10 to 14 that was passed, two of them right beside
    // it, yet they must hold the new colours.
    for (int i : {0, 9, 15, 255}) {
        const RGBQUAD& q = manager.m_dibDisplay.m_info.bmiColors[i];
        EXPECT_EQ(qRgb(q.rgbRed, q.rgbGreen, q.rgbBlue), Expected(i)) << i;
    }
    ASSERT_NE(manager.m_dibDisplay.GetPaletteHandle(), nullptr);
    EXPECT_EQ(manager.m_dibDisplay.GetPaletteHandle()->entries[200].peRed, palette[200].peRed);
}

// A refused depth must leave the frame buffer without pixels, as no earlier SetMode has given it a
// surface.
TEST(WinGDisplay, OnlyEightBitsAreAccepted) {
    SystemScope system("no-dibsection");
    ScreenManager manager;
    ShownWindow shown;
    EXPECT_EQ(manager.m_wingDisplay.SetMode(&shown.window, 320, 200, 24, 1), 513);
    EXPECT_EQ(manager.m_frameBuffer.pixels, nullptr);
}
