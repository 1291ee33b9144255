/*
 * Checks that the nearest scaler draws a part of a scaled picture exactly as it draws the whole.
 * Each case scales the page once in full as the reference, then draws the part into a buffer of
 * the part's own size and compares the two pixel by pixel.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/qt/nearest_scaler.h"

namespace {

// A page whose every pixel is different.
std::vector<std::uint32_t> Page(int width, int height) {
    std::vector<std::uint32_t> page(static_cast<std::size_t>(width) * height);
    // The index fills the low bits: 320 x 200 gives at most 63999, which stays clear of the alpha
    // byte.
    for (std::size_t i = 0; i < page.size(); ++i) page[i] = 0xFF000000u | std::uint32_t(i);
    return page;
}

// A part drawn alone into memory of its own size, even one reaching out of
// the picture, shows what the same pixels of the whole picture show.
TEST(NearestScaler, APartShowsWhatTheWholePictureShowsThere) {
    struct Case {
        int pictureWidth, pictureHeight;
        HostRect part;
    };
    // The parts are the whole picture, an inner piece, the last pixel, one reaching 40 columns and
    // 30 rows past the end, and one starting before the origin.
    const Case cases[] = {
        {1440, 1080, {0, 0, 1440, 1080}}, {1440, 1080, {17, 3, 100, 240}},
        {640, 400, {639, 399, 1, 1}},     {640, 400, {600, 390, 80, 40}},
        {1000, 700, {-5, -7, 30, 20}},
    };
    const int pageWidth = 320, pageHeight = 200;
    const auto page = Page(pageWidth, pageHeight);
    for (const Case& c : cases) {
        std::vector<std::uint32_t> whole(static_cast<std::size_t>(c.pictureWidth) *
                                         c.pictureHeight);
        NearestScaler().Scale(page.data(), pageWidth, pageHeight, pageWidth, whole.data(),
                              c.pictureWidth, c.pictureHeight, c.pictureWidth);
        // Its top byte is not 0xFF, so it can't be mistaken for a page pixel.
        const std::uint32_t untouched = 0x12345678u;
        std::vector<std::uint32_t> part(static_cast<std::size_t>(c.part.width) * c.part.height,
                                        untouched);
        NearestScaler().Scale(page.data(), pageWidth, pageHeight, pageWidth, c.pictureWidth,
                              c.pictureHeight, c.part, part.data(), c.part.width);
        for (int y = 0; y < c.part.height; ++y)
            for (int x = 0; x < c.part.width; ++x) {
                // For the part at -5,-7 the buffer's pixel 5,7 is the picture's 0,0, the first one
                // inside.
                const int px = c.part.x + x, py = c.part.y + y;
                const bool inside =
                    px >= 0 && py >= 0 && px < c.pictureWidth && py < c.pictureHeight;
                // Outside the picture the scaler must leave the buffer as it was, not clear it.
                const std::uint32_t expected =
                    inside ? whole[static_cast<std::size_t>(py) * c.pictureWidth + px] : untouched;
                ASSERT_EQ(part[static_cast<std::size_t>(y) * c.part.width + x], expected)
                    << c.pictureWidth << "x" << c.pictureHeight << " part at " << c.part.x << ","
                    << c.part.y << ": pixel " << px << "," << py;
            }
    }
}

}  // namespace
