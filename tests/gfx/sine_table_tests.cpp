/*
 * Holds the 384 entries of SineTable, one period of 256 steps and half of the next, against the
 * computed sine, fixed points and the curve's own symmetry.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "gfx/sine_table.h"

namespace {

TEST(SineTableTest, FollowsTheTruncatedScaledSine) {
    for (int i = 0; i < 384; ++i) {
        // The cast cuts toward zero: entry 1 is about 100.5 and gives 100, entry 255 gives -100,
        // not -101.
        const int scaled = int(4096 * std::sin(2 * std::numbers::pi * i / 256));
        // The peaks at 64, 192 and 320 reach 4096 in size and are clamped to 4095.
        EXPECT_EQ(SineTable[i], std::clamp(scaled, -4095, 4095)) << "entry " << i;
    }
}

TEST(SineTableTest, ReferencePoints) {
    const std::pair<int, int> points[] = {{0, 0},      {1, 100},  {2, 200},     {32, 2896},
                                          {64, 4095},  {128, 0},  {192, -4095}, {255, -100},
                                          {320, 4095}, {383, 100}};
    for (const auto& [index, value] : points)
        EXPECT_EQ(SineTable[index], value) << "entry " << index;
}

TEST(SineTableTest, AntisymmetricAndRepeating) {
    // The highest index read is 255 + 128 = 383, the last entry.
    for (int i = 0; i < 256; ++i) EXPECT_EQ(SineTable[i + 128], -SineTable[i]) << "entry " << i;
    for (int i = 0; i < 128; ++i) EXPECT_EQ(SineTable[i + 256], SineTable[i]) << "entry " << i;
}

}  // namespace
