// Presenting a frame full screen allocates no page: every allocation of this
// test program as large as a picture's worth of pixels is counted, and a run
// of presents after the first must make none.
#include <gtest/gtest.h>

#include "tests/support/counted_new.h"
#include "tests/support/display_fixtures.h"

using namespace display_fixtures;

namespace {

// Smaller blocks are the toolkit's own bookkeeping of a paint; a page of
// 320 x 200 pixels is 64000 bytes in 8 bits and four times that in RGB.
constexpr std::size_t kPageBytes = 64000;
long largeAllocations = 0;

}  // namespace

void CountAllocation(std::size_t size) {
    if (size >= kPageBytes) ++largeAllocations;
}

namespace {

TEST(PresentAllocation, FullScreenPresentsAllocateNoPage) {
    ShownWindow shown(640, 480);
    HWND window = &shown.window;
    ScreenManager manager;
    ASSERT_EQ(manager.m_windowed->SetMode(window, 320, 200, 8, 1), 0);
    DirectDrawDisplay& directDraw = manager.m_directDrawDisplay;
    ASSERT_TRUE(directDraw.IsAvailable());
    manager.HideCursor(window);
    manager.m_current = &directDraw;
    ASSERT_TRUE(directDraw.OpenDirectDraw(window));
    ASSERT_EQ(directDraw.SetMode(window, 320, 200, 8, 1), 0);
    QCoreApplication::processEvents();
    DrawPicture(manager);
    directDraw.ApplyPalette(nullptr);
    // The first presents make what is kept from one frame to the next.
    for (int frame = 0; frame < 3; ++frame) ASSERT_NE(PresentFrame(directDraw, window), 0);
    QCoreApplication::processEvents();

    const long before = largeAllocations;
    for (int frame = 0; frame < 20; ++frame) ASSERT_NE(PresentFrame(directDraw, window), 0);
    EXPECT_EQ(largeAllocations - before, 0);
    EXPECT_EQ(QtDisplayPage(window).pixel(45, 55) | 0xFF000000u, Expected(PictureIndex(45, 55)));

    directDraw.CloseDirectDraw();
    manager.m_current = manager.m_windowed;
    manager.RestoreCursor();
}

}  // namespace
