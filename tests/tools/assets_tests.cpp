// The built data files, read back through the program's own readers.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "data/pack_archive.h"
#include "display/screen_manager.h"
#include "gfx/bfnt_image.h"
#include "gfx/bmp_image.h"
#include "platform/win/file.h"
#include "scenes/screen_map.h"
#include "tests/support/memory_file.h"
#include "tools/quil-assets/asset_set.h"
#include "tools/quil-assets/bmp_writer.h"
#include "tools/quil-assets/psf_font.h"

namespace {

using Triples = std::array<std::uint8_t, 768>;

// The components are ints rather than bytes, so that Distance can subtract two of them and get a
// negative difference.
struct Colour {
    int red, green, blue;
};

// The triples lie end to end, so entry 10 is made of bytes 30, 31 and 32. The index must be within
// 0 to 255.
Colour Entry(const Triples& triples, int index) {
    return {triples[3 * index], triples[3 * index + 1], triples[3 * index + 2]};
}

// The largest difference in a single component, not a sum: (10, 20, 30) and (13, 18, 30) are 3
// apart.
int Distance(const Colour& a, const Colour& b) {
    return std::max(
        {std::abs(a.red - b.red), std::abs(a.green - b.green), std::abs(a.blue - b.blue)});
}

// A weighted sum that is not scaled back, so white gives 2550. It is only good for comparing one
// colour with another.
int Brightness(const Colour& c) { return c.red * 3 + c.green * 6 + c.blue; }

// Lets Colour be kept in a std::set, whose size then counts the distinct colours. The order goes
// by red, then green, then blue, and says nothing about brightness.
bool operator<(const Colour& a, const Colour& b) {
    return std::tie(a.red, a.green, a.blue) < std::tie(b.red, b.green, b.blue);
}

// Builds the five files once into a temporary folder, as the build does.
class BuiltAssets : public ::testing::Test {
protected:
    // The suite's data is static because GoogleTest makes a new fixture object for each test. The
    // fonts are kept next to the files since the glyph tests compare the built pictures with the
    // glyphs they came from.
    static void SetUpTestSuite() {
        std::string error;
        s_fonts = new ConsoleFonts(*LoadConsoleFonts(kConsoleFontDir, error));
        s_dir = new QTemporaryDir;
        ASSERT_TRUE(s_dir->isValid());
        s_files = new std::vector<AssetFile>(BuildAssets(*s_fonts));
        ASSERT_TRUE(WriteAssets(s_dir->path().toStdString(), *s_files, error)) << error;
    }
    static void TearDownTestSuite() {
        delete s_files;
        delete s_dir;
        delete s_fonts;
    }

    // Opens a built file the way the program names it, "DAT\NELPAL.BMP".
    static void Open(CFile& file, const std::string& name) {
        const std::string path = s_dir->path().toStdString() + "\\DAT\\" + name;
        ASSERT_TRUE(file.Open(path.c_str(), CFile::modeRead)) << path;
    }

    static ConsoleFonts* s_fonts;
    static QTemporaryDir* s_dir;
    static std::vector<AssetFile>* s_files;
};

ConsoleFonts* BuiltAssets::s_fonts = nullptr;
QTemporaryDir* BuiltAssets::s_dir = nullptr;
std::vector<AssetFile>* BuiltAssets::s_files = nullptr;

TEST_F(BuiltAssets, Font8CutsIntoGlyphsOfTheConsoleFontInColour7OnTheKey) {
    CFile file;
    Open(file, "FONT8.BMP");
    BmpImage picture;
    ASSERT_EQ(picture.Load(file), 0);
    ASSERT_EQ(picture.Width(), 128);
    // Pixel values as stored: the loader must not have shifted them.
    std::vector<std::uint8_t> raw(picture.pixels.get(),
                                  picture.pixels.get() + 128 * picture.Height());
    // The stored pixels were copied before this cut, so the comparison below does not depend on
    // what CutCells leaves in the picture.
    MaskedImage font;
    picture.CutCells(font, 8, 8, 245);
    ASSERT_GE(font.CellCount(), 128);

    const PsfFont& console = s_fonts->font8x8;
    for (int code = 0; code < font.CellCount(); ++code) {
        const int glyph = console.GlyphFor(char32_t(code));
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                // The cut font has its cells one below another, each 8 pixels wide: code 65 at x
                // 3, y 2 is (65 * 8 + 2) * 8 + 3 = 4179.
                const int i = (code * 8 + y) * 8 + x;
                // The picture has 16 cells in a row of 128 pixels. The same pixel of code 65 is in
                // cell row 4, cell column 1, at (4 * 8 + 2) * 128 + 8 + 3 = 4363.
                const std::uint8_t stored = raw[(code / 16 * 8 + y) * 128 + code % 16 * 8 + x];
                // GlyphFor gives a negative number for a code the console font lacks. Such a cell
                // must hold no ink, and PixelSet is not asked about it.
                const bool ink = glyph >= 0 && console.PixelSet(glyph, x, y);
                // The mask is 0xFF exactly where the picture holds the key 245. A black shadow
                // pixel and a transparent one both end up as 0 in pixels, so only the mask tells
                // them apart.
                ASSERT_EQ(font.mask[i] == 0xFF, stored == 245)
                    << "code " << code << " " << x << "," << y;
                // Everything but the glyph is transparent or the black shadow.
                ASSERT_EQ(font.pixels[i], ink ? 7 : 0) << "code " << code << " " << x << "," << y;
            }
        }
    }
}

// Looks at the picture without the console font or CutCells, so a mistake in the code lookup that
// the builder and the previous test share would still show here.
TEST_F(BuiltAssets, Font8GlyphsOfTextAreWhereTheirCodesSay) {
    struct Case {
        char character;
        bool hasInk;
    };
    // The space is the counterexample: its cell must be blank, which a picture shifted by some
    // cells would be likely to break.
    const Case cases[] = {{'A', true}, {'0', true}, {'~', true}, {'g', true}, {' ', false}};
    CFile file;
    Open(file, "FONT8.BMP");
    BmpImage picture;
    ASSERT_EQ(picture.Load(file), 0);
    for (const Case& c : cases) {
        // Code 0x41 lies in glyph row 4, glyph column 1 of the picture.
        const int left = c.character % 16 * 8;
        // The character '~' is 126, which gives left 14 * 8 = 112 and top 7 * 8 = 56.
        const int top = c.character / 16 * 8;
        int ink = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) ink += picture.pixels[(top + y) * 128 + left + x] == 7;
        EXPECT_EQ(ink > 0, c.hasInk) << c.character;
    }
}

TEST_F(BuiltAssets, Font16IsABfntFontFromCode0WithShadedWidenedGlyphs) {
    CFile file;
    Open(file, "FONT16.FNT");
    BfntImage fontFile;
    ASSERT_EQ(fontFile.Load(file), 0);
    EXPECT_EQ(fontFile.header[5] & 0x7F, 7);
    // Bytes 12 and 13 form a little-endian number, the code of the first glyph. As it is 0, a
    // character's code is also its cell index, which the loop below relies on.
    EXPECT_EQ(fontFile.header[12] | fontFile.header[13] << 8, 0);
    ASSERT_EQ(fontFile.Width(), 16);
    ASSERT_EQ(fontFile.Height(), 16);
    ASSERT_GE(fontFile.CellCount(), 128);
    MaskedImage font;
    fontFile.MoveTo(font, 245);
    ASSERT_GE(font.CellCount(), 128);

    const PsfFont& console = s_fonts->font8x16;
    for (const char character : std::string("AQgj_~ 0")) {
        const int glyph = console.GlyphFor(char32_t(character));
        ASSERT_GE(glyph, 0) << character;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                const int i = (character * 16 + y) * 16 + x;
                // Each console column is drawn twice, so x 6 and x 7 both show column 3. The rows
                // are not stretched.
                const bool ink = console.PixelSet(glyph, x / 2, y);
                // Ink takes the shade of its row; everything else is the key
                // (transparent) or the dark shadow.
                if (ink) {
                    // Rows 0 to 15 use palette entries 45 to 60, the sixteen shades whose
                    // distinctness the startup palette test checks.
                    ASSERT_EQ(font.pixels[i], 45 + y) << character << " " << x << "," << y;
                    ASSERT_EQ(font.mask[i], 0x00);
                } else if (font.mask[i] == 0x00) {
                    ASSERT_EQ(font.pixels[i], 43) << character << " " << x << "," << y;
                    // The shadow lies one pixel right of and below the ink, counted in widened
                    // pixels: one at (7, 5) needs ink at (6, 4), which is console column 3, row 4.
                    // The tests for x and y come first because row 0 and column 0 have no such
                    // neighbour.
                    ASSERT_TRUE(x > 0 && y > 0 && console.PixelSet(glyph, (x - 1) / 2, y - 1));
                }
            }
        }
    }
}

TEST_F(BuiltAssets, StartupPaletteGivesTheGradientAndTitleColoursAfterLoading) {
    CFile file;
    Open(file, "STARTUP.BMP");
    Triples triples{};
    BmpImage picture;
    // The palette has to be attached before Load, as the colours are read from triples afterwards.
    picture.palette = triples.data();
    ASSERT_EQ(picture.Load(file), 0);

    std::set<Colour> gradient;
    for (int i = 10; i <= 41; ++i) {
        gradient.insert(Entry(triples, i));
        if (i > 10) {
            EXPECT_LE(Distance(Entry(triples, i - 1), Entry(triples, i)), 6) << "entry " << i;
        }
    }
    // 32 distinct colours for the 32 entries from 10 to 41 means that no step of the gradient
    // repeats. The limit of 6 above would by itself accept equal neighbours.
    EXPECT_EQ(gradient.size(), 32u);
    // The top of the screen (41) is the dark end.
    EXPECT_LT(Brightness(Entry(triples, 41)), Brightness(Entry(triples, 10)));

    const Colour glyph = Entry(triples, 42), outline = Entry(triples, 43),
                 text = Entry(triples, 44);
    // A set drops duplicates, so a size of 3 proves that the title colours differ from each other.
    // The loop after it proves that they also differ from the gradient.
    const std::set<Colour> titleColours = {glyph, outline, text};
    EXPECT_EQ(titleColours.size(), 3u);
    for (const Colour& c : titleColours) EXPECT_EQ(gradient.count(c), 0u);
    // The outline frames the glyph, so it must be much darker.
    EXPECT_LT(2 * Brightness(outline), Brightness(glyph));

    std::set<Colour> shades;
    for (int i = 45; i < 61; ++i) shades.insert(Entry(triples, i));
    EXPECT_EQ(shades.size(), 16u);
}

TEST_F(BuiltAssets, NelpalCompactsToStripesAndDiscColoursThatCycleWithoutAJump) {
    CFile file;
    Open(file, "NELPAL.BMP");
    Triples triples{};
    BmpImage picture;
    picture.palette = triples.data();
    ASSERT_EQ(picture.Load(file), 0);
    EXPECT_EQ(picture.Width() % 4, 0);
    const int pixelCount = picture.Width() * picture.Height() * picture.CellCount();
    // The palette entries are looked at only after this call, since the indices tested below are
    // those of the compacted picture.
    ASSERT_EQ(CompactColours(picture, pixelCount), 1);

    std::set<int> used(picture.pixels.get(), picture.pixels.get() + pixelCount);
    // 224 distinct values with 10 as the lowest and 233 as the highest leave no gap, because 233 -
    // 10 + 1 is 224. The two cycles below split that range into 16 and 208 entries.
    ASSERT_EQ(used.size(), 224u);
    EXPECT_EQ(*used.begin(), 10);
    EXPECT_EQ(*used.rbegin(), 233);

    struct Cycle {
        const char* name;
        int first, last;
        int largestStep;
    };
    const Cycle cycles[] = {{"stripes", 10, 25, 30}, {"discs", 26, 233, 12}};
    for (const Cycle& cycle : cycles) {
        std::set<Colour> distinct;
        for (int i = cycle.first; i <= cycle.last; ++i) {
            // The last entry is compared with the first, 25 with 10 for the stripes, because a
            // cycling palette brings those two together as well.
            const int next = i == cycle.last ? cycle.first : i + 1;
            EXPECT_LE(Distance(Entry(triples, i), Entry(triples, next)), cycle.largestStep)
                << cycle.name << " " << i << " to " << next;
            distinct.insert(Entry(triples, i));
        }
        EXPECT_EQ(int(distinct.size()), cycle.last - cycle.first + 1) << cycle.name;
    }
    // Trails stand out: every disc colour is brighter in its strongest
    // component than any stripe colour.
    const auto strongest = [](const Colour& c) { return std::max({c.red, c.green, c.blue}); };
    // Each starts at the far end of its range, so the first colour looked at replaces it.
    int brightestStripe = 0, dimmestDisc = 255;
    for (int i = 10; i <= 25; ++i)
        brightestStripe = std::max(brightestStripe, strongest(Entry(triples, i)));
    for (int i = 26; i <= 233; ++i)
        dimmestDisc = std::min(dimmestDisc, strongest(Entry(triples, i)));
    EXPECT_LT(brightestStripe, dimmestDisc);
}

// The decoded map with the program's own decoder: 200 rows of (u, d).
class DecodedMap : public BuiltAssets {
protected:
    void SetUp() override {
        CFile file;
        Open(file, "NELSCRN.MAP");
        // One byte more than the map should have, so that a file that is too long gives a larger
        // count and fails, just as a short one does.
        std::vector<std::uint8_t> coded(kScreenMapCodedBytes + 1);
        ASSERT_EQ(file.Read(coded.data(), UINT(coded.size())), UINT(kScreenMapCodedBytes));
        m_map.resize(kScreenMapBytes);
        DecodeScreenMap(coded.data(), m_map.data());
    }
    // Two bytes a pixel, u before d: pixel (319, 100) has its u at (100 * 320 + 319) * 2 = 64638.
    // Returning int lets the tests subtract without wrapping.
    int U(int x, int y) const { return m_map[(y * 320 + x) * 2]; }
    int D(int x, int y) const { return m_map[(y * 320 + x) * 2 + 1]; }

    std::vector<std::uint8_t> m_map;
};

TEST_F(DecodedMap, AngleIsSeamlessAwayFromTheCentre) {
    // Steps are counted round the circle, so 255 next to 0 is one step.
    const auto step = [](int a, int b) {
        const int difference = std::abs(a - b);
        // For 255 and 0 the difference is 255 and the way round the other side is 1, so the result
        // is 1.
        return std::min(difference, 256 - difference);
    };
    int largest = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            // With an even width and height the centre falls between four pixels, hence the
            // halves.
            const double dx = x - 159.5, dy = y - 99.5;
            // Close to the centre neighbouring pixels differ by large angles. At a radius of 10
            // one pixel sideways is about 256 / (2 * pi * 10), or 4 steps, which fits the limit of
            // 6.
            if (dx * dx + dy * dy < 10 * 10) continue;
            if (x + 1 < 320) largest = std::max(largest, step(U(x, y), U(x + 1, y)));
            if (y + 1 < 200) largest = std::max(largest, step(U(x, y), U(x, y + 1)));
        }
    }
    EXPECT_LE(largest, 6);
    // A quarter turn from the right-hand side is straight up, half a turn the
    // left-hand side.
    EXPECT_EQ(U(319, 99), 255);
    // Rows 99 and 100 lie half a pixel above and below the centre line, so the seam runs between
    // them. Further on u grows downwards first: 64 at the bottom, 128 at the left and 192 at the
    // top.
    EXPECT_EQ(U(319, 100), 0);
    EXPECT_NEAR(U(160, 0), 192, 1);
    EXPECT_NEAR(U(160, 199), 64, 1);
    EXPECT_NEAR(U(0, 99), 128, 1);
}

TEST_F(DecodedMap, DistanceIsOneAtTheCentreAndRisesOutward) {
    for (const auto& [x, y] :
         {std::pair(159, 99), std::pair(160, 99), std::pair(159, 100), std::pair(160, 100)})
        EXPECT_EQ(D(x, y), 1) << x << "," << y;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            ASSERT_GE(D(x, y), 1);
            // Moving away from the centre never brings d down.
            const int outX = x < 160 ? x - 1 : x + 1;
            // The outward neighbour depends on the half: row 99 goes to 98 and row 100 to 101. At
            // the screen's edge there is none, so the checks below leave it out.
            const int outY = y < 100 ? y - 1 : y + 1;
            if (outX >= 0 && outX < 320) {
                ASSERT_GE(D(outX, y), D(x, y)) << x << "," << y;
            }
            if (outY >= 0 && outY < 200) {
                ASSERT_GE(D(x, outY), D(x, y)) << x << "," << y;
            }
        }
    }
    for (const auto& [x, y] :
         {std::pair(0, 0), std::pair(319, 0), std::pair(0, 199), std::pair(319, 199)})
        EXPECT_GE(D(x, y), 240) << x << "," << y;
}

TEST(PsfFont, ReadsBothVersionsThroughTheirUnicodeTables) {
    // Two 8 x 2 glyphs: glyph 0 for 'B' and U+00E9, glyph 1 for 'A'; a
    // combining sequence after glyph 1's characters names no character.
    const std::vector<std::uint8_t> glyphs = {0x80, 0x01, 0xFF, 0x00};
    // Version 1 has a header of 4 bytes and here room for 256 glyphs of 2 bytes. The resize fills
    // those after the first two with zeros, so that the table starts where the format expects it.
    std::vector<std::uint8_t> psf1 = {0x36, 0x04, 0x02, 2};
    psf1.insert(psf1.end(), glyphs.begin(), glyphs.end());
    psf1.resize(4 + 256 * 2);
    // The table is a list of little-endian 16-bit values for each glyph: 0xFFFF ends a glyph's
    // list and 0xFFFE starts a sequence. 'C' (0x43) occurs only inside a sequence, so looking it
    // up must give -1.
    for (const std::uint16_t value : {0x42, 0xE9, 0xFFFF, 0x41, 0xFFFE, 0x43, 0x301, 0xFFFF}) {
        psf1.push_back(std::uint8_t(value));
        psf1.push_back(std::uint8_t(value >> 8));
    }
    std::vector<std::uint8_t> psf2 = {0x72, 0xB5, 0x4A, 0x86, 0, 0, 0, 0, 32, 0, 0, 0, 1, 0, 0, 0,
                                      2,    0,    0,    0,    2, 0, 0, 0, 2,  0, 0, 0, 8, 0, 0, 0};
    psf2.insert(psf2.end(), glyphs.begin(), glyphs.end());
    // The same table in version 2, with characters in UTF-8: 0xC3 0xA9 is U+00E9 and 0xCC 0x81 is
    // U+0301. 0xFF and 0xFE can serve as marks because neither occurs in UTF-8.
    for (const std::uint8_t byte : {0x42, 0xC3, 0xA9, 0xFF, 0x41, 0xFE, 0x43, 0xCC, 0x81, 0xFF})
        psf2.push_back(byte);

    for (const auto* bytes : {&psf1, &psf2}) {
        const auto font = PsfFont::Parse(*bytes);
        ASSERT_TRUE(font);
        EXPECT_EQ(font->Width(), 8);
        EXPECT_EQ(font->Height(), 2);
        EXPECT_EQ(font->GlyphFor(U'B'), 0);
        EXPECT_EQ(font->GlyphFor(U'\u00E9'), 0);
        EXPECT_EQ(font->GlyphFor(U'A'), 1);
        EXPECT_EQ(font->GlyphFor(U'C'), -1);
        // The highest bit is the leftmost pixel: row 0 of glyph 0 is 0x80 and sets only x 0, row 1
        // is 0x01 and sets only x 7.
        EXPECT_TRUE(font->PixelSet(0, 0, 0));
        EXPECT_FALSE(font->PixelSet(0, 1, 0));
        EXPECT_TRUE(font->PixelSet(0, 7, 1));
        EXPECT_TRUE(font->PixelSet(1, 3, 0));
        EXPECT_FALSE(font->PixelSet(1, 3, 1));

        // Cut inside the glyphs: no font.
        EXPECT_FALSE(PsfFont::Parse({bytes->begin(), bytes->begin() + (bytes == &psf1 ? 6 : 34)}));
    }
}

TEST(BmpWriter, PadsRowsThatAreNotAMultipleOfFourWide) {
    std::vector<std::uint8_t> pixels(10 * 3);
    // The values run from 1 to 30, so no pixel equals the 0 expected in the padding, and a swapped
    // or shifted row cannot pass unnoticed.
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = std::uint8_t(i + 1);
    MemoryFile file(EncodeBmp8(10, 3, pixels, {}));
    BmpImage picture;
    ASSERT_EQ(picture.Load(file), 0);
    // BMP rows take a multiple of four bytes, and the loader reports that stored width: 10 becomes
    // 12, with two padding pixels at the end of each row.
    ASSERT_EQ(picture.Width(), 12);
    ASSERT_EQ(picture.Height(), 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 12; ++x)
            EXPECT_EQ(picture.pixels[y * 12 + x], x < 10 ? pixels[y * 10 + x] : 0) << x << "," << y;
    }
}

TEST_F(BuiltAssets, ThePackOfTheBuildHoldsTheFiveFilesAsBuilt) {
    // This is the pack in the build folder, not one made by the fixture. The test main sets the
    // variable when the caller has not.
    const std::string packPath = std::string(std::getenv("QUIL_BINARY_DIR")) + "/quil.dat";
    PackArchive pack;
    ASSERT_TRUE(pack.Open(packPath.c_str(), CFile::modeRead | CFile::shareDenyWrite)) << packPath;
    EXPECT_EQ(pack.EntryCount(), 5);
    for (const AssetFile& asset : *s_files) {
        std::string name = asset.path;
        // The assets' paths are written with slashes, while the pack's entries are looked up with
        // backslashes.
        std::replace(name.begin(), name.end(), '/', '\\');
        const int entry = pack.OpenEntry(name.c_str());
        ASSERT_GE(entry, 0) << name;
        // The spare byte makes an entry longer than the asset return a larger count. It is dropped
        // again before the contents are compared.
        std::vector<std::uint8_t> bytes(asset.bytes.size() + 1);
        EXPECT_EQ(pack.ReadEntry(entry, bytes.data(), UINT(bytes.size())), asset.bytes.size())
            << name;
        bytes.pop_back();
        EXPECT_TRUE(bytes == asset.bytes) << name;
        pack.CloseEntry(entry);
    }
}

}  // namespace
