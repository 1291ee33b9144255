#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "gfx/bfnt_image.h"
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

// A 32-byte file can name 32767 glyphs of 0 x 256 pixels; it loads, and
// flipping them must not take a step for each empty row.
TEST(BfntImageTest, ZeroWidthGlyphsOfManyRowsFlipWithoutAStepPerRow) {
    MemoryFile file(MakeBfnt(0, 256, 0, 0x7FFE, {}));
    BfntImage font;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(font.Load(file), 0);
    font.SetFlipped(1);
    MaskedImage target;
    font.MoveTo(target, 245);
    target.SetFlipped(1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_EQ(target.CellCount(), 0x7FFF);
    EXPECT_EQ(target.Height(), 256);
    EXPECT_EQ(target.flipped, 1);
}

// The largest font allowed is refused by nothing but the file's length: its
// header alone gives 256 glyphs of 256 x 256 zero pixels (16 MiB).
TEST(BfntImageTest, ALargestFontHeaderAloneLoadsAsZeros) {
    MemoryFile file(MakeBfnt(256, 256, 0, 255, {}));
    BfntImage font;
    ASSERT_EQ(font.Load(file), 0);
    EXPECT_EQ(font.CellCount(), 256);
    EXPECT_EQ(font.pixels[0], 0);
    EXPECT_EQ(font.pixels[256 * 256 * 256 - 1], 0);
}

struct DamagedCase {
    const char* what;
    std::function<void(std::vector<std::uint8_t>&)> damage;
    int code;
};

// A good font of three 4 x 2 glyphs with a 4-byte extension block and a
// palette that begins with the static colours.
std::vector<std::uint8_t> GoodFont() {
    const Colours colours = StaticColours();
    return MakeBfnt(4, 2, 0, 2, Glyphs(), 4, &colours);
}

// Loads the good font with one change into font, its palette into palette.
int LoadDamaged(const std::function<void(std::vector<std::uint8_t>&)>& damage, BfntImage& font,
                std::uint8_t* palette) {
    std::vector<std::uint8_t> bytes = GoodFont();
    damage(bytes);
    MemoryFile file(bytes);
    font.palette = palette;
    return font.Load(file);
}

class RefusedBfntTest : public ::testing::TestWithParam<DamagedCase> {};

// Files that are no 8-bit BFNT font, or whose glyphs cannot be used safely,
// are refused before any glyph memory is allocated.
TEST_P(RefusedBfntTest, IsRefusedWithoutPixels) {
    const DamagedCase& c = GetParam();
    std::uint8_t palette[768];
    BfntImage font;
    EXPECT_EQ(LoadDamaged(c.damage, font, palette), c.code) << c.what;
    EXPECT_EQ(font.pixels, nullptr) << c.what;
}

const DamagedCase kRefusedCases[] = {
    {"empty file", [](auto& b) { b.clear(); }, 256},
    {"not BFNT", [](auto& b) { b[3] = 'X'; }, 256},
    {"depth code 6", [](auto& b) { b[kBfntFormat] = 0x06; }, 257},
    {"depth code 7 plus other bits", [](auto& b) { b[kBfntFormat] = 0x8F; }, 257},
    {"ends before the depth code", [](auto& b) { b.resize(5); }, 257},
    {"last code below first code", [](auto& b) { PutLe16(b, kBfntFirstCode, 3); }, 266},
    {"more glyphs than a cell count holds", [](auto& b) { PutLe16(b, kBfntLastCode, 0x8000); },
     266},
    {"glyph wider than 256", [](auto& b) { PutLe16(b, 8, 257); }, 264},
    {"glyph taller than 256", [](auto& b) { PutLe16(b, 10, 257); }, 264},
    {"glyph of 65535 x 65535",
     [](auto& b) {
         PutLe16(b, 8, 0xFFFF);
         PutLe16(b, 10, 0xFFFF);
     },
     264},
    {"257 glyphs of the largest size",
     [](auto& b) {
         PutLe16(b, 8, 256);
         PutLe16(b, 10, 256);
         PutLe16(b, kBfntLastCode, 256);
     },
     264},
};

INSTANTIATE_TEST_SUITE_P(Files, RefusedBfntTest, ::testing::ValuesIn(kRefusedCases),
                         [](const auto& test) {
                             std::string name = test.param.what;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

// Short files and blocks that run past the end load what the file holds; the
// rest reads as 0. A palette the file does not hold is all black, which is not
// the static colours, so the glyphs are then shifted by 10.
TEST(BfntImageTest, DamagedFontsLoadWhatTheFileHolds) {
    struct Case {
        const char* what;
        std::function<void(std::vector<std::uint8_t>&)> damage;
        int kept;      // glyph bytes of the good font found at the start
        bool shifted;  // palette rotated, glyph bytes raised by 10
    };
    const Case cases[] = {
        {"ends inside the header", [](auto& b) { b.resize(20); }, 0, true},
        {"ends inside the extension block", [](auto& b) { b.resize(34); }, 0, true},
        {"extension block beyond the file", [](auto& b) { PutLe16(b, kBfntExtraSize, 0xFFFF); }, 0,
         true},
        {"ends inside the palette", [](auto& b) { b.resize(32 + 4 + 700); }, 0, false},
        {"ends one byte inside the glyphs", [](auto& b) { b.pop_back(); }, 23, false},
        {"more glyphs than the file holds", [](auto& b) { PutLe16(b, kBfntLastCode, 9); }, 24,
         false},
        {"glyph size beyond the file",
         [](auto& b) {
             PutLe16(b, 8, 256);
             PutLe16(b, 10, 256);
         },
         24, false},
    };
    const std::vector<std::uint8_t> glyphs = Glyphs();
    for (const Case& c : cases) {
        std::uint8_t palette[768];
        BfntImage font;
        ASSERT_EQ(LoadDamaged(c.damage, font, palette), 0) << c.what;
        ASSERT_NE(font.pixels, nullptr) << c.what;
        const int shift = c.shifted ? 10 : 0;
        EXPECT_EQ(palette[3 * 10 + 1], c.shifted ? 0 : StaticColours()[10][1]) << c.what;
        const std::size_t size = std::size_t(font.CellCount()) * font.Width() * font.Height();
        for (std::size_t i = 0; i < size; ++i) {
            const int expected = (int(i) < c.kept ? glyphs[i] : 0) + shift;
            ASSERT_EQ(font.pixels[i], expected) << c.what << ": byte " << i;
        }
    }
}

}  // namespace
