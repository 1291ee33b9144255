/*
 * Checks MaskedImage on tiny images whose bytes are set by hand, so each expected result can be
 * read off the test. Pixels and mask run in parallel, cell after cell, with mask 0x00 for opaque
 * and 0xFF for transparent. Flipping, masking and outlining change these arrays in place, while
 * recoloured drawing has to leave them alone. HasStaticColours is tested on its own with a raw
 * palette.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/frame_buffer.h"
#include "gfx/image.h"

namespace {

// A masked image of count cells of width x height with the given pixels and mask.
void Fill(MaskedImage& image, int width, int height, int count,
          const std::vector<std::uint8_t>& pixels, const std::vector<std::uint8_t>& mask) {
    // Clear drops the old arrays and resets the flip state and cell size, so the sizes have to be
    // set after it.
    image.Clear();
    image.cellWidth = width;
    image.cellHeight = height;
    image.cellCount = std::int16_t(count);
    image.pixels = std::make_unique<std::uint8_t[]>(pixels.size());
    std::copy(pixels.begin(), pixels.end(), image.pixels.get());
    // An empty mask vector leaves image.mask null, which gives an image without transparency data.
    if (!mask.empty()) {
        image.mask = std::make_unique<std::uint8_t[]>(mask.size());
        std::copy(mask.begin(), mask.end(), image.mask.get());
    }
}

std::vector<std::uint8_t> Bytes(const std::unique_ptr<std::uint8_t[]>& p, std::size_t n) {
    return {p.get(), p.get() + n};
}

TEST(MaskedImageTest, SetFlippedReversesEachCellOnceAndBack) {
    // Two cells of 4 x 3; rows of cell 0 are 1.., 2.., 3.., of cell 1 are 4.., 5.., 6...
    std::vector<std::uint8_t> pixels, mask;
    for (int row = 0; row < 6; ++row)
        for (int i = 0; i < 4; ++i) {
            // Each byte names its row and column, 0x10 to 0x13 in row 0 and 0x60 to 0x63 in row 5.
            // The mask bytes are distinct too, so a mask row that moved wrongly is noticed.
            pixels.push_back(std::uint8_t(16 * (row + 1) + i));
            mask.push_back(std::uint8_t(row * 4 + i));
        }
    MaskedImage image;
    Fill(image, 4, 3, 2, pixels, mask);

    image.SetFlipped(1);
    // The second call finds the image already flipped and must do nothing; reversing again would
    // restore the old order.
    image.SetFlipped(1);
    EXPECT_EQ(image.flipped, 1);
    // Rows are reversed within their own cell and the cells keep their places, so cell 0 uses rows
    // 2, 1, 0 and not 5, 4, 3.
    const std::vector<int> rowOrder = {2, 1, 0, 5, 4, 3};
    for (int row = 0; row < 6; ++row)
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(image.pixels[row * 4 + i], pixels[rowOrder[row] * 4 + i]) << "row " << row;
            EXPECT_EQ(image.mask[row * 4 + i], mask[rowOrder[row] * 4 + i]) << "row " << row;
        }

    image.SetFlipped(0);
    EXPECT_EQ(image.flipped, 0);
    EXPECT_EQ(Bytes(image.pixels, 24), pixels);
    EXPECT_EQ(Bytes(image.mask, 24), mask);
}

TEST(MaskedImageTest, SetFlippedWithoutMaskFlipsPixelsOnly) {
    MaskedImage image;
    Fill(image, 4, 2, 1, {1, 2, 3, 4, 5, 6, 7, 8}, {});
    // The value is stored as given, but only whether it is zero decides if rows move.
    image.SetFlipped(5);
    EXPECT_EQ(image.flipped, 5);
    EXPECT_EQ(image.mask, nullptr);
    EXPECT_EQ(Bytes(image.pixels, 8), (std::vector<std::uint8_t>{5, 6, 7, 8, 1, 2, 3, 4}));
    // 5 and 1 are both true: nothing changes.
    image.SetFlipped(1);
    EXPECT_EQ(Bytes(image.pixels, 8), (std::vector<std::uint8_t>{5, 6, 7, 8, 1, 2, 3, 4}));
}

TEST(MaskedImageTest, ClearKeepsCellCount) {
    MaskedImage image;
    Fill(image, 4, 1, 1, {1, 2, 3, 4}, {0, 0, 0, 0});
    image.flipped = 1;
    image.Clear();
    EXPECT_EQ(image.pixels, nullptr);
    EXPECT_EQ(image.mask, nullptr);
    EXPECT_EQ(image.flipped, 0);
    EXPECT_EQ(image.Width(), 0);
    EXPECT_EQ(image.Height(), 0);
    // A count above 0 therefore does not prove that there are pixels; code that empties an image
    // for good has to reset cellCount itself.
    EXPECT_EQ(image.cellCount, 1);
}

TEST(MaskedImageTest, BuildMask) {
    struct Case {
        std::uint8_t key;
        std::vector<std::uint8_t> pixels, expectedPixels, expectedMask;
    };
    // Key pixels become 0 with mask 0xFF. With key 245 a pixel that was 0 already stays opaque, so
    // afterwards only the mask tells the two kinds of 0 apart.
    const Case cases[] = {
        {245, {245, 7, 0, 245}, {0, 7, 0, 0}, {0xFF, 0x00, 0x00, 0xFF}},
        {0, {245, 7, 0, 0}, {245, 7, 0, 0}, {0x00, 0x00, 0xFF, 0xFF}},
    };
    for (const Case& c : cases) {
        MaskedImage image;
        // The mask starts as 9s, so BuildMask must write 0x00 for opaque pixels as well as 0xFF
        // for key pixels.
        Fill(image, 2, 1, 2, c.pixels, {9, 9, 9, 9});
        image.BuildMask(c.key);
        EXPECT_EQ(Bytes(image.pixels, 4), c.expectedPixels) << "key " << int(c.key);
        EXPECT_EQ(Bytes(image.mask, 4), c.expectedMask) << "key " << int(c.key);
    }
}

// One opaque pixel grows into the square of side 2t+1 around it, cut at the edges.
TEST(MaskedImageTest, AddOutlineGrowsASquare) {
    struct Case {
        int x, y, thickness;
    };
    // The square around (5, 5) with thickness 2 covers 3 to 7 both ways. The one at (11, 6)
    // touches the right edge, where an uncut outline would run into the next row's bytes.
    // Thickness 0 must change nothing.
    const Case cases[] = {{5, 5, 2}, {1, 1, 2}, {11, 6, 1}, {6, 3, 3}, {4, 4, 0}};
    const int width = 12, height = 10;
    const std::uint8_t colour = 0x21;
    for (const Case& c : cases) {
        std::vector<std::uint8_t> pixels(width * height, 0), mask(width * height, 0xFF);
        pixels[c.y * width + c.x] = 0x5C;
        mask[c.y * width + c.x] = 0x00;
        MaskedImage image;
        Fill(image, width, height, 1, pixels, mask);
        image.AddOutline(c.thickness, colour);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // Distance is taken per axis, so corners are filled too. Pixels the outline has
                // just made opaque must not grow in turn, or the square would exceed this bound.
                const bool inside =
                    std::abs(x - c.x) <= c.thickness && std::abs(y - c.y) <= c.thickness;
                const bool centre = x == c.x && y == c.y;
                const std::uint8_t expected = centre ? 0x5C : inside ? colour : 0;
                EXPECT_EQ(image.pixels[y * width + x], expected)
                    << "pixel " << x << "," << y << " for " << c.x << "," << c.y
                    << " t=" << c.thickness;
                EXPECT_EQ(image.mask[y * width + x], inside ? 0x00 : 0xFF)
                    << "mask " << x << "," << y << " for " << c.x << "," << c.y
                    << " t=" << c.thickness;
            }
    }
}

TEST(MaskedImageTest, AddOutlineKeepsOpaquePixels) {
    // Two opaque pixels side by side: each lies in the other's ring but keeps its value.
    std::vector<std::uint8_t> pixels(8 * 4, 0), mask(8 * 4, 0xFF);
    pixels[8 + 2] = 0x40;
    pixels[8 + 3] = 0x41;
    mask[8 + 2] = mask[8 + 3] = 0x00;
    MaskedImage image;
    Fill(image, 8, 4, 1, pixels, mask);
    image.AddOutline(1, 0x03);
    EXPECT_EQ(image.pixels[8 + 2], 0x40);
    EXPECT_EQ(image.pixels[8 + 3], 0x41);
    EXPECT_EQ(image.pixels[8 + 1], 0x03);
    // Column 5 is two away from the opaque pixel in column 3 and beside the new outline in column
    // 4, so it stays 0 as long as outline pixels do not spread.
    EXPECT_EQ(image.pixels[8 + 5], 0x00);
}

TEST(HasStaticColoursTest, NullOrTheSevenFirstStaticColours) {
    // Seven entries of 3 bytes make the 21 bytes that count; the remaining entries are filled with
    // 0.
    std::uint8_t palette[768] = {0, 0, 0, 128, 0,   0, 0,   128, 0,   128, 128,
                                 0, 0, 0, 128, 128, 0, 128, 0,   128, 128};
    EXPECT_TRUE(HasStaticColours(nullptr));
    EXPECT_TRUE(HasStaticColours(palette));
    for (int i = 0; i < 21; ++i) {
        // Changing the lowest bit of any one of these bytes must already fail the match. The
        // second XOR restores the byte for the next round.
        palette[i] ^= 1;
        EXPECT_FALSE(HasStaticColours(palette)) << "byte " << i;
        palette[i] ^= 1;
    }
}

TEST(MaskedImageTest, DrawCellRecolouredReplacesOneColourOnACopy) {
    // Cell 1 of two 4 x 2 cells: colour 7 becomes 44, transparent pixels show the frame.
    MaskedImage image;
    // Cell 1 begins at byte 8. Cell 0 holds only 1s, so drawing the wrong cell would put 1s into
    // the frame.
    Fill(image, 4, 2, 2, {1, 1, 1, 1, 1, 1, 1, 1, 7, 0, 9, 7, 0, 7, 7, 3},
         {0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0xFF, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00});
    std::vector<std::uint8_t> memory(8 * 4, 0xEE);
    FrameBuffer frame{4, 8, memory.data(), -1, -1, -1};
    // The cell lands at column 2, row 1. Its first row 7, transparent, 9, 7 becomes 44, 0xEE, 9,
    // 44.
    image.DrawCellRecoloured(frame, 2, 1, 1, 7, 44);
    const std::vector<std::uint8_t> expected = {
        0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE,  //
        0xEE, 0xEE, 44,   0xEE, 9,    44,   0xEE, 0xEE,  //
        0xEE, 0xEE, 0xEE, 44,   44,   3,    0xEE, 0xEE,  //
        0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE,
    };
    EXPECT_EQ(memory, expected);
    EXPECT_EQ(image.pixels[8], 7);
}

TEST(MaskedImageTest, DrawCellRecolouredOutsideTheImageDrawsNothing) {
    MaskedImage image;
    Fill(image, 4, 2, 2, std::vector<std::uint8_t>(16, 1), std::vector<std::uint8_t>(16, 0));
    std::vector<std::uint8_t> memory(8 * 4, 0xEE);
    FrameBuffer frame{4, 8, memory.data(), -1, -1, -1};
    // With two cells, 2 is the first index past the end. 65536 would turn into 0 if it were cut to
    // 16 bits, and cell 0 would be drawn.
    for (int cell : {2, -1, 65536}) image.DrawCellRecoloured(frame, 0, 0, cell, 7, 44);
    EXPECT_EQ(memory, std::vector<std::uint8_t>(32, 0xEE));

    // A cell larger than the 1024-byte copy is not drawn either.
    MaskedImage large;
    // 64 x 32 is 2048 bytes, twice the copy's size. The cell index 0 is valid and the frame fits
    // the cell exactly, so size is the only reason to draw nothing.
    Fill(large, 64, 32, 1, std::vector<std::uint8_t>(64 * 32, 1),
         std::vector<std::uint8_t>(64 * 32, 0));
    std::vector<std::uint8_t> wide(64 * 32, 0xEE);
    FrameBuffer wideFrame{32, 64, wide.data(), -1, -1, -1};
    large.DrawCellRecoloured(wideFrame, 0, 0, 0, 7, 44);
    EXPECT_EQ(wide, std::vector<std::uint8_t>(64 * 32, 0xEE));
}

}  // namespace
