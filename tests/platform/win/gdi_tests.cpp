/*
 * Checks the drawing calls by reading back the pixels they leave, either from a memory bitmap's
 * own bits or from the client image of a small shown window. DIB pictures are built so that each
 * pixel's palette index tells its row and column, and the same index gives the expected colour, so
 * a shifted or flipped picture is noticed. Row order runs through the tests: a positive header
 * height stores the bottom row first, a negative one the top row. Device contexts are paired with
 * their release, and the emulated system setting, which outlasts a single call, is reset after
 * use.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <vector>

#include "platform/win/emulated_system.h"
#include "platform/win/gdi.h"
#include "tools/qt-host-access/qt_host_access.h"

namespace {

// The sign of `height` picks the row order: negative means top-down. Fields not set here stay
// zero.
BITMAPINFO Header(LONG width, LONG height, WORD bits) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = bits;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// Reads one bit of a pixel, with the leftmost pixel in the high bits of a byte. In a bottom-up
// bitmap 5 high, y = 1 is stored row 3; at one bit per pixel, x = 3 is byte 0 shifted right by 4.
bool BitAt(const GdiBitmap& bitmap, int x, int y, int bit) {
    const int row = bitmap.topDown ? y : bitmap.height - 1 - y;
    const long long index = static_cast<long long>(x) * bitmap.bitsPerPixel + bit;
    return (bitmap.bits[row * bitmap.stride + index / 8] >> (7 - index % 8)) & 1;
}

// Since 11 is odd, red alone already differs for all 256 indices, so no two of them share a
// colour.
QRgb ColourOf(int i) { return qRgb(i * 11 % 256, 255 - i, i * 5 % 256); }

// Writes 256 entries, so `BITMAPINFO` must have room for that many. The colour table stores blue
// first and red last.
void FillColours(BITMAPINFO& info) {
    for (int i = 0; i < 256; ++i) {
        const QRgb c = ColourOf(i);
        info.bmiColors[i] = {BYTE(qBlue(c)), BYTE(qGreen(c)), BYTE(qRed(c)), 0};
    }
}

struct Window {
    NativeWindow window;
    // The window is shown and its events are processed before a test draws on it or reads its
    // client image.
    Window() {
        QtWindowOf(&window).resize(40, 30);
        QtWindowOf(&window).show();
        QCoreApplication::processEvents();
    }
    // The alpha byte is forced to 255 because `qRgb` sets it so; the comparisons would otherwise
    // depend on the image's alpha.
    QRgb At(int x, int y) { return QtClientImage(&window).pixel(x, y) | 0xFF000000u; }
};

}  // namespace

TEST(PatBlt, FillsExactlyTheRectangleOfAMemoryBitmapAtAnyDepth) {
    struct Case {
        int bits, width, height;
        bool topDown;
        int x, y, w, h;
    };
    const Case cases[] = {
        {1, 37, 5, false, 3, 1, 20, 3}, {1, 16, 4, true, 0, 0, 16, 4},
        {1, 40, 3, false, 7, 0, 1, 1},  {4, 9, 4, true, 1, 1, 7, 2},
        {8, 13, 6, false, 2, 2, 9, 3},  {24, 5, 3, false, 1, 0, 3, 3},
        {8, 10, 4, true, -3, -2, 6, 9},  // clipped to the bitmap
    };
    for (const Case& c : cases) {
        BITMAPINFO info = Header(c.width, c.topDown ? -c.height : c.height, WORD(c.bits));
        HBITMAP bitmap = CreateDibBitmap(&info);
        ASSERT_NE(bitmap, nullptr);
        HDC dc = CreateCompatibleDC(nullptr);
        // The bitmap given back is the context's own default one, which `DeleteObject` leaves
        // usable.
        DeleteObject(SelectObject(dc, bitmap));
        ASSERT_TRUE(PatBlt(dc, c.x, c.y, c.w, c.h, WHITENESS));
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                for (int bit = 0; bit < c.bits; ++bit) {
                    // White sets every bit of a pixel and black none, so one comparison serves all
                    // depths. In the clipped case x = -3 with width 6 leaves columns 0 to 2.
                    const bool inside = x >= c.x && x < c.x + c.w && y >= c.y && y < c.y + c.h;
                    ASSERT_EQ(BitAt(*bitmap, x, y, bit), inside)
                        << c.bits << " bits, " << c.width << " wide: pixel " << x << "," << y;
                }
        ASSERT_TRUE(PatBlt(dc, 0, 0, c.width, c.height, BLACKNESS));
        // Runs over whole strides, padding included: a one-bit row of 37 pixels takes 8 bytes, 27
        // bits of them unused, and a fill that strayed into those would show here.
        for (int i = 0; i < bitmap->stride * bitmap->height; ++i) ASSERT_EQ(bitmap->bits[i], 0);
        // The context goes first because the bitmap is still selected into it.
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
}

TEST(PatBlt, OnAWindowFillsTheClientImage) {
    Window w;
    HDC dc = GetDC(&w.window);
    // Covers columns 2 to 5 and rows 3 to 7, so (5, 7) is the last pixel inside and (6, 7) the
    // first one past it.
    EXPECT_TRUE(PatBlt(dc, 2, 3, 4, 5, WHITENESS));
    EXPECT_EQ(w.At(2, 3), qRgb(255, 255, 255));
    EXPECT_EQ(w.At(5, 7), qRgb(255, 255, 255));
    EXPECT_EQ(w.At(6, 7), qRgb(0, 0, 0));
    EXPECT_EQ(w.At(1, 3), qRgb(0, 0, 0));
    EXPECT_FALSE(PatBlt(dc, 0, 0, 4, 4, SRCCOPY));
    ReleaseDC(&w.window, dc);
    EXPECT_FALSE(PatBlt(nullptr, 0, 0, 4, 4, BLACKNESS));
}

// Rows are rounded up to 4 bytes: 33 pixels of one bit need 5 bytes and get 8, and 3 pixels of 24
// bits need 9 and get 12. A zero side, a depth of 7 and a width of 40000 are refused.
TEST(CreateDIBSection, MakesRowsOfWholeWordsOrFails) {
    HDC screen = GetDC(nullptr);
    struct Case {
        LONG width, height;
        WORD bits;
        int stride;  // 0: fails
    };
    const Case cases[] = {{1, 1, 8, 4},  {5, -3, 8, 8},  {320, 200, 8, 320},
                          {33, 2, 1, 8}, {3, 1, 24, 12}, {0, 10, 8, 0},
                          {10, 0, 8, 0}, {10, 10, 7, 0}, {40000, 1, 8, 0}};
    for (const Case& c : cases) {
        BITMAPINFO info = Header(c.width, c.height, c.bits);
        // Starts as a non-null marker, so finding null after a failure proves that the call itself
        // cleared it.
        void* bits = reinterpret_cast<void*>(1);
        HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (c.stride == 0) {
            EXPECT_EQ(bitmap, nullptr) << c.width << "x" << c.height << "x" << c.bits;
            EXPECT_EQ(bits, nullptr);
            continue;
        }
        ASSERT_NE(bitmap, nullptr) << c.width << "x" << c.height << "x" << c.bits;
        EXPECT_EQ(bits, bitmap->bits.get());
        EXPECT_EQ(bitmap->stride, c.stride);
        EXPECT_EQ(bitmap->topDown, c.height < 0);
        DeleteObject(bitmap);
    }
    SetEmulatedSystem(ParseEmulatedSystem("no-dibsection", nullptr));
    BITMAPINFO info = Header(8, 8, 8);
    void* bits = nullptr;
    EXPECT_EQ(CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
    // The setting reaches beyond this test; left in place, it would make later `CreateDIBSection`
    // calls fail too.
    ResetEmulatedSystem();
    ReleaseDC(nullptr, screen);
}

// Runs every test once per row order. The stored rows differ but the expected picture is the same.
class DibPresent : public ::testing::TestWithParam<bool> {
protected:
    // An 8 x 6 DIB in the parameter's row order whose picture pixel (x, y)
    // holds 10 * y + x.
    void SetUp() override {
        const bool topDown = GetParam();
        m_info = Header(8, topDown ? -6 : 6, 8);
        FillColours(m_info);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x) m_bits[(topDown ? y : 5 - y) * 8 + x] = BYTE(10 * y + x);
        m_dc = GetDC(&m_window.window);
    }
    void TearDown() override { ReleaseDC(&m_window.window, m_dc); }
    // The DIB's own source row of picture row y for a rectangle of height h.
    int SourceY(int y, int h) { return GetParam() ? y : 6 - y - h; }

    Window m_window;
    BITMAPINFO m_info;
    BYTE m_bits[48];
    HDC m_dc = nullptr;
};

TEST_P(DibPresent, SetDIBitsToDeviceShowsThePictureUpright) {
    EXPECT_EQ(SetDIBitsToDevice(m_dc, 3, 2, 8, 6, 0, 0, 0, 6, m_bits, &m_info, DIB_RGB_COLORS), 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(m_window.At(3 + x, 2 + y), ColourOf(10 * y + x)) << x << "," << y;
    EXPECT_EQ(m_window.At(2, 2), qRgb(0, 0, 0));
    EXPECT_EQ(m_window.At(3, 8), qRgb(0, 0, 0));
}

// `SourceY(1, 2)` is 1 for the top-down DIB and 6 - 1 - 2 = 3 for the bottom-up one, whose source
// rows count from the bottom.
TEST_P(DibPresent, SetDIBitsToDeviceCopiesAPartOfTheSource) {
    // Picture rows 1 and 2, columns 4 to 6.
    SetDIBitsToDevice(m_dc, 0, 0, 3, 2, 4, SourceY(1, 2), 0, 6, m_bits, &m_info, DIB_RGB_COLORS);
    EXPECT_EQ(m_window.At(0, 0), ColourOf(14));
    EXPECT_EQ(m_window.At(2, 1), ColourOf(26));
    EXPECT_EQ(m_window.At(3, 0), qRgb(0, 0, 0));
    EXPECT_EQ(m_window.At(0, 2), qRgb(0, 0, 0));
}

TEST_P(DibPresent, StretchDIBitsDoublesEveryPixel) {
    // The result counts source rows, 6, not the 12 drawn. Window pixel (16, 12) is offset (15,
    // 11), which halves to column 7 of row 5, index 57.
    EXPECT_EQ(
        StretchDIBits(m_dc, 1, 1, 16, 12, 0, 0, 8, 6, m_bits, &m_info, DIB_RGB_COLORS, SRCCOPY), 6);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(m_window.At(1 + x, 1 + y), ColourOf(10 * (y / 2) + x / 2)) << x << "," << y;
}

TEST_P(DibPresent, PresentsAreClippedToTheClientArea) {
    const QSize size = QtClientImage(&m_window.window).size();
    SetDIBitsToDevice(m_dc, size.width() - 2, -3, 8, 6, 0, 0, 0, 6, m_bits, &m_info,
                      DIB_RGB_COLORS);
    // Window row 0 shows picture row 3, and the last window column shows picture column 1: index
    // 31.
    EXPECT_EQ(m_window.At(size.width() - 1, 0), ColourOf(31));
}

INSTANTIATE_TEST_SUITE_P(, DibPresent, ::testing::Values(false, true),
                         [](const auto& test) { return test.param ? "TopDown" : "BottomUp"; });

TEST(SetDIBitsToDevice, ShowsOnlyTheScanLinesGiven) {
    Window w;
    HDC dc = GetDC(&w.window);
    BITMAPINFO info = Header(4, 4, 8);  // bottom-up
    FillColours(info);
    // Scan lines 2 and 3 of the DIB: the top two picture rows, indices 7 and 8.
    const BYTE lines[8] = {7, 7, 7, 7, 8, 8, 8, 8};
    SetDIBitsToDevice(dc, 0, 0, 4, 4, 0, 0, 2, 2, lines, &info, DIB_RGB_COLORS);
    EXPECT_EQ(w.At(0, 0), ColourOf(8));
    EXPECT_EQ(w.At(0, 1), ColourOf(7));
    EXPECT_EQ(w.At(0, 2), qRgb(0, 0, 0));
    ReleaseDC(&w.window, dc);
}

TEST(Gdi, SystemPaletteEntriesOfTheScreen) {
    HDC screen = GetDC(nullptr);
    PALETTEENTRY entries[256];
    EXPECT_EQ(GetSystemPaletteEntries(screen, 0, 256, entries), 256u);
    EXPECT_EQ(entries[249].peRed, 255);
    EXPECT_EQ(entries[249].peGreen, 0);
    EXPECT_EQ(entries[100].peRed, 0);
    // Only entries 250 to 255 are left of the ten asked for, and they are written from the start
    // of the array.
    EXPECT_EQ(GetSystemPaletteEntries(screen, 250, 10, entries), 6u);
    EXPECT_EQ(entries[0].peGreen, 255);  // entry 250
    ReleaseDC(nullptr, screen);
}

TEST(Gdi, SelectingBitmapsAndPalettesGivesBackThePreviousOnes) {
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc->bitmap, nullptr);
    EXPECT_EQ(dc->bitmap->width, 1);
    EXPECT_EQ(dc->bitmap->bitsPerPixel, 1);
    BITMAPINFO info = Header(4, 4, 8);
    HBITMAP bitmap = CreateDibBitmap(&info);
    HGDIOBJ initial = SelectObject(dc, bitmap);
    EXPECT_EQ(initial, &dc->defaultBitmap);
    // The context's own bitmap survives `DeleteObject`.
    EXPECT_TRUE(DeleteObject(initial));
    // Putting the default bitmap back frees `bitmap` from the context before it is deleted.
    EXPECT_EQ(SelectObject(dc, initial), bitmap);
    DeleteObject(bitmap);

    LOGPALETTE logPalette = {0x300, 256, {}};
    HPALETTE palette = CreatePalette(&logPalette);
    // No palette was selected before, so the first call gives null; the second gives back the one
    // just set.
    EXPECT_EQ(SelectPalette(dc, palette, FALSE), nullptr);
    EXPECT_EQ(RealizePalette(dc), 256u);
    EXPECT_EQ(SelectPalette(dc, palette, FALSE), palette);
    DeleteDC(dc);
    DeleteObject(palette);
}
