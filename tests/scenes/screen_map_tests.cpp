/*
 * Tests the three steps that turn a coded map into palette pixels. Decoding expands coded bytes
 * into a pair (u, d) for each pixel; the depth table turns d and a per-column profile value into a
 * texture row; rendering shifts that row by an offset and fetches the texel at column u. Decoding
 * and the table are checked against worked values and symmetry, while the renderer is also
 * compared with a simple per-pixel reference on random input. Each test builds its own buffers, so
 * the order of tests does not matter.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "scenes/screen_map.h"

namespace {

// The rule the renderer must follow, one pixel at a time.
void RenderPlain(std::uint8_t* destination, const std::uint8_t* map, const std::uint8_t* depth,
                 const std::int32_t* profile, int rowOffset, const std::uint8_t* texture,
                 int pixelCount) {
    for (int i = 0; i < pixelCount; ++i) {
        const int u = map[2 * i];
        const int d = map[2 * i + 1];
        // The mask keeps the table index within 256 rows even for negative profile values: -1
        // selects row 255.
        const int w = profile[u] & 255;
        // Masking the offset before adding keeps the sum non-negative, since % of a negative sum
        // would index before the texture. Offset -128 becomes 128, so depth 128 gives 256 and
        // wraps to row 0.
        const int v = (depth[w * 256 + d] + (rowOffset & 255)) % 256;
        destination[i] = texture[v * 256 + u];
    }
}

// Diagonal bands with values 10 to 25, so a shift of one row changes the texel at a given column.
std::vector<std::uint8_t> Stripes() {
    std::vector<std::uint8_t> texture(65536);
    for (int r = 0; r < 256; ++r)
        for (int c = 0; c < 256; ++c) texture[r * 256 + c] = std::uint8_t(10 + (r + c / 4) % 16);
    return texture;
}

std::vector<std::uint8_t> DepthTable() {
    std::vector<std::uint8_t> table(kDepthTableBytes);
    BuildDepthTable(table.data());
    return table;
}

}  // namespace

TEST(DecodeScreenMap, RowOfZeroDifferencesRepeatsItsFirstEntry) {
    std::vector<std::uint8_t> coded(kScreenMapCodedBytes, 0);
    coded[7 * 640] = 77;
    coded[7 * 640 + 1] = 201;
    // The 0xAA fill differs from 77, 201 and 0, so an entry the decoder leaves unwritten fails the
    // checks.
    std::vector<std::uint8_t> map(kScreenMapBytes, 0xAA);
    DecodeScreenMap(coded.data(), map.data());
    for (int x = 0; x < 320; ++x) {
        ASSERT_EQ(map[7 * 640 + 2 * x], 77) << "x=" << x;
        ASSERT_EQ(map[7 * 640 + 2 * x + 1], 201) << "x=" << x;
    }
    // Rows do not depend on each other: the row below still decodes to zeros.
    EXPECT_EQ(map[8 * 640 + 638], 0);
}

TEST(DecodeScreenMap, DifferencesWrapModulo256) {
    std::vector<std::uint8_t> coded(kScreenMapCodedBytes, 0);
    coded[0] = 250;
    coded[1] = 10;
    coded[2] = 10;
    coded[3] = 250;
    coded[4] = 1;
    std::vector<std::uint8_t> map(kScreenMapBytes);
    DecodeScreenMap(coded.data(), map.data());
    // Both codes reach 260 and wrap: 250 + 10 and 10 + 250 each leave 4.
    EXPECT_EQ(map[2], 4);
    EXPECT_EQ(map[3], 4);
    EXPECT_EQ(map[4], 5);  // each code builds on the same code of the entry to its left
    EXPECT_EQ(map[5], 4);
}

TEST(DecodeScreenMap, LowerHalfMirrorsTheUpperWithReflectedColumnCodes) {
    std::mt19937 random(7);
    std::vector<std::uint8_t> coded(kScreenMapCodedBytes);
    // The fixed seed makes a failure repeatable.
    for (auto& byte : coded) byte = std::uint8_t(random());
    std::vector<std::uint8_t> map(kScreenMapBytes);
    DecodeScreenMap(coded.data(), map.data());
    for (int j = 0; j < 100; ++j) {
        for (int x = 0; x < 320; ++x) {
            const std::uint8_t* top = &map[j * 640 + 2 * x];
            const std::uint8_t* bottom = &map[(199 - j) * 640 + 2 * x];
            ASSERT_EQ(bottom[0], 255 - top[0]) << "j=" << j << " x=" << x;
            ASSERT_EQ(bottom[1], top[1]) << "j=" << j << " x=" << x;
        }
    }
}

TEST(BuildDepthTable, EntriesAreWrappedDivisions) {
    const std::vector<std::uint8_t> table = DepthTable();
    struct Case {
        int w, d, entry;
    };
    // The expected values fit (2560 + 20 * w) / d, truncated and reduced modulo 256, with 0 for d
    // = 0. For w = 128 the dividend is 5120: d = 20 gives 256, which wraps to 0, and d = 21 gives
    // 243.
    const Case cases[] = {{128, 0, 0},         {128, 20, 0}, {128, 21, 243}, {128, 40, 128},
                          {128, 255, 20},      {0, 0, 0},    {0, 10, 0},     {0, 11, 232},
                          {0, 255, 10},        {255, 0, 0},  {255, 30, 255}, {255, 255, 30},
                          {1, 1, (2580) % 256}};
    for (const Case& c : cases)
        EXPECT_EQ(table[c.w * 256 + c.d], c.entry) << "w=" << c.w << " d=" << c.d;
}

TEST(RenderScreenMap, FlatProfileShowsTheTexelOfTheDepthRow) {
    const std::vector<std::uint8_t> depth = DepthTable();
    const std::vector<std::uint8_t> texture = Stripes();
    std::vector<std::int32_t> profile(256, 128);
    const std::uint8_t map[4] = {100, 40, 100, 40};
    struct Case {
        int rowOffset;
        int row;
    };
    // A row offset of 1 moves every pixel one texture row down; rows wrap.
    const Case cases[] = {{0, 128}, {1, 129}, {127, 255}, {128, 0}, {-128, 0}, {256 + 1, 129}};
    for (const Case& c : cases) {
        std::uint8_t pixels[2] = {};
        RenderScreenMap(pixels, map, depth.data(), profile.data(), c.rowOffset, texture.data(), 2);
        // Column 100 adds 100 / 4 = 25 to the row in the stripe formula.
        EXPECT_EQ(pixels[0], 10 + (c.row + 25) % 16) << "offset=" << c.rowOffset;
        EXPECT_EQ(pixels[1], pixels[0]) << "offset=" << c.rowOffset;
    }
    std::uint8_t pixels[2] = {};
    RenderScreenMap(pixels, map, depth.data(), profile.data(), 0, texture.data(), 2);
    // Row 128 gives 10 + (128 + 25) % 16 = 19, a literal check independent of the loop's formula.
    EXPECT_EQ(pixels[0], 19);
}

TEST(RenderScreenMap, EqualsThePlainRuleByteForByte) {
    const std::vector<std::uint8_t> depth = DepthTable();
    std::mt19937 random(12345);
    std::vector<std::uint8_t> map(kScreenMapBytes), texture(65536);
    // The 16 spare bytes reveal writes past the requested count, because whole buffers are
    // compared.
    std::vector<std::uint8_t> fast(64000 + 16), plain(64000 + 16);
    std::vector<std::int32_t> profile(256);
    // Counts that exercise the wide loop, its tail and the smallest frame.
    const int counts[] = {64000, 2, 6, 8, 10, 14, 318, 63998};
    for (int round = 0; round < 40; ++round) {
        for (auto& byte : map) byte = std::uint8_t(random());
        for (auto& byte : texture) byte = std::uint8_t(random());
        // Only the low byte of a profile value counts, whatever the rest holds.
        for (auto& value : profile) value = std::int32_t(random());
        // The shift varies the size of the offset, from the full 32-bit range down to -256..255 at
        // a shift of 23.
        const int rowOffset = std::int32_t(random()) >> (round % 24);
        // Forty rounds use each of the eight counts five times.
        const int count = counts[round % std::size(counts)];
        std::fill(fast.begin(), fast.end(), 0xEE);
        std::fill(plain.begin(), plain.end(), 0xEE);
        RenderScreenMap(fast.data(), map.data(), depth.data(), profile.data(), rowOffset,
                        texture.data(), count);
        RenderPlain(plain.data(), map.data(), depth.data(), profile.data(), rowOffset,
                    texture.data(), count);
        ASSERT_EQ(fast, plain) << "round=" << round << " count=" << count
                               << " rowOffset=" << rowOffset;
    }
}
