/*
 * Draws numbers and text with synthetic fonts into a small frame and compares every byte with a
 * picture that Expect paints independently from the same GlyphPixel formula. The second fixture
 * runs LoadFonts on files written to a temporary directory and records the message boxes it
 * raises. Both fixtures work on the global Font8 and Font16, so each must clear them when a test
 * ends.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gfx/fonts.h"
#include "platform/win/message_box.h"
#include "tests/support/image_files.h"

namespace {

constexpr int kPitch = 320;
constexpr int kHeight = 200;
constexpr std::uint8_t kBackground = 0xEE;

// Opaque pixel of cell c at (i, j) of a font, or -1 where the cell is transparent.
int GlyphPixel(int c, int i, int j) {
    if ((i + j) % 2 == 1) return -1;
    return (i + j) % 4 == 0 ? 7 : c % 200 + 20;
}

// Clear comes first because it resets the cell size. Transparent pixels get value 0 and mask 0xFF,
// the form BuildMask leaves behind.
void MakeFont(MaskedImage& font, int size, int count) {
    font.Clear();
    font.cellWidth = size;
    font.cellHeight = size;
    font.cellCount = std::int16_t(count);
    const std::size_t bytes = std::size_t(size) * size * count;
    font.pixels = std::make_unique<std::uint8_t[]>(bytes);
    font.mask = std::make_unique<std::uint8_t[]>(bytes);
    for (int c = 0; c < count; ++c)
        for (int j = 0; j < size; ++j)
            for (int i = 0; i < size; ++i) {
                // Cells are stored one after another and each row by row: pixel (2, 1) of cell 3
                // in an 8 x 8 font is at 3 * 64 + 8 + 2 = 202.
                const std::size_t at = std::size_t(c) * size * size + j * size + i;
                const int value = GlyphPixel(c, i, j);
                font.pixels[at] = std::uint8_t(value < 0 ? 0 : value);
                font.mask[at] = value < 0 ? 0xFF : 0x00;
            }
}

class FontDrawingTest : public ::testing::Test {
protected:
    // Tests with several cases call this again for each one, so memory and expected both return to
    // plain background before the next drawing.
    void SetUp() override {
        MakeFont(Font8, 8, 128);
        MakeFont(Font16, 16, 128);
        memory.assign(kPitch * kHeight, kBackground);
        expected = memory;
    }
    void TearDown() override {
        Font8.Clear();
        Font16.Clear();
    }

    // The frame points into memory and does not own it, so it must be taken after SetUp has sized
    // the vector.
    FrameBuffer Frame() { return {kHeight, kPitch, memory.data(), -1, -1, -1}; }

    // What drawing cell c of a size x size font at (x, y) shows, pixel by pixel.
    void Expect(int size, int x, int y, int c, bool masked, int fromColour = -1,
                int toColour = -1) {
        for (int j = 0; j < size; ++j)
            for (int i = 0; i < size; ++i) {
                // Pixels beyond the frame are skipped one by one, so a glyph that is partly
                // outside keeps its visible part.
                if (x + i < 0 || x + i >= kPitch || y + j < 0 || y + j >= kHeight) continue;
                int value = GlyphPixel(c, i, j);
                // With the default fromColour of -1 this matches the transparent pixels, but
                // toColour is then -1 as well, so nothing changes.
                if (value == fromColour) value = toColour;
                if (value < 0 && masked) continue;
                expected[(y + j) * kPitch + x + i] = std::uint8_t(value < 0 ? 0 : value);
            }
    }

    std::vector<std::uint8_t> memory, expected;
};

TEST_F(FontDrawingTest, DrawNumberMasked) {
    FrameBuffer frame = Frame();
    DrawNumber(frame, 0, 192, 7, 1);
    Expect(8, 0, 192, '7', true);
    EXPECT_EQ(memory, expected);
}

TEST_F(FontDrawingTest, DrawNumberOpaqueBlanksOneMorePosition) {
    FrameBuffer frame = Frame();
    DrawNumber(frame, 0, 192, 7, 0);
    Expect(8, 0, 192, '7', false);
    // The position after the number gets the font's cell for a space. In this font that cell has a
    // pattern, so merely clearing the area would not match.
    Expect(8, 8, 192, ' ', false);
    EXPECT_EQ(memory, expected);
}

TEST_F(FontDrawingTest, DrawNumberNegativeAndZero) {
    FrameBuffer frame = Frame();
    DrawNumber(frame, 100, 20, -12, 1);
    DrawNumber(frame, 100, 40, 0, 1);
    Expect(8, 100, 20, '-', true);
    Expect(8, 108, 20, '1', true);
    Expect(8, 116, 20, '2', true);
    Expect(8, 100, 40, '0', true);
    EXPECT_EQ(memory, expected);
}

TEST_F(FontDrawingTest, DrawText16Alignments) {
    struct Case {
        int align, start;
    };
    // "F2" is 32 pixels wide: centred on 160 it starts at 144, right-aligned at 128. The values 1
    // and 7 must start at x just as kAlignLeft does.
    const Case cases[] = {
        {kAlignCentre, 144}, {kAlignRight, 128}, {kAlignLeft, 160}, {1, 160}, {7, 160}};
    for (const Case& c : cases) {
        SetUp();
        FrameBuffer frame = Frame();
        DrawText16(frame, 160, 50, "F2", c.align);
        Expect(16, c.start, 50, 'F', true);
        Expect(16, c.start + 16, 50, '2', true);
        EXPECT_EQ(memory, expected) << "align " << c.align;
    }
}

TEST_F(FontDrawingTest, DrawText8AlignmentsAndRecolouring) {
    struct Case {
        int align, start;
    };
    // Three cells of 8 make 24 pixels, so the start is 160 - 12 = 148 when centred and 160 - 24 =
    // 136 when right-aligned.
    const Case cases[] = {{kAlignCentre, 148}, {kAlignRight, 136}, {kAlignLeft, 160}};
    for (const Case& c : cases) {
        SetUp();
        FrameBuffer frame = Frame();
        DrawText8(frame, 160, 50, "ESC", c.align, 7, 44);
        Expect(8, c.start, 50, 'E', true, 7, 44);
        Expect(8, c.start + 8, 50, 'S', true, 7, 44);
        Expect(8, c.start + 16, 50, 'C', true, 7, 44);
        EXPECT_EQ(memory, expected) << "align " << c.align;
    }
    // The font itself keeps its colours.
    EXPECT_EQ(Font8.pixels['E' * 64], 7);
}

TEST_F(FontDrawingTest, TextLeftOfTheFrameIsClippedAway) {
    FrameBuffer frame = Frame();
    // Right-aligned at 0, the text starts at -24 here and at -48 in the larger font, so its last
    // column is -1 and nothing may reach the frame.
    DrawText8(frame, 0, 10, "ESC", kAlignRight, 7, 44);
    DrawText16(frame, 0, 10, "ESC", kAlignRight);
    EXPECT_EQ(memory, expected);
}

TEST_F(FontDrawingTest, EmptyTextDrawsNothing) {
    FrameBuffer frame = Frame();
    DrawText8(frame, 10, 10, "", kAlignCentre, 7, 44);
    DrawText16(frame, 10, 10, "", kAlignRight);
    EXPECT_EQ(memory, expected);
}

// Codes the font has no cell for draw nothing and read nothing beyond the font.
TEST_F(FontDrawingTest, CodesOutsideTheFontDrawNothing) {
    // With 64 cells 'a', code 97, has no cell while '!', code 33, does. Font8 keeps its 128 cells,
    // so 0x80 is the first code beyond it.
    MakeFont(Font16, 16, 64);
    FrameBuffer frame = Frame();
    DrawText8(frame, 0, 0, "\x80\xC8\xFF", kAlignLeft, 7, 44);
    DrawText16(frame, 0, 30, "a\xFF", kAlignLeft);
    DrawText16(frame, 0, 60, "!", kAlignLeft);
    Expect(16, 0, 60, '!', true);
    EXPECT_EQ(memory, expected);
}

TEST_F(FontDrawingTest, BottomUpFrameWithFlippedFontShowsTheSameText) {
    FrameBuffer frame = Frame();
    DrawText16(frame, 20, 30, "Q", kAlignLeft);
    const std::vector<std::uint8_t> topDown = memory;

    std::vector<std::uint8_t> bottomUp(kPitch * kHeight, kBackground);
    FrameBuffer flippedFrame{kHeight, kPitch, bottomUp.data(), 1, 1, -1};
    // The font has to be flipped along with the frame. In a 16-row cell, reversing the rows swaps
    // the opaque and transparent pixels of the pattern, so an upside-down glyph cannot match.
    Font16.SetFlipped(1);
    DrawText16(flippedFrame, 20, 30, "Q", kAlignLeft);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kPitch; ++x)
            ASSERT_EQ(*PixelAddress(flippedFrame, x, y), topDown[y * kPitch + x]) << x << "," << y;
}

// Loading runs in a directory of its own whose parent holds no data either.
class LoadFontsTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous = std::filesystem::current_path();
        // Process id and test name together keep tests that run at the same time out of each
        // other's directories.
        root = std::filesystem::temp_directory_path() /
               ("quil-fonts-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root / "run" / "DAT");
        std::filesystem::current_path(root / "run");
        SetMessageBoxAnswerer([this](const std::string& text, UINT) {
            messages.push_back(text);
            return IDOK;
        });
    }
    void TearDown() override {
        // The answerer captures this fixture, so it is replaced before the fixture is destroyed.
        SetMessageBoxAnswerer({});
        // The process leaves the directory before it is removed; otherwise the next test would
        // have no valid current path to remember.
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(root);
        Font8.Clear();
        // Clear leaves cellCount as it was, so it is reset by hand to keep one test's count out of
        // the next.
        Font8.cellCount = 0;
        Font16.Clear();
        Font16.cellCount = 0;
    }

    static void Write(const char* name, const std::vector<std::uint8_t>& bytes) {
        std::ofstream(name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    // 128 x 16 pixels cut into 8 x 8 cells give 16 * 2 = 32 cells. The first pixel is the key 245,
    // which must end up masked.
    static void WriteFont8() {
        std::vector<std::uint8_t> picture(128 * 16, 7);
        picture[0] = 245;
        Write("DAT/FONT8.BMP", image_files::MakeBmp(128, 16, picture));
    }
    static void WriteFont16() {
        std::vector<std::uint8_t> glyphs(3 * 16 * 16, 50);
        glyphs[1] = 245;
        Write("DAT/FONT16.FNT", image_files::MakeBfnt(16, 16, 0, 2, glyphs));
    }
    // Reads Linux's list of open descriptors. The iterator's own descriptor is counted in every
    // call, so it cancels out when two results are compared.
    static int OpenFiles() {
        return int(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                 std::filesystem::directory_iterator{}));
    }

    std::filesystem::path previous, root;
    std::vector<std::string> messages;
};

TEST_F(LoadFontsTest, LoadsBothFontsMaskedOnTheKeyColour) {
    WriteFont8();
    WriteFont16();
    EXPECT_EQ(LoadFonts(), 0);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(Font8.cellCount, 32);
    EXPECT_EQ(Font8.Width(), 8);
    EXPECT_EQ(Font8.mask[0], 0xFF);
    EXPECT_EQ(Font8.mask[1], 0x00);
    EXPECT_EQ(Font16.cellCount, 3);
    EXPECT_EQ(Font16.Width(), 16);
    EXPECT_EQ(Font16.Height(), 16);
    EXPECT_EQ(Font16.pixels[1], 0);
    EXPECT_EQ(Font16.mask[1], 0xFF);
    EXPECT_EQ(Font16.pixels[2], 50);
}

TEST_F(LoadFontsTest, LeavesNoFileOpen) {
    WriteFont8();
    WriteFont16();
    const int before = OpenFiles();
    ASSERT_EQ(LoadFonts(), 0);
    EXPECT_EQ(OpenFiles(), before);
}

TEST_F(LoadFontsTest, MissingFont16ReportsItAfterFont8Loaded) {
    WriteFont8();
    EXPECT_EQ(LoadFonts(), -1);
    EXPECT_EQ(messages, std::vector<std::string>{"DAT\\FONT16.FNT\nload error."});
    // Font8 is loaded first and stays usable when the second file fails; only the return value and
    // the one message tell of the failure.
    EXPECT_EQ(Font8.cellCount, 32);
    EXPECT_NE(Font8.pixels, nullptr);
    EXPECT_EQ(Font16.pixels, nullptr);
}

TEST_F(LoadFontsTest, DamagedFont8ReportsItAndLoadsNothing) {
    std::vector<std::uint8_t> bytes =
        image_files::MakeBmp(128, 16, std::vector<std::uint8_t>(128 * 16, 7));
    image_files::PutLe16(bytes, image_files::kBmpBitCount, 4);
    Write("DAT/FONT8.BMP", bytes);
    // This file is well formed, so Font16 staying empty shows that loading stops at the first
    // failure.
    WriteFont16();
    EXPECT_EQ(LoadFonts(), -1);
    EXPECT_EQ(messages, std::vector<std::string>{"DAT\\FONT8.BMP\nload error."});
    EXPECT_EQ(Font8.pixels, nullptr);
    EXPECT_EQ(Font16.pixels, nullptr);
}

}  // namespace
