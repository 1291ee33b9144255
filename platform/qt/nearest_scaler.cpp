#include "platform/qt/nearest_scaler.h"

#include <algorithm>
#include <cstring>

int PageCellUnder(int i, int pictureSize, int pageSize) {
    return static_cast<int>((2LL * i + 1) * pageSize / (2LL * pictureSize));
}

void NearestScaler::Scale(const std::uint32_t* page, int pageWidth, int pageHeight, int pageStride,
                          std::uint32_t* picture, int width, int height, int pictureStride) {
    if (page == nullptr || picture == nullptr || pageWidth <= 0 || pageHeight <= 0 || width <= 0 ||
        height <= 0)
        return;
    if (static_cast<int>(m_columns.size()) != width || m_pageWidth != pageWidth) {
        m_columns.resize(static_cast<std::size_t>(width));
        for (int x = 0; x < width; ++x) m_columns[x] = PageCellUnder(x, width, pageWidth);
        m_pageWidth = pageWidth;
    }
    int previousRow = -1;
    const std::uint32_t* previous = nullptr;
    for (int y = 0; y < height; ++y) {
        std::uint32_t* out = picture + static_cast<std::ptrdiff_t>(y) * pictureStride;
        const int row = PageCellUnder(y, height, pageHeight);
        if (row == previousRow) {
            std::memcpy(out, previous, static_cast<std::size_t>(width) * sizeof(std::uint32_t));
            continue;
        }
        const std::uint32_t* in = page + static_cast<std::ptrdiff_t>(row) * pageStride;
        for (int x = 0; x < width; ++x) out[x] = in[m_columns[x]];
        previousRow = row;
        previous = out;
    }
}
