#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/host/present_scale.h"

namespace {

const char* Name(ScaleFilter filter) {
    switch (filter) {
        case ScaleFilter::Sharp:
            return "sharp";
        case ScaleFilter::Integer:
            return "integer";
        case ScaleFilter::Nearest:
            return "nearest";
    }
    return "?";
}

}  // namespace

TEST(ScaleFilter, NamesChooseTheFilterAndAnythingElseIsSharp) {
    struct Case {
        const char* name;
        ScaleFilter filter;
    };
    const Case cases[] = {
        {"sharp", ScaleFilter::Sharp},     {"integer", ScaleFilter::Integer},
        {"INTEGER", ScaleFilter::Integer}, {"Nearest", ScaleFilter::Nearest},
        {nullptr, ScaleFilter::Sharp},     {"", ScaleFilter::Sharp},
        {"bilinear", ScaleFilter::Sharp},  {"nearest ", ScaleFilter::Sharp},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScaleFilterNamed(c.name), c.filter) << (c.name ? c.name : "(unset)");
}

TEST(ScaleFilter, ComesFromQuilScale) {
    setenv("QUIL_SCALE", "integer", 1);
    EXPECT_EQ(ScaleFilterFromEnvironment(), ScaleFilter::Integer);
    unsetenv("QUIL_SCALE");
    EXPECT_EQ(ScaleFilterFromEnvironment(), ScaleFilter::Sharp);
}

TEST(ScalePage, PicturesOfEachFilterOnCommonScreens) {
    struct Case {
        int screenWidth, screenHeight, pageWidth, pageHeight;
        ScaleFilter filter;
        PageScale expected;
    };
    // The 320 x 200 page at 4:3 has pixels 5/6 as wide as tall: the integer
    // pictures are a whole number of rows per page row (1000 = 5 x 200) and
    // 4:3 wide (1333 = 1000 x 4 / 3), so columns are 4 1/6 pixels wide and
    // smoothed with a prescale of 4. A 640 x 480 page has square pixels, and
    // both of its factors are whole.
    const Case cases[] = {
        {1024, 768, 320, 200, ScaleFilter::Sharp, {0, 0, 1024, 768, 3, 3}},
        {1024, 768, 320, 200, ScaleFilter::Integer, {112, 84, 800, 600, 2, 3}},
        {1024, 768, 320, 200, ScaleFilter::Nearest, {0, 0, 1024, 768, 0, 0}},
        {1920, 1080, 320, 200, ScaleFilter::Sharp, {240, 0, 1440, 1080, 4, 5}},
        {1920, 1080, 320, 200, ScaleFilter::Integer, {293, 40, 1333, 1000, 4, 5}},
        {1920, 1080, 320, 200, ScaleFilter::Nearest, {240, 0, 1440, 1080, 0, 0}},
        {2560, 1080, 320, 200, ScaleFilter::Sharp, {560, 0, 1440, 1080, 4, 5}},
        {2560, 1080, 320, 200, ScaleFilter::Integer, {613, 40, 1333, 1000, 4, 5}},
        {2560, 1080, 320, 200, ScaleFilter::Nearest, {560, 0, 1440, 1080, 0, 0}},
        // Portrait: the width decides; five rows a page row would be too wide.
        {1080, 1920, 320, 200, ScaleFilter::Sharp, {0, 555, 1080, 810, 3, 4}},
        {1080, 1920, 320, 200, ScaleFilter::Integer, {6, 560, 1067, 800, 3, 4}},
        {1080, 1920, 320, 200, ScaleFilter::Nearest, {0, 555, 1080, 810, 0, 0}},
        {3840, 2160, 320, 200, ScaleFilter::Sharp, {480, 0, 2880, 2160, 9, 10}},
        {3840, 2160, 320, 200, ScaleFilter::Integer, {586, 80, 2667, 2000, 8, 10}},
        {3840, 2160, 320, 200, ScaleFilter::Nearest, {480, 0, 2880, 2160, 0, 0}},
        // Six rows a page row make columns of exactly five.
        {1920, 1200, 320, 200, ScaleFilter::Integer, {160, 0, 1600, 1200, 5, 6}},
        {1920, 1080, 640, 480, ScaleFilter::Integer, {320, 60, 1280, 960, 2, 2}},
        {1920, 1080, 640, 480, ScaleFilter::Sharp, {240, 0, 1440, 1080, 2, 2}},
        {1024, 768, 640, 400, ScaleFilter::Integer, {245, 184, 533, 400, 1, 1}},
        // A screen smaller than the page: no whole factor fits, so the page
        // shrinks into the 4:3 picture as with sharp.
        {300, 180, 320, 200, ScaleFilter::Integer, {30, 0, 240, 180, 1, 1}},
        {0, 768, 320, 200, ScaleFilter::Sharp, {}},
        {1024, 768, 0, 200, ScaleFilter::Integer, {}},
    };
    for (const auto& c : cases) {
        const PageScale got =
            ScalePage(c.screenWidth, c.screenHeight, c.pageWidth, c.pageHeight, c.filter);
        EXPECT_EQ(got, c.expected) << c.pageWidth << "x" << c.pageHeight << " on " << c.screenWidth
                                   << "x" << c.screenHeight << " " << Name(c.filter) << ": got "
                                   << got.x << "," << got.y << " " << got.width << "x" << got.height
                                   << " prescale " << got.prescaleX << "x" << got.prescaleY;
    }
}

TEST(ScalePage, IntegerRowsAreWholeAndThePictureFitsEveryScreenHeight) {
    for (int height = 200; height <= 2400; ++height) {
        const PageScale scale = ScalePage(height * 16 / 9, height, 320, 200, ScaleFilter::Integer);
        EXPECT_EQ(scale.height % 200, 0) << height;
        EXPECT_LE(scale.height, height) << height;
        EXPECT_GT(scale.height + 200, height) << height;
        EXPECT_EQ(scale.prescaleY * 200, scale.height) << height;
    }
}
