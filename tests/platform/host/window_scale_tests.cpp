#include <gtest/gtest.h>

#include "platform/host/window_scale.h"

TEST(WindowScale, TheLargestScaleThatFitsTwoThirdsOfTheScreen) {
    struct Case {
        int availableHeight, windowHeight, scale;
    };
    // A window of about 300 rows: picture, menu, toolbar, status line, frame.
    const Case cases[] = {
        {480, 300, 1},
        {600, 300, 1},
        {768, 300, 1},
        {1040, 300, 2},
        {1080, 300, 2},
        {1350, 300, 3},
        {1440, 300, 3},
        {1800, 300, 4},
        {2120, 300, 4},
        {2160, 300, 4},
        {2700, 300, 6},
        {4320, 300, 9},
        // Exactly two thirds still fits.
        {900, 300, 2},
        {899, 300, 1},
        // Nothing to measure: the desktop's own size.
        {0, 300, 1},
        {1080, 0, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WindowScale(c.availableHeight, c.windowHeight), c.scale)
            << c.windowHeight << " rows on " << c.availableHeight;
}
