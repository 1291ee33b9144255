/*
 * Tests both ways to fill a TextImage: ConvertTextBits, which turns rows of single bits into one
 * byte per pixel, and Render, which draws a TextSpec with a system font through GDI. Text pixels
 * hold the requested colour and everything else is 0. The conversion tests supply their own bits,
 * so they can name each expected pixel. For the rendered word, the sizes are worked out from GDI's
 * metrics, and the shape is checked by counting connected groups and runs of columns, which does
 * not tie the test to exact glyph outlines.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gfx/text_image.h"
#include "platform/win/afx_gdi.h"

namespace {

constexpr std::uint8_t kColour = 42;

TextSpec Request(int margin, int flipped, const std::string& text = "x") {
    TextSpec request{};
    request.text = text;
    request.margin = margin;
    request.flipped = flipped;
    request.colour = kColour;
    return request;
}

// H rows of W / 8 bytes, all bits set.
std::vector<std::uint8_t> FullBits(int W, int H) {
    // W must be a multiple of 8 so that each row fills whole bytes: 16 x 10 gives 20 bytes. A
    // width of 0 gives an empty vector.
    return std::vector<std::uint8_t>(std::size_t(W) * H / 8, 0xFF);
}

std::uint8_t Pixel(const TextImage& image, int x, int y) {
    // Here y counts stored rows, so in a flipped image row 0 is the bottom one.
    return image.pixels[std::size_t(y) * image.cellWidth + x];
}

TextSpec TitleSpec() {
    TextSpec request{};
    request.font.lfHeight = 90;
    request.font.lfWidth = 42;
    request.font.lfQuality = PROOF_QUALITY;
    std::strcpy(request.font.lfFaceName, "Times New Roman");
    request.text = "Quil";
    request.margin = 2;
    request.flipped = 0;
    request.colour = kColour;
    return request;
}

// Groups of text pixels that touch, edges or corners.
int CountComponents(const TextImage& image) {
    const int w = image.cellWidth;
    const int h = image.cellHeight;
    std::vector<char> seen(std::size_t(w) * h, 0);
    int components = 0;
    for (int start = 0; start < w * h; ++start) {
        // A pixel not yet seen belongs to a new group. The loop below marks everything connected
        // to it, so the group is counted once.
        if (seen[start] || image.pixels[start] != kColour) continue;
        ++components;
        std::vector<int> stack{start};
        seen[start] = 1;
        while (!stack.empty()) {
            const int at = stack.back();
            stack.pop_back();
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int x = at % w + dx;
                    const int y = at / w + dy;
                    // Testing x and y instead of the index keeps the last pixel of a row from
                    // counting as a neighbour of the first pixel of the next.
                    if (x < 0 || y < 0 || x >= w || y >= h) continue;
                    const int next = y * w + x;
                    if (seen[next] || image.pixels[next] != kColour) continue;
                    // Marked when pushed, not when popped, so no pixel enters the stack twice.
                    seen[next] = 1;
                    stack.push_back(next);
                }
            }
        }
    }
    return components;
}

// Runs of columns that hold text pixels, separated by empty columns.
int CountColumnRuns(const TextImage& image) {
    int runs = 0;
    bool inRun = false;
    for (int x = 0; x < image.cellWidth; ++x) {
        bool inked = false;
        for (int y = 0; y < image.cellHeight; ++y) inked |= Pixel(image, x, y) == kColour;
        // A run is counted where it begins, so one that reaches the right edge needs no extra
        // step.
        if (inked && !inRun) ++runs;
        inRun = inked;
    }
    return runs;
}

}  // namespace

TEST(TextImageConversionTest, SizesFollowTheTextWidthMarginAndHeight) {
    struct Case {
        int cx, margin, H;
        int W, cellWidth, cellHeight;
    };
    // The width is cx plus both margins, rounded up to a multiple of 4: 100 + 4 = 104, and 0 + 6
    // becomes 8. The height is H plus both margins. W is cx rounded up to a multiple of 16, so 100
    // needs rows of 112 bits.
    const Case cases[] = {
        {9, 0, 10, 16, 12, 10},                            // 16 bits per row converted, 12 written
        {100, 2, 60, 112, 104, 64}, {0, 2, 20, 0, 4, 24},  // empty text
        {0, 3, 20, 0, 8, 26},       {16, 1, 5, 16, 20, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("cx " + std::to_string(c.cx) + " margin " + std::to_string(c.margin));
        const std::vector<std::uint8_t> bits = FullBits(c.W, c.H);
        TextImage image;
        ConvertTextBits(image, Request(c.margin, 0), c.cx, c.H, c.W, bits.data());
        EXPECT_EQ(image.cellWidth, c.cellWidth);
        EXPECT_EQ(image.cellHeight, c.cellHeight);
        EXPECT_EQ(image.cellCount, 1);
        EXPECT_EQ(image.textWidth, c.cx);
        EXPECT_EQ(image.margin, c.margin);
        EXPECT_EQ(image.mask, nullptr);
        // Set bits land from (m, m) over whole bytes of the text, cut at the
        // image's right edge; everything else is 0.
        const int lastColumn = std::min(c.margin + (c.cx + 7) / 8 * 8, c.cellWidth) - 1;
        for (int y = 0; y < c.cellHeight; ++y) {
            for (int x = 0; x < c.cellWidth; ++x) {
                const bool text =
                    y >= c.margin && y < c.margin + c.H && x >= c.margin && x <= lastColumn;
                ASSERT_EQ(Pixel(image, x, y), text ? kColour : 0) << x << "," << y;
            }
        }
    }
}

TEST(TextImageConversionTest, BitsGoLeftmostFirst) {
    const int W = 16, H = 3, margin = 2;
    std::vector<std::uint8_t> bits(W * H / 8, 0);
    bits[2] = 0xA0;  // row 1, first byte
    TextImage image;
    ConvertTextBits(image, Request(margin, 0), 10, H, W, bits.data());
    // 0xA0 is 1010 0000 in binary, so the highest bit is the leftmost pixel and columns 0 and 2
    // are set.
    const std::uint8_t expected[8] = {kColour, 0, kColour, 0, 0, 0, 0, 0};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Pixel(image, margin + i, margin + 1), expected[i]) << i;
    for (int x = 0; x < image.cellWidth; ++x) {
        EXPECT_EQ(Pixel(image, x, margin), 0) << x;
        EXPECT_EQ(Pixel(image, x, margin + 2), 0) << x;
    }
}

TEST(TextImageConversionTest, FlippedStoresTheTopRowLast) {
    const int W = 16, H = 4, margin = 1;
    std::vector<std::uint8_t> bits(W * H / 8, 0);
    bits[0] = 0x80;  // the top row of the text: its leftmost pixel
    for (const int flipped : {0, 1}) {
        SCOPED_TRACE("flipped " + std::to_string(flipped));
        TextImage image;
        ConvertTextBits(image, Request(margin, flipped), 8, H, W, bits.data());
        EXPECT_EQ(image.flipped, flipped);
        // The bits arrive top row first in both cases and only the storage differs. With H 4 and
        // margin 1, the top row lands in row 1, or in row 1 + 4 - 1 = 4 when flipped.
        const int row = flipped ? margin + H - 1 : margin;
        for (int y = 0; y < image.cellHeight; ++y)
            EXPECT_EQ(Pixel(image, margin, y), y == row ? kColour : 0) << y;
    }
}

TEST(TextImageTest, ClearEmptiesTheImage) {
    const std::vector<std::uint8_t> bits = FullBits(16, 4);
    TextImage image;
    ConvertTextBits(image, Request(2, 1), 9, 4, 16, bits.data());
    // Gives the image a mask. With flipped 1, margin 2 and text width 9, each field checked below
    // then has something to lose.
    image.BuildMask(0);
    image.Clear();
    EXPECT_EQ(image.pixels, nullptr);
    EXPECT_EQ(image.mask, nullptr);
    EXPECT_EQ(image.flipped, 0);
    EXPECT_EQ(image.cellWidth, 0);
    EXPECT_EQ(image.cellHeight, 0);
    EXPECT_EQ(image.margin, 0);
    EXPECT_EQ(image.textWidth, 0);
}

TEST(TextImageTest, RendersTheTitleWordFromTheSystemFont) {
    const TextSpec request = TitleSpec();
    // The sizes the rendering must have, from the metrics GDI reports.
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CFont font;
    ASSERT_TRUE(font.CreateFontIndirect(&request.font));
    // GDI measures with the font selected into the device context, so this has to come before the
    // metrics and the text extent are read.
    dc.SelectObject(&font);
    TEXTMETRIC metrics = {};
    ASSERT_TRUE(dc.GetTextMetrics(&metrics));
    const int cx = dc.GetTextExtent("Quil", 4).cx;
    // The image leaves out the leading that the font reports, so its height is less than tmHeight
    // when there is any.
    const int H = metrics.tmHeight - metrics.tmInternalLeading - metrics.tmExternalLeading;

    TextImage image;
    EXPECT_EQ(image.Render(request), 0);
    EXPECT_EQ(image.textWidth, cx);
    EXPECT_EQ(image.margin, 2);
    EXPECT_EQ(image.cellCount, 1);
    // The 4 is the margin on both sides, and the 3 makes the division round up to a multiple of 4.
    EXPECT_EQ(image.cellWidth, (cx + 4 + 3) / 4 * 4);
    EXPECT_EQ(image.cellHeight, H + 4);
    EXPECT_EQ(image.flipped, 0);
    EXPECT_EQ(image.mask, nullptr);

    // Q, u, i with its dot, l; nothing in the margin.
    EXPECT_EQ(CountColumnRuns(image), 4);
    // The dot of the i shares its columns with the stem but does not touch it, so there is one
    // group more than there are column runs.
    EXPECT_EQ(CountComponents(image), 5);
    for (int x = 0; x < image.cellWidth; ++x)
        for (int y : {0, 1, image.cellHeight - 2, image.cellHeight - 1})
            EXPECT_EQ(Pixel(image, x, y), 0) << x << "," << y;
    for (int y = 0; y < image.cellHeight; ++y) {
        // Only the left margin is checked. On the right, whole bytes of the text are converted and
        // may reach into the margin.
        EXPECT_EQ(Pixel(image, 0, y), 0) << y;
        EXPECT_EQ(Pixel(image, 1, y), 0) << y;
        for (int x = 0; x < image.cellWidth; ++x) {
            const std::uint8_t p = Pixel(image, x, y);
            ASSERT_TRUE(p == 0 || p == kColour) << x << "," << y;
        }
    }
}

TEST(TextImageTest, RenderReplacesAnEarlierImage) {
    TextImage image;
    const std::vector<std::uint8_t> bits = FullBits(16, 4);
    // The earlier image has a mask, is flipped and has a margin of 5, so anything Render failed to
    // replace would show below.
    ConvertTextBits(image, Request(5, 1), 9, 4, 16, bits.data());
    image.BuildMask(0);
    TextSpec request = TitleSpec();
    request.text = "";
    image.Render(request);
    EXPECT_EQ(image.textWidth, 0);
    // Empty text leaves just the two margins of 2, and 4 is already a multiple of 4.
    EXPECT_EQ(image.cellWidth, 4);
    EXPECT_EQ(image.mask, nullptr);
    EXPECT_EQ(image.flipped, 0);
    for (int i = 0; i < image.cellWidth * image.cellHeight; ++i) EXPECT_EQ(image.pixels[i], 0);
}
