// Nearest-neighbour enlargement of an RGB page into a picture, for the
// display mode's page where OpenGL does not draw it and for the window's
// picture at a whole pixel size above 1: each picture pixel shows the page
// pixel under its centre.
// Rows that show the same page row are copied whole. The column table is kept
// from one call to the next, so pictures of the same size allocate nothing.
#pragma once

#include <cstdint>
#include <vector>

class NearestScaler {
public:
    // Draws the page (pageWidth x pageHeight pixels, rows pageStride pixels
    // apart) over the whole picture (width x height pixels, rows
    // pictureStride pixels apart). Nothing for an empty page or picture.
    void Scale(const std::uint32_t* page, int pageWidth, int pageHeight, int pageStride,
               std::uint32_t* picture, int width, int height, int pictureStride);

private:
    std::vector<int> m_columns;
    int m_pageWidth = 0;
};

// The page pixel (or row) under the centre of picture pixel (or row) i of
// size pictureSize showing pageSize pixels.
int PageCellUnder(int i, int pictureSize, int pageSize);
