#include "gfx/blitters.h"

#include <cstddef>
#include <cstring>
#include <type_traits>

namespace {

// The part of a w x h cell at (x, y) that lies inside the frame: the first
// memory row and column it lands on, and the source rows and columns it keeps.
struct ClippedCell {
    int row;          // first memory row
    int column;       // first frame column
    int rows;         // rows drawn
    int width;        // bytes drawn per row
    int skipRows;     // leading source rows dropped
    int skipColumns;  // leading source columns dropped per row
};

// False when nothing of the cell is visible.
bool ClipCell(const FrameBuffer& frame, int x, int y, int w, int h, ClippedCell& clip) {
    const int height = frame.height;
    const int pitch = frame.pitch;
    if (w <= 0 || h <= 0) return false;

    // Vertical: rows go to increasing memory rows in both row orders.
    int row = frame.rowOrder < 0 ? y : height - y - h;
    int rows = h;
    int skipRows = 0;
    if (row >= height) return false;
    if (row < 0) {
        skipRows = -row;
        rows += row;
        row = 0;
        if (rows <= 0) return false;
    }
    // Checked after the top cut as well, for cells taller than the frame.
    if (row + rows > height) rows = height - row;

    // Horizontal, against the pitch.
    if (x >= pitch) return false;
    int column = x;
    int width = w;
    int skipColumns = 0;
    if (x < 0) {
        if (x + w <= 0) return false;
        skipColumns = -x;
        width = w + x;
        column = 0;
        if (width > pitch) width = pitch;
    } else if (x + w > pitch) {
        width = pitch - x;
    }

    clip = {row, column, rows, width, skipRows, skipColumns};
    return true;
}

// destination = (destination AND mask) OR source on `kBytes` bytes, a 32-bit
// word at a time.
template <int kBytes>
void MaskWords(std::uint8_t* destination, const std::uint8_t* source, const std::uint8_t* mask) {
    std::uint32_t d[kBytes / 4], s[kBytes / 4], m[kBytes / 4];
    std::memcpy(d, destination, kBytes);
    std::memcpy(s, source, kBytes);
    std::memcpy(m, mask, kBytes);
    for (int k = 0; k < kBytes / 4; ++k) d[k] = (d[k] & m[k]) | s[k];
    std::memcpy(destination, d, kBytes);
}

// The masked combination over count bytes: 16 bytes a step, then the
// remaining one to three words, then the last bytes; nothing beyond count is
// touched.
void MaskRow(std::uint8_t* destination, const std::uint8_t* source, const std::uint8_t* mask,
             int count) {
    int i = 0;
    for (; i + 16 <= count; i += 16) MaskWords<16>(destination + i, source + i, mask + i);
    if (i + 8 <= count) {
        MaskWords<8>(destination + i, source + i, mask + i);
        i += 8;
    }
    if (i + 4 <= count) {
        MaskWords<4>(destination + i, source + i, mask + i);
        i += 4;
    }
    for (; i < count; ++i) destination[i] = std::uint8_t((destination[i] & mask[i]) | source[i]);
}

// `rows` rows of `width` bytes each; `width` is either an int or a
// compile-time constant.
template <class Width>
void MaskRows(std::uint8_t* destination, int pitch, const std::uint8_t* source,
              const std::uint8_t* mask, int sourceStride, int rows, Width width) {
    for (int r = 0; r < rows; ++r) {
        MaskRow(destination, source, mask, width);
        source += sourceStride;
        mask += sourceStride;
        destination += pitch;
    }
}

std::size_t CellOffset(int cell, int w, int h) {
    return std::size_t(std::uint16_t(cell)) * std::size_t(w) * std::size_t(h);
}

}  // namespace

void BlitCell(FrameBuffer& frame, int x, int y, const std::uint8_t* pixels, int w, int h,
              int cell) {
    ClippedCell clip;
    if (!ClipCell(frame, x, y, w, h, clip)) return;
    const std::uint8_t* source =
        pixels + CellOffset(cell, w, h) + std::size_t(clip.skipRows) * w + clip.skipColumns;
    std::uint8_t* destination = frame.pixels + std::size_t(clip.row) * frame.pitch + clip.column;
    for (int r = 0; r < clip.rows; ++r) {
        std::memcpy(destination, source, std::size_t(clip.width));
        source += w;
        destination += frame.pitch;
    }
}

void BlitCellMasked(FrameBuffer& frame, int x, int y, const std::uint8_t* pixels,
                    const std::uint8_t* mask, int w, int h, int cell) {
    ClippedCell clip;
    if (!ClipCell(frame, x, y, w, h, clip)) return;
    const std::size_t start =
        CellOffset(cell, w, h) + std::size_t(clip.skipRows) * w + clip.skipColumns;
    const std::uint8_t* source = pixels + start;
    const std::uint8_t* maskRow = mask + start;
    std::uint8_t* destination = frame.pixels + std::size_t(clip.row) * frame.pitch + clip.column;
    // The two font widths get a row loop of their own whose steps the
    // compiler can lay out in advance.
    if (clip.width == 8)
        MaskRows(destination, frame.pitch, source, maskRow, w, clip.rows,
                 std::integral_constant<int, 8>{});
    else if (clip.width == 16)
        MaskRows(destination, frame.pitch, source, maskRow, w, clip.rows,
                 std::integral_constant<int, 16>{});
    else
        MaskRows(destination, frame.pitch, source, maskRow, w, clip.rows, clip.width);
}

void FillSpan(FrameBuffer& frame, int y, int x0, int x1, std::uint8_t colour) {
    const int height = frame.height;
    const int pitch = frame.pitch;
    if (y < 0 || y > height - 1) return;
    const int row = frame.rowOrder >= 0 ? height - 1 - y : y;
    if (x0 >= pitch) return;
    if (x0 < 0) x0 = 0;
    if (x1 < 0) return;
    if (x1 >= pitch) x1 = pitch - 1;
    if (x1 < x0) return;
    std::memset(frame.pixels + std::size_t(row) * pitch + x0, colour, std::size_t(x1 - x0 + 1));
}

void FillRect(FrameBuffer& frame, int y0, int x0, int x1, int y1, std::uint8_t colour) {
    const int height = frame.height;
    const int pitch = frame.pitch;
    if (y0 > height - 1) return;
    if (y0 < 0) y0 = 0;
    if (y1 < y0) return;
    if (y1 > height - 1) y1 = height - 1;
    const int firstRow = frame.rowOrder >= 0 ? height - 1 - y1 : y0;
    if (x0 >= pitch) return;
    if (x0 < 0) x0 = 0;
    if (x1 < x0) return;
    if (x1 >= pitch) x1 = pitch - 1;
    std::uint8_t* destination = frame.pixels + std::size_t(firstRow) * pitch + x0;
    for (int r = 0; r <= y1 - y0; ++r) {
        std::memset(destination, colour, std::size_t(x1 - x0 + 1));
        destination += pitch;
    }
}
