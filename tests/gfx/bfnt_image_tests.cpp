#include "gfx/bfnt_image.h"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "gfx/image.h"
#include "tests/support/image_files.h"
#include "tests/support/memory_file.h"

using namespace image_files;

namespace {

// Glyphs 4 x 2 for codes 0..2; glyph g has rows (g*16 + 1..4), (g*16 + 5..8).
std::vector<std::uint8_t> Glyphs() {
    std::vector<std::uint8_t> glyphs;
    for (int g = 0; g < 3; ++g)
        for (int i = 1; i <= 8; ++i) glyphs.push_back(std::uint8_t(g * 16 + i));
    return glyphs;
}

TEST(BfntImageTest, LoadsGlyphsAndKeepsTheExtensionBlock) {
    MemoryFile file(MakeBfnt(4, 2, 0, 2, Glyphs(), 5));
    BfntImage font;
    ASSERT_EQ(font.Load(file), 0);
    EXPECT_EQ(font.Width(), 4);
    EXPECT_EQ(font.Height(), 2);
    EXPECT_EQ(font.CellCount(), 3);
    EXPECT_EQ(std::vector<std::uint8_t>(font.pixels.get(), font.pixels.get() + 24), Glyphs());
    ASSERT_NE(font.extra, nullptr);
    EXPECT_EQ(font.extra[0], 0xA0);
    EXPECT_EQ(font.extra[4], 0xA4);
}

// Byte 5 of 0x87: a palette of (t0, t1, t2) triples follows, giving red t1,
// green t2, blue t0. Static first colours leave it unrotated.
TEST(BfntImageTest, PaletteFlagReadsThePalette) {
    const Colours colours = StaticColours();
    std::vector<std::uint8_t> bytes = MakeBfnt(4, 2, 0, 2, Glyphs(), 3, &colours);
    ASSERT_EQ(bytes[kBfntFormat], 0x87);
    MemoryFile file(bytes);
    std::uint8_t palette[768];
    BfntImage font;
    font.palette = palette;
    ASSERT_EQ(font.Load(file), 0);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(std::vector<std::uint8_t>(palette + 3 * i, palette + 3 * i + 3),
                  std::vector<std::uint8_t>(colours[i].begin(), colours[i].end()))
            << "entry " << i;
    EXPECT_EQ(std::vector<std::uint8_t>(font.pixels.get(), font.pixels.get() + 24), Glyphs());
}

TEST(BfntImageTest, OtherColoursAreShifted) {
    const Colours colours = PlainColours();
    MemoryFile file(MakeBfnt(4, 2, 0, 2, Glyphs(), 0, &colours));
    std::uint8_t palette[768];
    BfntImage font;
    font.palette = palette;
    ASSERT_EQ(font.Load(file), 0);
    EXPECT_EQ(palette[3 * 10], colours[0][0]);
    EXPECT_EQ(palette[3 * 0 + 1], colours[246][1]);
    EXPECT_EQ(font.pixels[0], 11);
}

TEST(BfntImageTest, PaletteIsSkippedWhenNotRequested) {
    const Colours colours = PlainColours();
    MemoryFile file(MakeBfnt(4, 2, 0, 2, Glyphs(), 0, &colours));
    BfntImage font;
    ASSERT_EQ(font.Load(file), 0);
    EXPECT_EQ(std::vector<std::uint8_t>(font.pixels.get(), font.pixels.get() + 24), Glyphs());
}

TEST(BfntImageTest, MoveToHandsOverTheGlyphsMasked) {
    std::vector<std::uint8_t> glyphs = Glyphs();
    glyphs[9] = 245;
    MemoryFile file(MakeBfnt(4, 2, 0, 2, glyphs, 2));
    BfntImage font;
    ASSERT_EQ(font.Load(file), 0);
    font.SetFlipped(1);
    const std::uint8_t* loaded = font.pixels.get();

    MaskedImage target;
    EXPECT_EQ(font.MoveTo(target, 245), 0);
    EXPECT_EQ(font.pixels, nullptr);
    EXPECT_EQ(font.extra, nullptr);
    EXPECT_NE(target.pixels.get(), loaded);  // the flip back to top row first made a new buffer
    EXPECT_EQ(target.flipped, 0);
    EXPECT_EQ(target.cellWidth, 4);
    EXPECT_EQ(target.cellHeight, 2);
    EXPECT_EQ(target.cellCount, 3);
    glyphs[9] = 0;
    EXPECT_EQ(std::vector<std::uint8_t>(target.pixels.get(), target.pixels.get() + 24), glyphs);
    EXPECT_EQ(target.mask[9], 0xFF);
    EXPECT_EQ(target.mask[8], 0x00);
}

TEST(BfntImageTest, MoveToWithoutFlipMovesTheBufferItself) {
    MemoryFile file(MakeBfnt(4, 2, 0, 2, Glyphs()));
    BfntImage font;
    ASSERT_EQ(font.Load(file), 0);
    const std::uint8_t* loaded = font.pixels.get();
    MaskedImage target;
    font.MoveTo(target, 245);
    EXPECT_EQ(target.pixels.get(), loaded);
}

// A 32-byte file can name 32767 glyphs of 0 x 65535 pixels; it loads, and
// flipping them must not take a step for each empty row.
TEST(BfntImageTest, ZeroWidthGlyphsOfManyRowsFlipWithoutAStepPerRow) {
    MemoryFile file(MakeBfnt(0, 0xFFFF, 0, 0x7FFE, {}));
    BfntImage font;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(font.Load(file), 0);
    font.SetFlipped(1);
    MaskedImage target;
    font.MoveTo(target, 245);
    target.SetFlipped(1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_EQ(target.CellCount(), 0x7FFF);
    EXPECT_EQ(target.Height(), 0xFFFF);
    EXPECT_EQ(target.flipped, 1);
}

struct DamagedCase {
    const char* what;
    std::function<void(std::vector<std::uint8_t>&)> damage;
    int code;
};

class DamagedBfntTest : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedBfntTest, IsRefusedWithoutPixels) {
    const DamagedCase& c = GetParam();
    const Colours colours = StaticColours();
    std::vector<std::uint8_t> bytes = MakeBfnt(4, 2, 0, 2, Glyphs(), 4, &colours);
    c.damage(bytes);
    MemoryFile file(bytes);
    std::uint8_t palette[768];
    BfntImage font;
    font.palette = palette;
    EXPECT_EQ(font.Load(file), c.code) << c.what;
    EXPECT_EQ(font.pixels, nullptr) << c.what;
}

const DamagedCase kDamagedCases[] = {
    {"empty file", [](auto& b) { b.clear(); }, 256},
    {"not BFNT", [](auto& b) { b[3] = 'X'; }, 256},
    {"depth code 6", [](auto& b) { b[kBfntFormat] = 0x06; }, 257},
    {"depth code 7 plus other bits", [](auto& b) { b[kBfntFormat] = 0x8F; }, 257},
    {"ends inside the header", [](auto& b) { b.resize(20); }, 261},
    {"last code below first code", [](auto& b) { PutLe16(b, kBfntFirstCode, 3); }, 266},
    {"more glyphs than a cell count holds", [](auto& b) { PutLe16(b, kBfntLastCode, 0x8000); }, 266},
    {"extension block beyond the file", [](auto& b) { PutLe16(b, kBfntExtraSize, 0xFFFF); }, 267},
    {"ends inside the palette", [](auto& b) { b.resize(32 + 4 + 700); }, 261},
    {"glyph data beyond the file", [](auto& b) { b.pop_back(); }, 268},
    {"glyph size beyond the file", [](auto& b) { PutLe16(b, 8, 0xFFFF); PutLe16(b, 10, 0xFFFF); }, 268},
};

INSTANTIATE_TEST_SUITE_P(Files, DamagedBfntTest, ::testing::ValuesIn(kDamagedCases),
                         [](const auto& info) {
                             std::string name = info.param.what;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

}  // namespace
