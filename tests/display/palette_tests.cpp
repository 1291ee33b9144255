/*
 * Checks how a 256-entry palette is filled, made free of duplicate colours, brightened and sent to
 * a display, and how CompactColours renumbers an image's pixels. Entries 10 to 245 are the usable
 * ones; 0 to 9 and 246 to 255 are reserved and keep the manager's colours. Most palette cases
 * start from a copy of m_palette, change some usable entries, hand the result to SetPalette and
 * read back m_palette or the colour table of m_dibDisplay. The last case runs SetPalette against a
 * slow search written out here, which serves as the rule for which colour a duplicate gets.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "display/screen_manager.h"
#include "gfx/image.h"
#include "platform/win/emulated_system.h"

namespace {

// Compares the flags as well as the colour, so the PlacePalette cases also catch a changed
// peFlags. The Rgb helpers leave the flags out.
bool operator==(const PALETTEENTRY& a, const PALETTEENTRY& b) {
    return a.peRed == b.peRed && a.peGreen == b.peGreen && a.peBlue == b.peBlue &&
           a.peFlags == b.peFlags;
}

// Widening the bytes to int gives the same type as std::array{192, 192, 192} and makes a failed
// check print numbers, not characters. Both overloads return red, green, blue, so a PALETTEENTRY
// can be compared with an RGBQUAD although their bytes lie in different orders.
std::array<int, 3> Rgb(const PALETTEENTRY& e) { return {e.peRed, e.peGreen, e.peBlue}; }
std::array<int, 3> Rgb(const RGBQUAD& q) { return {q.rgbRed, q.rgbGreen, q.rgbBlue}; }

// 256 triples, triple k = (k, 255 - k, k / 2): all different.
std::vector<std::uint8_t> Triples() {
    std::vector<std::uint8_t> triples(768);
    for (int k = 0; k < 256; ++k) {
        triples[3 * k] = static_cast<std::uint8_t>(k);
        triples[3 * k + 1] = static_cast<std::uint8_t>(255 - k);
        triples[3 * k + 2] = static_cast<std::uint8_t>(k / 2);
    }
    return triples;
}

// A scene palette whose usable entries are all distinct and unlike the
// reserved colours (green 1 to 236 with red 3 and blue 7).
void DistinctPalette(ScreenManager& manager, PALETTEENTRY* palette) {
    std::copy_n(manager.m_palette, 256, palette);
    for (int i = 10; i <= 245; ++i) {
        palette[i].peRed = 3;
        palette[i].peGreen = static_cast<BYTE>(i - 9);
        palette[i].peBlue = 7;
    }
}

}  // namespace

// Entries outside the written span must equal m_palette, although the array starts as zeros, so
// PlacePalette has to fill all 256 entries and not just the range it is given.
TEST(PlacePalette, WritesOnlyTheUsableEntriesOfTheRange) {
    struct Case {
        int first, count;
        int low, high;  // entries written; low > high: none
    };
    // The range is cut to 10..245. First 5 with count 10 names entries 5 to 14, of which 10 to 14
    // are written; first 240 with count 20 would run to 259 and stops at 245. The last two ranges
    // lie wholly in reserved entries.
    const Case cases[] = {{0, 256, 10, 245},  {5, 10, 10, 14}, {240, 20, 240, 245},
                          {100, 1, 100, 100}, {250, 6, 1, 0},  {0, 10, 1, 0}};
    const auto triples = Triples();
    for (const Case& c : cases) {
        ScreenManager manager;
        PALETTEENTRY palette[256] = {};
        manager.PlacePalette(palette, triples.data(), c.first, c.count);
        for (int i = 0; i < 256; ++i) {
            PALETTEENTRY expected = manager.m_palette[i];
            if (i >= c.low && i <= c.high) {
                // Triples count from the start of the requested range, not from the first entry
                // written: with first 5, entry 10 takes triple 5, and triples 0 to 4 are passed
                // over.
                const std::uint8_t* t = &triples[3 * (i - c.first)];
                expected.peRed = t[0];
                expected.peGreen = t[1];
                expected.peBlue = t[2];
            }
            ASSERT_TRUE(palette[i] == expected)
                << "first " << c.first << " count " << c.count << " entry " << i;
        }
    }
}

TEST(PlacePalette, ReservedEntriesKeepTheSystemColoursAndFlags) {
    ScreenManager manager;
    PALETTEENTRY palette[256];
    const auto triples = Triples();
    manager.PlacePalette(palette, triples.data(), 0, 256);
    EXPECT_EQ(Rgb(palette[7]), (std::array{192, 192, 192}));
    EXPECT_EQ(Rgb(palette[246]), (std::array{255, 251, 240}));
    EXPECT_EQ(Rgb(palette[255]), (std::array{255, 255, 255}));
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(palette[i].peFlags, i >= 10 && i <= 245 ? PC_NOCOLLAPSE : 0) << i;
}

// Entries are settled from 245 downwards and each takes the first free step: 245 gets blue 1, 244
// blue 2, and so on to blue 7 at 239. Entry 238 then moves on to red 1 with blue back at 0.
TEST(SetPalette, AllBlackUsableEntriesBecomeDistinct) {
    ScreenManager manager;
    PALETTEENTRY palette[256];
    std::copy_n(manager.m_palette, 256, palette);
    for (int i = 10; i <= 245; ++i) palette[i].peRed = palette[i].peGreen = palette[i].peBlue = 0;
    manager.SetPalette(palette);

    // Pairs of two reserved entries are left out, since SetPalette only has to make usable entries
    // differ from everything else.
    for (int i = 0; i < 256; ++i)
        for (int j = i + 1; j < 256; ++j)
            if ((i >= 10 && i <= 245) || (j >= 10 && j <= 245)) {
                ASSERT_NE(Rgb(manager.m_palette[i]), Rgb(manager.m_palette[j])) << i << " " << j;
            }
    EXPECT_EQ(Rgb(manager.m_palette[245]), (std::array{0, 0, 1}));
    EXPECT_EQ(Rgb(manager.m_palette[244]), (std::array{0, 0, 2}));
    // After blue + 7 comes red + 1.
    EXPECT_EQ(Rgb(manager.m_palette[238]), (std::array{1, 0, 0}));
    // The caller's palette stays as it was.
    EXPECT_EQ(Rgb(palette[245]), (std::array{0, 0, 0}));
}

// Entry 100 is the only usable entry that repeats a reserved colour, so the one change expected is
// its own, and blue is the first component to be stepped.
TEST(SetPalette, ACollidingEntryTakesTheFirstFreeCandidate) {
    struct Case {
        std::array<int, 3> colour, expected;
    };
    const Case cases[] = {
        {{255, 255, 255}, {255, 255, 254}},  // white: blue + 1 passes 255, so blue - 1
        {{0, 0, 255}, {0, 0, 254}},
        {{128, 0, 0}, {128, 0, 1}},
        {{192, 192, 192}, {192, 192, 193}},
    };
    for (const Case& c : cases) {
        ScreenManager manager;
        PALETTEENTRY palette[256];
        DistinctPalette(manager, palette);
        palette[100] = {BYTE(c.colour[0]), BYTE(c.colour[1]), BYTE(c.colour[2]), PC_NOCOLLAPSE};
        manager.SetPalette(palette);
        EXPECT_EQ(Rgb(manager.m_palette[100]), c.expected)
            << c.colour[0] << "," << c.colour[1] << "," << c.colour[2];
    }
}

// Entry 60 is reached before 50, while the two are still equal, so it steps to blue 31. When the
// search comes to 50 its colour is no longer shared and it stays.
TEST(SetPalette, TheHigherOfTwoEqualUsableEntriesChanges) {
    ScreenManager manager;
    PALETTEENTRY palette[256];
    DistinctPalette(manager, palette);
    palette[50] = palette[60] = {10, 20, 30, PC_NOCOLLAPSE};
    manager.SetPalette(palette);
    EXPECT_EQ(Rgb(manager.m_palette[50]), (std::array{10, 20, 30}));
    EXPECT_EQ(Rgb(manager.m_palette[60]), (std::array{10, 20, 31}));
    // Distinct entries are left alone.
    EXPECT_EQ(Rgb(manager.m_palette[61]), (std::array{3, 52, 7}));
}

TEST(SetPalette, SendsTheWorkingPaletteToTheCurrentDisplay) {
    ScreenManager manager;
    PALETTEENTRY palette[256];
    DistinctPalette(manager, palette);
    manager.SetPalette(palette);
    // The check below reads m_dibDisplay directly, which says something about the current display
    // only while the two are the same object.
    ASSERT_EQ(manager.m_current, &manager.m_dibDisplay);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(Rgb(manager.m_dibDisplay.m_info.bmiColors[i]), Rgb(manager.m_palette[i])) << i;
}

TEST(Brighten, Components) {
    // The expected values fall into three ranges: below 16 the component is multiplied by 4 (15
    // gives 60), from 16 to 159 it is halved and raised by 80 (100 gives 130, 159 gives 159), and
    // from 160 up it is unchanged. The cases sit on both sides of each boundary.
    const std::pair<int, int> cases[] = {{255, 255}, {200, 200}, {160, 160}, {159, 159}, {100, 130},
                                         {16, 88},   {15, 60},   {1, 4},     {0, 0}};
    for (auto [c, expected] : cases)
        EXPECT_EQ(ScreenManager::BrightenComponent(static_cast<std::uint8_t>(c)), expected) << c;
}

// Brightening is applied on the way to the display and not to m_palette. That is why switching it
// off can bring back 100 exactly, without having to undo the rounding of 130.
TEST(Brighten, ChangesOnlyWhatIsSentAndOffRestoresTheExactColours) {
    ScreenManager manager;
    PALETTEENTRY palette[256];
    DistinctPalette(manager, palette);
    palette[20] = {200, 0, 100, PC_NOCOLLAPSE};
    manager.SetPalette(palette);
    // Points into the display's own colour table, so the checks after each SetBrighten read what
    // was sent last.
    const RGBQUAD* sent = manager.m_dibDisplay.m_info.bmiColors;

    manager.SetBrighten(1, 1);
    EXPECT_EQ(manager.m_brighten, 1);
    EXPECT_EQ(Rgb(sent[20]), (std::array{200, 0, 130}));
    EXPECT_EQ(Rgb(manager.m_palette[20]), (std::array{200, 0, 100}));

    manager.SetBrighten(0, 1);
    EXPECT_EQ(Rgb(sent[20]), (std::array{200, 0, 100}));
}

// With 0 as the second argument the display's table keeps 100, where a send would have made it
// 130.
TEST(Brighten, WithoutTheSendFlagNothingIsSent) {
    ScreenManager manager;
    PALETTEENTRY palette[256];
    DistinctPalette(manager, palette);
    palette[20] = {100, 100, 100, PC_NOCOLLAPSE};
    manager.SetPalette(palette);
    manager.SetBrighten(1, 0);
    EXPECT_EQ(Rgb(manager.m_dibDisplay.m_info.bmiColors[20]), (std::array{100, 100, 100}));
}

namespace {

// Ties an image to the palette storage it points at. The image owns its pixels but only borrows
// the palette, so the vector must not be resized while the image is in use. CompactColours writes
// through that pointer, and the tests see the result in the vector.
struct PictureImage {
    MaskedImage image;
    std::vector<std::uint8_t> palette;
    explicit PictureImage(const std::vector<std::uint8_t>& pixels) : palette(Triples()) {
        image.pixels = std::make_unique<std::uint8_t[]>(pixels.size());
        std::copy(pixels.begin(), pixels.end(), image.pixels.get());
        image.palette = palette.data();
    }
};

}  // namespace

// Used colours from 10 up are numbered first, then those below 10. Here 200 becomes 10, 0 becomes
// 11 and 5 becomes 12; the triples move along with them, and entries no pixel uses end up black.
TEST(CompactColours, RenumbersUsedColoursFromTen) {
    PictureImage picture({0, 5, 200, 200, 5, 0});
    // A second copy of the colours is needed because CompactColours overwrites the picture's
    // palette in place.
    const auto old = Triples();
    ASSERT_EQ(CompactColours(picture.image, 6), 1);
    const std::vector<int> pixels(picture.image.pixels.get(), picture.image.pixels.get() + 6);
    EXPECT_EQ(pixels, (std::vector<int>{11, 12, 10, 10, 12, 11}));
    auto triple = [&](int i) {
        return std::array<int, 3>{picture.palette[3 * i], picture.palette[3 * i + 1],
                                  picture.palette[3 * i + 2]};
    };
    auto oldTriple = [&](int i) {
        return std::array<int, 3>{old[3 * i], old[3 * i + 1], old[3 * i + 2]};
    };
    EXPECT_EQ(triple(10), oldTriple(200));
    EXPECT_EQ(triple(11), oldTriple(0));
    EXPECT_EQ(triple(12), oldTriple(5));
    for (int i = 0; i < 256; ++i) {
        if (i < 10 || i > 12) {
            EXPECT_EQ(triple(i), (std::array{0, 0, 0})) << i;
        }
    }
}

// Each case returns 0 and must leave the pixels alone: pixel 1 would no longer be 5 if colours had
// been renumbered.
TEST(CompactColours, NothingToDo) {
    // No pixels counted.
    {
        PictureImage picture({0, 5});
        EXPECT_EQ(CompactColours(picture.image, 0), 0);
        EXPECT_EQ(picture.image.pixels[1], 5);
    }
    // No palette.
    {
        PictureImage picture({0, 5});
        picture.image.palette = nullptr;
        EXPECT_EQ(CompactColours(picture.image, 2), 0);
        EXPECT_EQ(picture.image.pixels[1], 5);
    }
    // A palette that already begins with the static colours.
    {
        PictureImage picture({0, 5});
        // Seven triples, covering entries 0 to 6. Entries from 7 on still hold the test colours,
        // so red 9 in entry 9 shows that the palette was not rewritten.
        const std::uint8_t statics[21] = {0, 0, 0, 128, 0,   0, 0,   128, 0,   128, 128,
                                          0, 0, 0, 128, 128, 0, 128, 0,   128, 128};
        std::copy_n(statics, 21, picture.palette.begin());
        EXPECT_EQ(CompactColours(picture.image, 2), 0);
        EXPECT_EQ(picture.image.pixels[1], 5);
        EXPECT_EQ(picture.palette[3 * 9], 9);
    }
}

// 10, 100 and 250 keep their order and become 10, 11 and 12; 3 lies below 10 and so comes after
// them as 13, although it is the smallest.
TEST(CompactColours, KeepsTheOrderOfUsedColoursAndPutsLowOnesLast) {
    PictureImage picture({3, 250, 10, 100});
    ASSERT_EQ(CompactColours(picture.image, 4), 1);
    const std::vector<int> pixels(picture.image.pixels.get(), picture.image.pixels.get() + 4);
    EXPECT_EQ(pixels, (std::vector<int>{13, 12, 10, 11}));
}

namespace {

// The rule written the plain way: entry n against every other entry, and
// each candidate in turn against every other entry.
void MakeEntryUniqueByComparing(PALETTEENTRY* palette, int n) {
    // Entry n itself is skipped, or every colour would count as taken by its own entry.
    const auto taken = [&](const PALETTEENTRY& colour) {
        for (int i = 0; i < 256; ++i)
            if (i != n && Rgb(palette[i]) == Rgb(colour)) return true;
        return false;
    };
    const PALETTEENTRY original = palette[n];
    if (!taken(original)) return;
    // A step that would pass 255 is counted down from 255 instead, not from the component: 252 by
    // 3 gives 255, but 252 by 4 gives 251. Steps 0 to 7 therefore give eight different values for
    // any start.
    const auto offset = [](BYTE c, int by) { return BYTE(c + by > 255 ? 255 - by : c + by); };
    // k is read as three digits of base 8, with blue changing fastest, then red, then green: k = 8
    // is red 1, k = 64 is green 1. The 511 candidates all differ from each other and at most 255
    // colours are taken, so a free one is found before the loop ends.
    for (int k = 1; k < 512; ++k) {
        PALETTEENTRY candidate = original;
        candidate.peRed = offset(original.peRed, (k / 8) % 8);
        candidate.peGreen = offset(original.peGreen, k / 64);
        candidate.peBlue = offset(original.peBlue, k % 8);
        if (!taken(candidate)) {
            palette[n] = candidate;
            return;
        }
    }
}

}  // namespace

// SetPalette's counted colours give what comparing every entry gives, on
// palettes whose searches run long, pass 255 and run into each other.
TEST(SetPalette, MakesTheSameEntriesAsComparingEveryEntry) {
    struct Case {
        const char* name;
        std::array<int, 3> (*colour)(int entry);
    };
    const Case cases[] = {
        {"all black",
         [](int) {
             return std::array{0, 0, 0};
         }},
        {"all white",
         [](int) {
             return std::array{255, 255, 255};
         }},
        {"four colours near the top",
         [](int i) {
             // Red passes 255 after at most three steps and blue after at most five, so the
             // searches soon turn to counting down.
             return std::array{252 + i % 4, 255, 250 + i % 4};
         }},
        {"pairs of a gradient",
         [](int i) {
             // Entries 2m and 2m + 1 share a grey, so the odd one of each pair is the one that
             // moves.
             return std::array{i / 2, i / 2, i / 2};
         }},
        {"runs of blue steps",
         [](int i) {
             // Sixteen colours whose blues are two apart, so the steps of one colour land on its
             // neighbours and on the gaps between them.
             return std::array{7, 9, (i % 16) * 2};
         }},
        {"the reserved colours again",
         [](int i) {
             return std::array{i % 2 ? 192 : 255, i % 2 ? 192 : 251, i % 2 ? 192 : 240};
         }},
        {"scattered few",
         [](int i) {
             const int k = (i * 37) % 11;
             return std::array{k * 23, 200 - k * 3, k % 3};
         }},
    };
    for (const Case& c : cases) {
        ScreenManager manager;
        PALETTEENTRY palette[256];
        std::copy_n(manager.m_palette, 256, palette);
        for (int i = 10; i <= 245; ++i) {
            const auto rgb = c.colour(i);
            palette[i] = {BYTE(rgb[0]), BYTE(rgb[1]), BYTE(rgb[2]), PC_NOCOLLAPSE};
        }
        PALETTEENTRY expected[256];
        std::copy_n(palette, 256, expected);
        // The order must be the one SetPalette uses, from 245 down, because each new colour is
        // taken from the entries still to come.
        for (int n = 245; n >= 10; --n) MakeEntryUniqueByComparing(expected, n);
        manager.SetPalette(palette);
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ(Rgb(manager.m_palette[i]), Rgb(expected[i])) << c.name << ", entry " << i;
    }
}
