/*
 * Converts palette-indexed pixels to RGB while copying a rectangle into an image. DrawIndexed
 * clips the target, finds the source row for each line through IndexedRows::Row and replaces each
 * index by its entry in ColourLookup. Row hides memory order and partly supplied pictures, so the
 * drawing loop works in picture coordinates alone, and a row it cannot supply leaves the image
 * unchanged there.
 */
#include "platform/win/indexed_blit.h"

#include <algorithm>

#include "platform/win/gdi.h"

const std::uint8_t* IndexedRows::Row(int y) const {
    if (y < 0 || y >= height) return nullptr;
    // In a bottom-up picture of height 4, picture row 0 is memory row 3; if the supplied rows
    // begin at firstRow 2, it lies one stride after bits.
    const int memoryRow = topDown ? y : height - 1 - y;
    if (memoryRow < firstRow || memoryRow >= firstRow + rowCount) return nullptr;
    return bits + static_cast<std::ptrdiff_t>(memoryRow - firstRow) * stride;
}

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
    // All 256 entries are filled, so any 8-bit index can be looked up without a check; those from
    // count on are black.
    for (int i = 0; i < 256; ++i)
        colours[i] = i < count ? HostRgb(table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue)
                               : HostRgb(0, 0, 0);
}

ColourLookup::ColourLookup(const PALETTEENTRY* table, int count) {
    for (int i = 0; i < 256; ++i)
        colours[i] = i < count ? HostRgb(table[i].peRed, table[i].peGreen, table[i].peBlue)
                               : HostRgb(0, 0, 0);
}

HostRect DrawIndexed(HostImage& image, const HostRect& target, const IndexedRows& rows,
                     const HostRect& source, const ColourLookup& lookup) {
    if (target.IsEmpty() || source.IsEmpty() || rows.bits == nullptr) return {};
    const HostRect area = target.Intersected(image.Rect());
    if (area.IsEmpty()) return {};
    const bool stretched = target.Size() != source.Size();
    for (int y = area.y; y < area.Bottom(); ++y) {
        // The offset is taken from the unclipped target, so clipping does not shift or rescale the
        // picture. Stretching 100 rows to 200 maps offset 51 to source row 25. The product is
        // formed in 64 bits to avoid overflow.
        const int sourceY =
            source.y + (stretched ? static_cast<int>(static_cast<long long>(y - target.y) *
                                                     source.height / target.height)
                                  : y - target.y);
        const std::uint8_t* row = rows.Row(sourceY);
        if (row == nullptr) continue;
        std::uint32_t* out = image.Row(y);
        if (!stretched) {
            // Columns of the source that exist, shifted into the target.
            const int first = std::max(area.x, target.x + std::max(0, -source.x));
            // Both ends are inclusive. With 8 source columns, source.x 2 and target.x 10, the last
            // column is 15 and the shift -8, so it reads source column 7.
            const int last = std::min(area.Right() - 1, target.x + rows.width - 1 - source.x);
            const int shift = source.x - target.x;
            for (int x = first; x <= last; ++x) out[x] = lookup.colours[row[x + shift]];
            continue;
        }
        for (int x = area.x; x < area.Right(); ++x) {
            const int sourceX = source.x + static_cast<int>(static_cast<long long>(x - target.x) *
                                                            source.width / target.width);
            if (sourceX >= 0 && sourceX < rows.width) out[x] = lookup.colours[row[sourceX]];
        }
    }
    return area;
}
