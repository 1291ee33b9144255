/*
 * Feeds BmpImage bitmaps built in memory and compares the return code, the size and the pixel
 * bytes with values worked out by hand. MakeBmp gives a well-formed 8-bit file, a test may then
 * overwrite header fields or cut the bytes, and MemoryFile hands the result to Load. SetFlipped
 * and CutCells are called only after a Load that returned 0, since they work on the pixels it
 * left. Damaged files fall into two groups: those Load refuses with a code and no pixels, and
 * those it accepts with the part it could not read left zero.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "gfx/bmp_image.h"
#include "gfx/image.h"
#include "tests/support/image_files.h"
#include "tests/support/memory_file.h"

using namespace image_files;

namespace {

// Counts up from first and wraps after 255 to 0. Within a run of 256 bytes no value repeats, so a
// row that lands in the wrong place shows up in the comparison.
std::vector<std::uint8_t> Ramp(std::size_t n, std::uint8_t first = 1) {
    std::vector<std::uint8_t> v(n);
    std::iota(v.begin(), v.end(), first);
    return v;
}

// Takes Width() as the stride, so the pad bytes are part of the result: a picture 10 wide gives 12
// bytes. The row must lie in 0 to Height() - 1 and pixels must not be null.
std::vector<std::uint8_t> Row(const BmpImage& image, int row) {
    const std::uint8_t* p = image.pixels.get() + std::size_t(row) * image.Width();
    return {p, p + image.Width()};
}

TEST(BmpImageTest, RowsArePaddedToFourAndStoredTopRowFirst) {
    const std::vector<std::uint8_t> picture = Ramp(10 * 3);
    MemoryFile file(MakeBmp(10, 3, picture));
    BmpImage image;
    ASSERT_EQ(image.Load(file), 0);
    EXPECT_EQ(image.Width(), 12);
    EXPECT_EQ(image.Height(), 3);
    EXPECT_EQ(image.flipped, 0);
    for (int row = 0; row < 3; ++row) {
        std::vector<std::uint8_t> expected(picture.begin() + row * 10,
                                           picture.begin() + row * 10 + 10);
        // Width 10 rounds up to 12, and the two extra bytes are expected to be 0.
        expected.insert(expected.end(), {0, 0});
        EXPECT_EQ(Row(image, row), expected) << "row " << row;
    }
}

TEST(BmpImageTest, StaticColoursLeavePaletteAndPixelsAlone) {
    const std::vector<std::uint8_t> picture = {0, 7, 250, 255};
    MemoryFile file(MakeBmp(4, 1, picture, StaticColours()));
    std::uint8_t palette[768];
    BmpImage image;
    // Load writes the colour table through this pointer, so it has to be set before the call and
    // lead to 768 bytes, 256 entries of 3.
    image.palette = palette;
    ASSERT_EQ(image.Load(file), 0);
    const Colours colours = StaticColours();
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(std::vector<std::uint8_t>(palette + 3 * i, palette + 3 * i + 3),
                  std::vector<std::uint8_t>(colours[i].begin(), colours[i].end()))
            << "entry " << i;
    EXPECT_EQ(Row(image, 0), picture);
}

TEST(BmpImageTest, OtherColoursAreRotatedByTenEntriesAndPixelsRaised) {
    MemoryFile file(MakeBmp(4, 1, {0, 7, 235, 250}, PlainColours()));
    std::uint8_t palette[768];
    BmpImage image;
    image.palette = palette;
    ASSERT_EQ(image.Load(file), 0);
    const Colours colours = PlainColours();
    for (int i = 0; i < 256; ++i) {
        // Adding 246 is subtracting 10 modulo 256: entry 10 comes from the file's entry 0, and
        // entry 0 from entry 246.
        const auto& from = colours[(i + 246) % 256];
        EXPECT_EQ(std::vector<std::uint8_t>(palette + 3 * i, palette + 3 * i + 3),
                  std::vector<std::uint8_t>(from.begin(), from.end()))
            << "entry " << i;
    }
    // Pixels rise by the same 10 as the entries, so each still selects its own colour. The sum
    // wraps in 8 bits: 250 + 10 = 260 gives 4.
    EXPECT_EQ(Row(image, 0), (std::vector<std::uint8_t>{10, 17, 245, 4}));
}

// Uses the same file as the rotation test. With palette left null there is no table to rotate, so
// the pixels must keep the values they have in the file.
TEST(BmpImageTest, WithoutPaletteNothingIsShifted) {
    MemoryFile file(MakeBmp(4, 1, {0, 7, 235, 250}, PlainColours()));
    BmpImage image;
    ASSERT_EQ(image.Load(file), 0);
    EXPECT_EQ(Row(image, 0), (std::vector<std::uint8_t>{0, 7, 235, 250}));
}

TEST(BmpImageTest, PictureMayBeginInsideTheFile) {
    std::vector<std::uint8_t> bytes(37, 0xEE);
    const std::vector<std::uint8_t> bmp = MakeBmp(4, 2, Ramp(8));
    bytes.insert(bytes.end(), bmp.begin(), bmp.end());
    MemoryFile file(bytes);
    // Load has to start at the current position, not at byte 0. The pixel offset in the header
    // counts from the start of the bitmap, so these 37 bytes come on top of it.
    file.Seek(37, CFile::begin);
    BmpImage image;
    ASSERT_EQ(image.Load(file), 0);
    EXPECT_EQ(Row(image, 0), (std::vector<std::uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(Row(image, 1), (std::vector<std::uint8_t>{5, 6, 7, 8}));
}

TEST(BmpImageTest, PixelOffsetPastTheColourTableIsHonoured) {
    std::vector<std::uint8_t> bytes = MakeBmp(4, 1, {1, 2, 3, 4});
    // The six 9s open a gap between the colour table and the pixels; a reader that simply went on
    // after the table would return them as the picture.
    bytes.insert(bytes.begin() + kBmpHeadersSize, {9, 9, 9, 9, 9, 9});
    // Both fields must follow the insertion. The old size, kBmpHeadersSize + 4, would end before
    // the new pixel offset and leave no pixels to load.
    PutLe32(bytes, kBmpPixelOffset, kBmpHeadersSize + 6);
    PutLe32(bytes, kBmpFileSize, std::uint32_t(bytes.size()));
    MemoryFile file(bytes);
    BmpImage image;
    ASSERT_EQ(image.Load(file), 0);
    EXPECT_EQ(Row(image, 0), (std::vector<std::uint8_t>{1, 2, 3, 4}));
}

// A size field that covers only the bottom two of four rows (the file's first
// two) loads those and leaves the others 0.
TEST(BmpImageTest, ShortPixelBlockLoadsTheRowsItCovers) {
    std::vector<std::uint8_t> bytes = MakeBmp(4, 4, Ramp(16));
    // Nine pixel bytes remain: the file rows 13..16 and 9..12, then the single byte 5. A row
    // covered in part is loaded in part, hence {5, 0, 0, 0} in row 1.
    PutLe32(bytes, kBmpFileSize, kBmpHeadersSize + 2 * 4 + 1);
    MemoryFile file(bytes);
    BmpImage image;
    ASSERT_EQ(image.Load(file), 0);
    EXPECT_EQ(Row(image, 0), (std::vector<std::uint8_t>{0, 0, 0, 0}));
    EXPECT_EQ(Row(image, 1), (std::vector<std::uint8_t>{5, 0, 0, 0}));
    EXPECT_EQ(Row(image, 2), (std::vector<std::uint8_t>{9, 10, 11, 12}));
    EXPECT_EQ(Row(image, 3), (std::vector<std::uint8_t>{13, 14, 15, 16}));
}

TEST(BmpImageTest, FileThatDeliversNothingIsNotABitmap) {
    MemoryFile file({});
    BmpImage image;
    // An empty file gets the same code as one that does not start with BM, whereas a file that
    // ends after 10 bytes gets 260 in the cases below.
    EXPECT_EQ(image.Load(file), 259);
    EXPECT_EQ(image.pixels, nullptr);
}

// The damage function edits the bytes of a well-formed file in place and may shorten them; code is
// the value Load must then return.
struct DamagedCase {
    const char* what;
    std::function<void(std::vector<std::uint8_t>&)> damage;
    int code;
};

// googletest wants only letters, digits and underscores in these names, so "not BM" becomes
// not_BM. Names must also differ within the suite, so two cases may not differ in punctuation
// alone.
std::string CaseName(const char* what) {
    std::string name = what;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
}

class RefusedBmpTest : public ::testing::TestWithParam<DamagedCase> {};

// Pictures that cannot be read safely (or are not 8-bit BMP at all) are
// refused before any pixel memory is allocated.
TEST_P(RefusedBmpTest, IsRefusedWithoutPixels) {
    const DamagedCase& c = GetParam();
    std::vector<std::uint8_t> bytes = MakeBmp(10, 6, Ramp(60));
    c.damage(bytes);
    MemoryFile file(bytes);
    BmpImage image;
    EXPECT_EQ(image.Load(file), c.code) << c.what;
    EXPECT_EQ(image.pixels, nullptr) << c.what;
}

// A bad signature gives 259, a cut file header or 24 bits per pixel gives 260, a negative height
// 262, and a size out of range 264. Negative width has no code of its own and shares 264.
const DamagedCase kRefusedCases[] = {
    {"not BM", [](auto& b) { b[1] = 'A'; }, 259},
    {"24 bits per pixel", [](auto& b) { PutLe16(b, kBmpBitCount, 24); }, 260},
    {"24 bits cut inside the info header",
     [](auto& b) {
         // The field is written before the cut, while it still lies inside the vector. After
         // resize(20) the write would land past the end.
         PutLe16(b, kBmpBitCount, 24);
         b.resize(20);
     },
     260},
    {"ends inside the file header", [](auto& b) { b.resize(10); }, 260},
    {"negative height", [](auto& b) { PutLe32(b, kBmpHeight, std::uint32_t(-6)); }, 262},
    {"negative width", [](auto& b) { PutLe32(b, kBmpWidth, std::uint32_t(-10)); }, 264},
    {"width above 4096", [](auto& b) { PutLe32(b, kBmpWidth, 4097); }, 264},
    {"height above 4096", [](auto& b) { PutLe32(b, kBmpHeight, 4097); }, 264},
    {"huge width", [](auto& b) { PutLe32(b, kBmpWidth, 0x7FFFFFF0); }, 264},
    {"huge height", [](auto& b) { PutLe32(b, kBmpHeight, 0x7FFFFFF0); }, 264},
};

INSTANTIATE_TEST_SUITE_P(Files, RefusedBmpTest, ::testing::ValuesIn(kRefusedCases),
                         [](const auto& test) { return CaseName(test.param.what); });

// Sloppy headers and short files load what the file holds; the rest is 0.
TEST(BmpImageTest, DamagedPicturesLoadWhatTheFileHolds) {
    // The damage works as in DamagedCase, but here Load must return 0, and the last three fields
    // describe the picture that results.
    struct Case {
        const char* what;
        std::function<void(std::vector<std::uint8_t>&)> damage;
        int height;
        int zeroRows;  // top rows left 0
        int shift;     // row j below them is the picture's row j - shift
    };
    // The file stores the bottom row first, so bytes lost at its end are lost at the top of the
    // picture: 12 bytes less give zeroRows 1. With height 7 the six stored rows fill rows 1 to 6,
    // so row 1 holds picture row 0 and shift is 1.
    const Case cases[] = {
        {"size field 2 beyond the file",
         [](auto& b) { PutLe32(b, kBmpFileSize, std::uint32_t(b.size() + 2)); }, 6, 0, 0},
        {"size field huge", [](auto& b) { PutLe32(b, kBmpFileSize, 0xFFFFFFFF); }, 6, 0, 0},
        {"size field below the pixel offset",
         [](auto& b) { PutLe32(b, kBmpFileSize, kBmpHeadersSize - 1); }, 6, 6, 0},
        {"size field one row short",
         [](auto& b) { PutLe32(b, kBmpFileSize, std::uint32_t(b.size() - 12)); }, 6, 1, 0},
        {"pixel offset beyond the file", [](auto& b) { PutLe32(b, kBmpPixelOffset, 0x80000000); },
         6, 6, 0},
        {"file cut before the top row", [](auto& b) { b.resize(b.size() - 12); }, 6, 1, 0},
        {"file cut after the colour table", [](auto& b) { b.resize(kBmpHeadersSize); }, 6, 6, 0},
        {"file cut inside the colour table", [](auto& b) { b.resize(600); }, 6, 6, 0},
        {"file cut inside the info header after the bit count", [](auto& b) { b.resize(30); }, 6, 6,
         0},
        {"one row more than the file holds", [](auto& b) { PutLe32(b, kBmpHeight, 7); }, 7, 1, 1},
        {"run-length compressed, read as rows", [](auto& b) { PutLe32(b, kBmpCompression, 1); }, 6,
         0, 0},
        {"height 0", [](auto& b) { PutLe32(b, kBmpHeight, 0); }, 0, 0, 0},
    };
    const std::vector<std::uint8_t> picture = Ramp(60);
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes = MakeBmp(10, 6, picture);
        c.damage(bytes);
        MemoryFile file(bytes);
        BmpImage image;
        ASSERT_EQ(image.Load(file), 0) << c.what;
        EXPECT_EQ(image.Width(), 12) << c.what;
        ASSERT_EQ(image.Height(), c.height) << c.what;
        // This holds for height 0 too: after a successful Load pixels must not be null even when
        // there are no rows.
        ASSERT_NE(image.pixels, nullptr) << c.what;
        for (int j = 0; j < c.height; ++j) {
            // Ten pixels and two pad bytes a row.
            std::vector<std::uint8_t> expected(12, 0);
            // A case's shift may not exceed its zeroRows, or the copy would start before the
            // picture.
            if (j >= c.zeroRows)
                std::copy_n(picture.begin() + (j - c.shift) * 10, 10, expected.begin());
            EXPECT_EQ(Row(image, j), expected) << c.what << ": row " << j;
        }
    }
}

// The largest picture allowed is refused by nothing but the file's length:
// its header alone gives 16 MiB of zero pixels.
TEST(BmpImageTest, ALargestPictureHeaderAloneLoadsAsZeros) {
    std::vector<std::uint8_t> bytes = MakeBmp(4, 1, Ramp(4));
    PutLe32(bytes, kBmpWidth, 4096);
    PutLe32(bytes, kBmpHeight, 4096);
    MemoryFile file(bytes);
    BmpImage image;
    ASSERT_EQ(image.Load(file), 0);
    // The four pixel bytes still in the file belong at the left of the bottom row, so the first
    // and the last pixel of the image both lie outside them.
    EXPECT_EQ(image.pixels[0], 0);
    EXPECT_EQ(image.pixels[4096 * 4096 - 1], 0);
}

TEST(BmpImageTest, CutCellsTakesCellsRowByRow) {
    // Every pixel of the 128 x 64 picture tells where it came from.
    std::vector<std::uint8_t> picture(128 * 64);
    // The values run from 1 to 240, so none is 0 or 245 by accident, and a 0 in a cell can only
    // come from masking.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 128; ++x)
            picture[y * 128 + x] = std::uint8_t((x * 3 + y * 7) % 240 + 1);
    picture[8 * 128 + 9] = 245;  // the key colour, inside cell 17
    MemoryFile file(MakeBmp(128, 64, picture));
    BmpImage image;
    ASSERT_EQ(image.Load(file), 0);
    MaskedImage cells;
    EXPECT_EQ(image.CutCells(cells, 8, 8, 245), 0);
    // 128 / 8 gives 16 columns and 64 / 8 gives 8 rows, hence 128 cells.
    EXPECT_EQ(cells.cellCount, 128);
    EXPECT_EQ(cells.Width(), 8);
    EXPECT_EQ(cells.Height(), 8);
    ASSERT_NE(cells.mask, nullptr);

    // Cells lie one after another, 64 bytes each. Cell 17 is the second cell of the second row, so
    // its top left pixel is picture pixel (8, 8).
    const std::uint8_t* cell17 = cells.pixels.get() + 17 * 64;
    const std::uint8_t* mask17 = cells.mask.get() + 17 * 64;
    for (int k = 0; k < 8; ++k)
        for (int i = 0; i < 8; ++i) {
            const std::uint8_t source = picture[(8 + k) * 128 + 8 + i];
            const bool key = source == 245;
            EXPECT_EQ(cell17[k * 8 + i], key ? 0 : source) << "row " << k << " column " << i;
            EXPECT_EQ(mask17[k * 8 + i], key ? 0xFF : 0x00) << "row " << k << " column " << i;
        }
}

TEST(BmpImageTest, CutCellsIgnoresLeftoverColumnsAndRows) {
    MemoryFile file(MakeBmp(20, 19, Ramp(20 * 19)));
    BmpImage image;
    ASSERT_EQ(image.Load(file), 0);
    MaskedImage cells;
    image.CutCells(cells, 8, 8, 245);
    // Stride 20 gives two columns; 19 rows give two.
    EXPECT_EQ(cells.cellCount, 4);
    // Cell 3 starts at picture pixel (8, 8), index 8 * 20 + 8 = 168. The ramp starts at 1, so 169
    // is expected.
    EXPECT_EQ(cells.pixels[3 * 64], std::uint8_t(1 + 8 * 20 + 8));
}

// The cell count is 16 bits: a picture of 32768 cells gives the first 32767.
TEST(BmpImageTest, CutCellsStopsAtTheLargestCellCount) {
    // 512 x 64 cells of 8 x 8, each filled with its own number.
    constexpr int kWidth = 4096, kHeight = 512;
    std::vector<std::uint8_t> picture(std::size_t(kWidth) * kHeight);
    // The remainder plus 1 stays within 1 to 199, clear of 0 and of the key 245, so masking
    // changes no pixel.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            picture[std::size_t(y) * kWidth + x] = std::uint8_t((y / 8 * 512 + x / 8) % 199 + 1);
    MemoryFile file(MakeBmp(kWidth, kHeight, picture));
    BmpImage image;
    ASSERT_EQ(image.Load(file), 0);
    MaskedImage cells;
    image.CutCells(cells, 8, 8, 245);
    EXPECT_EQ(cells.cellCount, 32767);
    // This is the last byte of the last cell kept: 32766 % 199 is 130, so the value is 131.
    EXPECT_EQ(cells.pixels[32766 * 64 + 63], std::uint8_t(32766 % 199 + 1));
}

TEST(BmpImageTest, SetFlippedReversesTheRows) {
    MemoryFile file(MakeBmp(4, 3, Ramp(12)));
    BmpImage image;
    ASSERT_EQ(image.Load(file), 0);
    // The first and last rows trade places while the middle one stays; setting 0 afterwards must
    // restore the loaded order.
    image.SetFlipped(1);
    EXPECT_EQ(image.flipped, 1);
    EXPECT_EQ(Row(image, 0), (std::vector<std::uint8_t>{9, 10, 11, 12}));
    EXPECT_EQ(Row(image, 2), (std::vector<std::uint8_t>{1, 2, 3, 4}));
    image.SetFlipped(0);
    EXPECT_EQ(Row(image, 0), (std::vector<std::uint8_t>{1, 2, 3, 4}));
}

}  // namespace
