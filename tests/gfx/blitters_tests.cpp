/*
 * Compares the cell blits and the fills with plain loops that handle one pixel at a time. Each
 * comparison starts from two equal patterned backgrounds, runs the real routine on one and the
 * reference on the other, and requires the whole memory to match, so a stray write outside the
 * target is caught as well. The parameter is the row order: negative is top-down, and 0 and 1 are
 * both bottom-up. A last test places a flipped cell partly above a frame of 320 x 200.
 */
#include <gtest/gtest.h>

#include <vector>

#include "gfx/blitters.h"

namespace {

constexpr int kPitch = 40;
constexpr int kHeight = 24;

std::vector<std::uint8_t> Background() {
    std::vector<std::uint8_t> memory(kPitch * kHeight);
    // The bytes one row apart differ by 40 * 7 = 280, which is 24 in 8 bits, so pixels left alone
    // cannot pass for those of the next row.
    for (std::size_t i = 0; i < memory.size(); ++i) memory[i] = std::uint8_t(i * 7 + 3);
    return memory;
}

// Memory row of source row j of a rectangle h rows high whose top screen row is y.
int MemoryRow(int rowOrder, int y, int h, int j) {
    // On a bottom-up frame source row 0 lands on the lowest screen row of the rectangle: with y =
    // 2 and h = 8 it goes to memory row 14, which is screen row 23 - 14 = 9. Source rows go up in
    // memory in both orders.
    return rowOrder < 0 ? y + j : kHeight - y - h + j;
}

// The plain form of both blits: every source pixel of the cell whose place is
// inside the frame, one at a time.
void ReferenceBlit(std::vector<std::uint8_t>& memory, int rowOrder, int x, int y,
                   const std::vector<std::uint8_t>& pixels, const std::vector<std::uint8_t>* mask,
                   int w, int h, int cell) {
    // The cell number is cut to 16 bits before it is multiplied, so 65537 starts at pixel w * h,
    // like cell 1.
    const std::size_t base = std::size_t(std::uint16_t(cell)) * w * h;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            const int row = MemoryRow(rowOrder, y, h, j);
            const int column = x + i;
            if (row < 0 || row >= kHeight || column < 0 || column >= kPitch) continue;
            std::uint8_t& d = memory[row * kPitch + column];
            const std::size_t s = base + j * w + i;
            // A mask byte of 0xFF keeps the background and ORs the pixel into it, while 0x00
            // replaces it. Without a mask the pixel is copied, 0 included.
            d = mask ? std::uint8_t((d & (*mask)[s]) | pixels[s]) : pixels[s];
        }
}

// Both ends are inclusive in x and y, so equal edges fill one column or row and reversed edges
// fill nothing.
void ReferenceFill(std::vector<std::uint8_t>& memory, int rowOrder, int y0, int x0, int x1, int y1,
                   std::uint8_t colour) {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            if (y < 0 || y >= kHeight || x < 0 || x >= kPitch) continue;
            const int row = rowOrder < 0 ? y : kHeight - 1 - y;
            memory[row * kPitch + x] = colour;
        }
}

class BlitterTest : public ::testing::TestWithParam<int> {
protected:
    int RowOrder() const { return GetParam(); }
    FrameBuffer Frame(std::vector<std::uint8_t>& memory) const {
        // The fourth value is the row order as given, 0 included, while the fifth is reduced to -1
        // or 1. The frame only points at the vector's storage, so it must not outlive it.
        return {kHeight, kPitch, memory.data(), RowOrder(), RowOrder() < 0 ? -1 : 1, -1};
    }
};

// The size of a cell, the number of cells in the buffer and the one to draw.
struct CellShape {
    int w, h, count, cell;
};

// Cells of the contract's widths, one wider than the frame, one taller, and
// widths outside the contract (which still must stay inside the rectangle
// and the source). Cell numbers are taken as 16 bits: 65537 is cell 1.
const CellShape kShapes[] = {
    {8, 8, 3, 2},  {16, 16, 2, 1},   {4, 1, 1, 0}, {44, 3, 1, 0},
    {8, 30, 1, 0}, {6, 5, 2, 65537}, {1, 2, 1, 0},
};

TEST_P(BlitterTest, BlitsMatchThePlainCopyAtEveryPosition) {
    for (const CellShape& shape : kShapes) {
        // Exactly sized buffers, so that a read past the cells is caught.
        const std::size_t size = std::size_t(shape.w) * shape.h * shape.count;
        std::vector<std::uint8_t> pixels(size), mask(size);
        for (std::size_t i = 0; i < size; ++i) {
            pixels[i] = std::uint8_t(i * 13 + 1);
            // Cycles through keep, replace and a mix of bits, so that a masked blit which treats
            // the mask as only on or off fails.
            mask[i] = std::uint8_t(i % 3 == 0 ? 0xFF : i % 3 == 1 ? 0x00 : 0x5A);
        }
        // Runs from two pixels clear of one edge to two past the other, so every partial overlap
        // occurs. A cell 8 wide goes from x = -10 to 42.
        for (int y = -shape.h - 2; y <= kHeight + 2; ++y)
            for (int x = -shape.w - 2; x <= kPitch + 2; ++x) {
                std::vector<std::uint8_t> memory = Background(), expected = Background();
                FrameBuffer frame = Frame(memory);
                BlitCell(frame, x, y, pixels.data(), shape.w, shape.h, shape.cell);
                ReferenceBlit(expected, RowOrder(), x, y, pixels, nullptr, shape.w, shape.h,
                              shape.cell);
                ASSERT_EQ(memory, expected) << "BlitCell " << shape.w << "x" << shape.h << " cell "
                                            << shape.cell << " at " << x << "," << y;

                memory = Background();
                expected = Background();
                // The frame is built again because assigning a new vector to memory may change its
                // storage and leave the old pointer dangling.
                frame = Frame(memory);
                BlitCellMasked(frame, x, y, pixels.data(), mask.data(), shape.w, shape.h,
                               shape.cell);
                ReferenceBlit(expected, RowOrder(), x, y, pixels, &mask, shape.w, shape.h,
                              shape.cell);
                ASSERT_EQ(memory, expected) << "BlitCellMasked " << shape.w << "x" << shape.h
                                            << " cell " << shape.cell << " at " << x << "," << y;
            }
    }
}

TEST_P(BlitterTest, FillsMatchThePlainFillForEveryEdge) {
    // Crowded around the edges: 39 is the last column and 40 the first one outside. Each value
    // serves as both x0 and x1, so reversed pairs, which must draw nothing, are covered too.
    const int columns[] = {-5, -1, 0, 1, 3, 10, 37, 38, 39, 40, 400};
    const int rows[] = {-3, -1, 0, 1, 11, 22, 23, 24, 30};
    for (int x0 : columns)
        for (int x1 : columns) {
            for (int y : rows) {
                std::vector<std::uint8_t> memory = Background(), expected = Background();
                FrameBuffer frame = Frame(memory);
                FillSpan(frame, y, x0, x1, 0xC4);
                // A span is a rectangle whose first and last row are both y.
                ReferenceFill(expected, RowOrder(), y, x0, x1, y, 0xC4);
                ASSERT_EQ(memory, expected) << "FillSpan y=" << y << " x0=" << x0 << " x1=" << x1;
            }
            for (int y0 : rows)
                for (int y1 : rows) {
                    std::vector<std::uint8_t> memory = Background(), expected = Background();
                    FrameBuffer frame = Frame(memory);
                    FillRect(frame, y0, x0, x1, y1, 0x3B);
                    ReferenceFill(expected, RowOrder(), y0, x0, x1, y1, 0x3B);
                    ASSERT_EQ(memory, expected)
                        << "FillRect y0=" << y0 << " y1=" << y1 << " x0=" << x0 << " x1=" << x1;
                }
        }
}

// The number is added to keep the names for 1 and 0 apart, as GoogleTest requires unique ones.
INSTANTIATE_TEST_SUITE_P(RowOrders, BlitterTest, ::testing::Values(-1, 1, 0), [](const auto& test) {
    return test.param < 0 ? std::string("TopDown") : "BottomUp" + std::to_string(test.param);
});

// On a bottom-up frame, a cell stored bottom row first shows upright: a cell
// at (0, -5) keeps its last three picture rows, on memory rows 197..199.
TEST(BlitterFrameTest, FlippedCellShowsUprightOnBottomUpFrame) {
    std::vector<std::uint8_t> cell(64), mask(64, 0x00);
    for (int row = 0; row < 8; ++row)
        for (int i = 0; i < 8; ++i)
            cell[(7 - row) * 8 + i] = std::uint8_t(row + 1);  // stored flipped
    std::vector<std::uint8_t> memory(320 * 200, 0);
    FrameBuffer frame{200, 320, memory.data(), 1, 1, -1};
    BlitCellMasked(frame, 0, -5, cell.data(), mask.data(), 8, 8, 0);
    for (int screenRow = 0; screenRow < 4; ++screenRow)
        EXPECT_EQ(*PixelAddress(frame, 3, screenRow), screenRow < 3 ? screenRow + 6 : 0)
            << "row " << screenRow;
}

}  // namespace
