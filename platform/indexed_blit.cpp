/*
 * Draws 8-bit indexed pixels into a 32-bit image, clipped to the image and stretched where the two
 * rectangles differ in size. A bitmap is first described as rows in memory and its colour table
 * turned into 256 ready pixels; DrawIndexed then fetches one source row per target line and looks
 * up each byte.
 */
#include "platform/indexed_blit.h"

#include <algorithm>

#include "platform/gdi.h"

// y counts from the top of the picture, whatever the order in memory. Bits may hold just a band of
// rows, starting at firstRow: with height 200, bottom-up, firstRow 0 and rowCount 50, y 199 is
// memory row 0 and y 149 (row 50) gives null.
const std::uint8_t* IndexedRows::Row(int y) const {
    if (y < 0 || y >= height) return nullptr;
    const int memoryRow = topDown ? y : height - 1 - y;
    if (memoryRow < firstRow || memoryRow >= firstRow + rowCount) return nullptr;
    return bits + static_cast<std::ptrdiff_t>(memoryRow - firstRow) * stride;
}

// The result borrows the bitmap's pixels, so it must not outlive them.
IndexedRows BitmapRows(const GdiBitmap& bitmap) {
    IndexedRows rows;
    rows.bits = bitmap.bits.get();
    rows.width = bitmap.width;
    rows.height = bitmap.height;
    rows.stride = bitmap.stride;
    rows.topDown = bitmap.topDown;
    rows.rowCount = bitmap.height;
    return rows;
}

ColourLookup::ColourLookup(const RGBQUAD* table, int count) {
    // All 256 entries are filled, black from count on, so no pixel byte can index outside the
    // table.
    for (int i = 0; i < 256; ++i)
        colours[i] =
            i < count ? qRgb(table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue) : qRgb(0, 0, 0);
}

ColourLookup::ColourLookup(const PALETTEENTRY* table, int count) {
    for (int i = 0; i < 256; ++i)
        colours[i] =
            i < count ? qRgb(table[i].peRed, table[i].peGreen, table[i].peBlue) : qRgb(0, 0, 0);
}

// Returns the clipped target area, including pixels left untouched because the source has none
// there. The image must have 32-bit pixels, as its lines are written as QRgb.
QRect DrawIndexed(QImage& image, const QRect& target, const IndexedRows& rows, const QRect& source,
                  const ColourLookup& lookup) {
    if (target.isEmpty() || source.isEmpty() || rows.bits == nullptr) return {};
    const QRect area = target & image.rect();
    if (area.isEmpty()) return {};
    const bool stretched = target.size() != source.size();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const int sourceY =
            source.y() + (stretched ? static_cast<int>(static_cast<long long>(y - target.y()) *
                                                       source.height() / target.height())
                                    : y - target.y());
        const std::uint8_t* row = rows.Row(sourceY);
        if (row == nullptr) continue;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        if (!stretched) {
            // Columns of the source that exist, shifted into the target.
            const int first = std::max(area.left(), target.x() + std::max(0, -source.x()));
            // With source x -3, target x 10 and 8 columns, first is 13 and last is 20; the shift
            // of -13 maps them to columns 0 and 7.
            const int last = std::min(area.right(), target.x() + rows.width - 1 - source.x());
            const int shift = source.x() - target.x();
            for (int x = first; x <= last; ++x) out[x] = lookup.colours[row[x + shift]];
            continue;
        }
        for (int x = area.left(); x <= area.right(); ++x) {
            const int sourceX =
                source.x() + static_cast<int>(static_cast<long long>(x - target.x()) *
                                              source.width() / target.width());
            if (sourceX >= 0 && sourceX < rows.width) out[x] = lookup.colours[row[sourceX]];
        }
    }
    return area;
}
