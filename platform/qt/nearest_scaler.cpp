/*
 * Enlarges a page by looking up one page pixel for each picture pixel drawn, without blending.
 * Scale clips the part, moves the output pointer to match, then fills row by row through a table
 * of page columns. The table lives in the object and covers the whole picture width, so a change
 * of part alone does not rebuild it.
 */
#include "platform/qt/nearest_scaler.h"

#include <algorithm>
#include <cstring>

int PageCellUnder(int i, int pictureSize, int pageSize) {
    // The centre i + 1/2 is doubled to stay in whole numbers: with 2 page pixels over 5, i = 1
    // gives 3 * 2 / 10 = 0 and i = 2 gives 5 * 2 / 10 = 1. The 64-bit product cannot overflow.
    return static_cast<int>((2LL * i + 1) * pageSize / (2LL * pictureSize));
}

void NearestScaler::Scale(const std::uint32_t* page, int pageWidth, int pageHeight, int pageStride,
                          int width, int height, const HostRect& part, std::uint32_t* out,
                          int outStride) {
    const HostRect area = part.Intersected({0, 0, width, height});
    if (page == nullptr || out == nullptr || pageWidth <= 0 || pageHeight <= 0 || width <= 0 ||
        height <= 0 || area.IsEmpty())
        return;
    // Clipping moves the part's first pixel.
    out += static_cast<std::ptrdiff_t>(area.y - part.y) * outStride + (area.x - part.x);
    if (static_cast<int>(m_columns.size()) != width || m_pageWidth != pageWidth) {
        m_columns.resize(static_cast<std::size_t>(width));
        for (int x = 0; x < width; ++x) m_columns[x] = PageCellUnder(x, width, pageWidth);
        m_pageWidth = pageWidth;
    }
    const int* columns = m_columns.data() + area.x;
    int previousRow = -1;
    const std::uint32_t* previous = nullptr;
    for (int y = 0; y < area.height; ++y) {
        std::uint32_t* row = out + static_cast<std::ptrdiff_t>(y) * outStride;
        const int pageRow = PageCellUnder(area.y + y, height, pageHeight);
        if (pageRow == previousRow) {
            std::memcpy(row, previous,
                        static_cast<std::size_t>(area.width) * sizeof(std::uint32_t));
            continue;
        }
        const std::uint32_t* in = page + static_cast<std::ptrdiff_t>(pageRow) * pageStride;
        for (int x = 0; x < area.width; ++x) row[x] = in[columns[x]];
        previousRow = pageRow;
        previous = row;
    }
}
