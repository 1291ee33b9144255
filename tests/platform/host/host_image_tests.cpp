/*
 * Resizes a small picture whose pixels encode their own coordinates, then checks the new size and
 * every pixel, so a pixel taken from a wrong row or column shows.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/host/host_image.h"

namespace {

// A picture whose every pixel tells where it stands.
HostImage Numbered(int width, int height) {
    // The constant 7 keeps the pixel at 0, 0 from looking like the black fill.
    HostImage image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.Row(y)[x] = HostRgb(x, y, 7);
    return image;
}

TEST(HostImageResize, KeepsThePixelsBothSizesCoverAndBlackensTheRest) {
    struct Case {
        int width, height;
    };
    // Starting from 4 x 3: grown, shrunk, mixed both ways, unchanged, empty, and negative, where
    // -2 x 4 must become 0 x 4.
    const Case cases[] = {{6, 5}, {3, 2}, {6, 2}, {2, 5}, {4, 3}, {0, 3}, {-2, 4}};
    for (const Case& c : cases) {
        HostImage image = Numbered(4, 3);
        image.Resize(c.width, c.height);
        ASSERT_EQ(image.width, std::max(c.width, 0)) << c.width << " x " << c.height;
        ASSERT_EQ(image.height, std::max(c.height, 0)) << c.width << " x " << c.height;
        ASSERT_EQ(image.pixels.size(), std::size_t(image.width) * std::size_t(image.height));
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                EXPECT_EQ(image.Pixel(x, y), x < 4 && y < 3 ? HostRgb(x, y, 7) : HostRgb(0, 0, 0))
                    << c.width << " x " << c.height << " at " << x << ", " << y;
    }
}

}  // namespace
