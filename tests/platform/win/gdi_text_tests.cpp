/*
 * Tests fonts, text measurement, monochrome bitmaps and text drawing on memory contexts. A
 * TextContext owns a context with a font, and its metrics and extents supply the numbers that
 * drawn bits are later compared with. Exact glyph shapes depend on the installed fonts, so several
 * checks allow a tolerance or a range. CreateBitmap and GetBitmapBits are tested on their own and
 * also serve as the means to read back what TextOutA drew.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/win/gdi_text.h"

namespace {

// The sign of the height chooses its meaning: positive for the whole character cell, negative for
// the em. A width of 0 leaves the face its natural width. The remaining fields stay zero.
LOGFONT Serif(int height, int width) {
    LOGFONT logFont = {};
    logFont.lfHeight = height;
    logFont.lfWidth = width;
    logFont.lfQuality = PROOF_QUALITY;
    std::strcpy(logFont.lfFaceName, "Times New Roman");
    return logFont;
}

// A memory context with a font selected; both go when it does.
class TextContext {
public:
    // The font is created in the initialiser list, so it exists before the body selects it.
    explicit TextContext(const LOGFONT& logFont)
        : m_dc(CreateCompatibleDC(nullptr)), m_font(CreateFontIndirectA(&logFont)) {
        SelectObject(m_dc, m_font);
    }
    // The context goes first, so the font is no longer in use when it is deleted.
    ~TextContext() {
        DeleteDC(m_dc);
        DeleteObject(m_font);
    }
    // A copy would delete the same two handles a second time.
    TextContext(const TextContext&) = delete;
    TextContext& operator=(const TextContext&) = delete;

    // A failed call is recorded as a test failure and the zeroed metrics are returned, so the
    // caller carries on.
    TEXTMETRIC Metrics() const {
        TEXTMETRIC metrics = {};
        EXPECT_TRUE(GetTextMetricsA(m_dc, &metrics));
        return metrics;
    }
    SIZE Extent(const std::string& text) const {
        SIZE size = {};
        EXPECT_TRUE(GetTextExtentPointA(m_dc, text.c_str(), int(text.size()), &size));
        return size;
    }
    HDC Dc() const { return m_dc; }

private:
    HDC m_dc;
    HFONT m_font;
};

// The leftmost pixel is the top bit of its byte: x 10 is found in byte 1 under the mask 0x20.
bool Bit(const std::vector<std::uint8_t>& bits, int stride, int x, int y) {
    return (bits[std::size_t(y) * stride + x / 8] & (0x80 >> (x % 8))) != 0;
}

}  // namespace

TEST(GdiTextTest, PositiveHeightIsTheCharacterCell) {
    for (const int height : {12, 20, 45, 90, 133}) {
        SCOPED_TRACE("height " + std::to_string(height));
        // The unnamed context lives until the end of this statement, and the metrics are a copy
        // that outlasts it.
        const TEXTMETRIC metrics = TextContext(Serif(height, 0)).Metrics();
        // Whole-pixel em sizes reach most cell heights exactly, never more.
        EXPECT_LE(metrics.tmHeight, height);
        EXPECT_GE(metrics.tmHeight, height - 1);
        EXPECT_EQ(metrics.tmHeight, metrics.tmAscent + metrics.tmDescent);
        EXPECT_GT(metrics.tmInternalLeading, 0);
        EXPECT_GE(metrics.tmExternalLeading, 0);
    }
    EXPECT_EQ(TextContext(Serif(90, 42)).Metrics().tmHeight, 90);
}

TEST(GdiTextTest, NegativeHeightIsTheEmHeight) {
    const TEXTMETRIC metrics = TextContext(Serif(-81, 0)).Metrics();
    // Internal leading is the part of the cell beyond the em, so taking it off the cell height
    // must give back the 81 that was asked for.
    EXPECT_EQ(metrics.tmHeight - metrics.tmInternalLeading, 81);
}

TEST(GdiTextTest, WidthIsTheAverageCharacterWidth) {
    const int naturalWidth = TextContext(Serif(90, 0)).Metrics().tmAveCharWidth;
    // The serif face's letters average about 0.4 em.
    EXPECT_NEAR(naturalWidth, 33, 2);
    int previousExtent = 0;
    // The widths rise from row to row, so each extent has to exceed the one before. The height
    // must stay at 90, as the width stretches the glyphs in one direction only.
    for (const int width : {20, 33, 42, 60}) {
        SCOPED_TRACE("width " + std::to_string(width));
        const TextContext context(Serif(90, width));
        EXPECT_NEAR(context.Metrics().tmAveCharWidth, width, 1);
        EXPECT_EQ(context.Metrics().tmHeight, 90);
        const SIZE extent = context.Extent("Quil");
        EXPECT_GT(extent.cx, previousExtent);
        EXPECT_EQ(extent.cy, 90);
        previousExtent = extent.cx;
    }
}

TEST(GdiTextTest, TextWithoutAFontFails) {
    // A new memory context has no font selected, and both measuring and drawing need one.
    HDC dc = CreateCompatibleDC(nullptr);
    TEXTMETRIC metrics = {};
    SIZE size = {};
    EXPECT_FALSE(GetTextMetricsA(dc, &metrics));
    EXPECT_FALSE(GetTextExtentPointA(dc, "a", 1, &size));
    EXPECT_FALSE(TextOutA(dc, 0, 0, "a", 1));
    DeleteDC(dc);
}

TEST(GdiTextTest, MonochromeBitmapsHoldRowsOfWholeWords) {
    struct Case {
        int width, height;
        LONG bytes;
    };
    // Rows are rounded up to two bytes here, not four as in a DIB: 17 pixels take 4 bytes a row,
    // so two rows take 8. A width of 0 still gives a bitmap, one with no bytes.
    const Case cases[] = {{1, 1, 2}, {16, 3, 6}, {17, 2, 8}, {112, 78, 14 * 78}, {0, 5, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        std::vector<std::uint8_t> initial(std::size_t(c.bytes));
        // Neighbouring bytes differ, so a shifted or repeated copy would not compare equal.
        for (std::size_t i = 0; i < initial.size(); ++i) initial[i] = std::uint8_t(i * 37 + 1);
        HBITMAP bitmap = CreateBitmap(c.width, c.height, 1, 1, initial.data());
        ASSERT_NE(bitmap, nullptr);
        // The buffer is four bytes longer than the bitmap and the full length is requested. The
        // call must return only what the bitmap holds and leave the rest at 0xCC.
        std::vector<std::uint8_t> bits(initial.size() + 4, 0xCC);
        EXPECT_EQ(GetBitmapBits(bitmap, LONG(bits.size()), bits.data()), c.bytes);
        EXPECT_TRUE(std::equal(initial.begin(), initial.end(), bits.begin()));
        EXPECT_EQ(bits[initial.size()], 0xCC);  // nothing beyond the rows
        DeleteObject(bitmap);
    }
    // Without initial data the bits are zero. Two rows of 20 pixels hold 8 bytes, of which only 3
    // are requested, so the fourth byte of the buffer must stay as it was.
    HBITMAP blank = CreateBitmap(20, 2, 1, 1, nullptr);
    std::uint8_t bits[8];
    std::memset(bits, 0xCC, sizeof bits);
    EXPECT_EQ(GetBitmapBits(blank, 3, bits), 3);
    EXPECT_EQ(bits[0] | bits[1] | bits[2], 0);
    EXPECT_EQ(bits[3], 0xCC);
    DeleteObject(blank);
    // Eight bits per pixel are refused: the depth has to be one.
    EXPECT_EQ(CreateBitmap(8, 8, 1, 8, nullptr), nullptr);
}

TEST(GdiTextTest, TextOutFillsItsCellsAndSetsTheGlyphBits) {
    const TextContext context(Serif(20, 0));
    const TEXTMETRIC metrics = context.Metrics();
    const int cx = context.Extent("lI").cx;
    // 64 pixels of one bit make 8 bytes, already a whole number of words.
    const int W = 64, H = 40, stride = 8;
    HBITMAP bitmap = CreateBitmap(W, H, 1, 1, nullptr);
    HGDIOBJ previous = SelectObject(context.Dc(), bitmap);
    // White cells with black glyphs show both the background fill and the text.
    SetBkColor(context.Dc(), RGB(255, 255, 255));
    // Each setter returns the colour it replaces. Black is the context's initial text colour, and
    // the white returned below was set just before.
    EXPECT_EQ(SetTextColor(context.Dc(), RGB(0, 0, 0)), RGB(0, 0, 0));
    EXPECT_EQ(SetBkColor(context.Dc(), RGB(255, 255, 255)), RGB(255, 255, 255));
    const int x = 8, y = 5;
    EXPECT_TRUE(TextOutA(context.Dc(), x, y, "lI", 2));
    std::vector<std::uint8_t> bits(std::size_t(stride) * H);
    GetBitmapBits(bitmap, LONG(bits.size()), bits.data());

    int glyphBits = 0;
    for (int row = 0; row < H; ++row) {
        for (int column = 0; column < W; ++column) {
            const bool inCell =
                column >= x && column < x + cx && row >= y && row < y + metrics.tmHeight;
            // The bitmap began as zeros, so a set bit outside the cell would mean the fill went
            // too far. Inside it the background is ones, and a clear bit belongs to a glyph.
            if (!inCell) {
                ASSERT_FALSE(Bit(bits, stride, column, row)) << column << "," << row;
            } else if (!Bit(bits, stride, column, row)) {
                ++glyphBits;
            }
        }
    }
    // Two upright strokes of a 20-pixel face, no more than the cell.
    EXPECT_GT(glyphBits, 2 * 10);
    // Solid black cells would also pass the lower bound. Staying under half the cell area shows
    // that the background was filled as well.
    EXPECT_LT(glyphBits, cx * metrics.tmHeight / 2);
    // The bitmap has to leave the context before it is deleted, since the context lives until the
    // end of the test.
    SelectObject(context.Dc(), previous);
    DeleteObject(bitmap);
}

TEST(GdiTextTest, TextOutDrawsOnlyIntoMonochromeMemoryBitmaps) {
    const TextContext context(Serif(20, 0));
    EXPECT_FALSE(TextOutA(nullptr, 0, 0, "a", 1));
    // A fresh memory context holds its 1 x 1 monochrome bitmap.
    EXPECT_TRUE(TextOutA(context.Dc(), 0, 0, "a", 1));
}
