#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/glyph_fill.h"

namespace {

// One font unit a pixel.
constexpr OutlineScale kUnitScale{64 * 64, 64 * 64, 64};

constexpr int kWidth = 10;
constexpr int kHeight = 8;

// A rectangle in font units, y up, drawn clockwise as faces draw their
// outer contours; reversed, a hole.
std::vector<OutlinePoint> Rectangle(long left, long bottom, long right, long top,
                                    bool hole = false) {
    std::vector<OutlinePoint> points{{left, bottom}, {left, top}, {right, top}, {right, bottom}};
    if (hole) return {points.rbegin(), points.rend()};
    return points;
}

// The mask's rows as text, '#' for a filled pixel.
std::vector<std::string> Rows(const GlyphContours& glyph, long x64, long y64) {
    const auto mask = FillGlyphs({{&glyph, x64, y64}}, kUnitScale, kWidth, kHeight);
    std::vector<std::string> rows;
    for (int y = 0; y < kHeight; ++y) {
        std::string row;
        for (int x = 0; x < kWidth; ++x) row += mask[std::size_t(y) * kWidth + x] ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

TEST(GlyphFill, FillsThePixelsWhoseCentresTheOutlinesWindAround) {
    struct Case {
        const char* name;
        GlyphContours glyph;
        long x64;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"rectangle on whole pixels",
         {Rectangle(1, 0, 4, 2)},
         0,
         {"..........", "..........", "..........", "..........", "..........", ".###......",
          ".###......", ".........."}},
        // A centre on a left edge is outside, on a right edge inside.
        {"rectangle half a pixel across",
         {Rectangle(1, 0, 4, 2)},
         32,
         {"..........", "..........", "..........", "..........", "..........", "..###.....",
          "..###.....", ".........."}},
        {"a reversed contour is a hole",
         {Rectangle(0, 0, 6, 6), Rectangle(2, 2, 4, 4, true)},
         0,
         {"..........", "######....", "######....", "##..##....", "##..##....", "######....",
          "######....", ".........."}},
        {"overlapping contours one way are filled once",
         {Rectangle(0, 0, 4, 2), Rectangle(2, 0, 6, 2)},
         0,
         {"..........", "..........", "..........", "..........", "..........", "######....",
          "######....", ".........."}},
        // The arc under the off-curve point (4, 8): x (8 - x) / 4 above the
        // baseline (row 7's top).
        {"quadratic arc",
         {{{0, 0}, {4, 8, false}, {8, 0}}},
         0,
         {"..........", "..........", "..........", "...##.....", "..####....", ".######...",
          "########..", ".........."}},
    };
    for (const Case& c : cases) EXPECT_EQ(Rows(c.glyph, c.x64, 7 * 64), c.rows) << c.name;
}

TEST(GlyphFill, ScalesAdvancesAsTheFaceEngineDoes) {
    struct Case {
        long advance;
        long emWidth64;
        long expected;
    };
    // A 2048-unit face at an em of 81 pixels, and stretched to 129 %.
    const Case cases[] = {{1479, 5184, 3743},
                          {1479, 6687, 4829},
                          {1024, 6687, 3343},
                          {569, 6687, 1857},
                          {0, 6687, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(ScaledAdvance64(c.advance, {c.emWidth64, 5184, 2048}), c.expected) << c.advance;
}

}  // namespace
