// Nearest-neighbour enlargement of an RGB page into a picture, for the
// display mode's page where OpenGL does not draw it and for the window's
// picture at a whole pixel size above 1: each picture pixel shows the page
// pixel under its centre. A part of the picture can be drawn alone, straight
// into the memory that shows it.
// Rows that show the same page row are copied whole. The column table is kept
// from one call to the next, so pictures of the same size allocate nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/host/host_image.h"

class NearestScaler {
public:
    // Draws part (in picture pixels, clipped to the picture) of the page
    // (`pageWidth` x `pageHeight` pixels, rows `pageStride` pixels apart) enlarged
    // to a picture of width x height pixels; out is where the part's top-left
    // pixel goes, its rows `outStride` pixels apart. Nothing for an empty page,
    // picture or part.
    void Scale(const std::uint32_t* page, int pageWidth, int pageHeight, int pageStride, int width,
               int height, const HostRect& part, std::uint32_t* out, int outStride);
    // The whole picture, rows `pictureStride` pixels apart from picture.
    void Scale(const std::uint32_t* page, int pageWidth, int pageHeight, int pageStride,
               std::uint32_t* picture, int width, int height, int pictureStride) {
        Scale(page, pageWidth, pageHeight, pageStride, width, height, {0, 0, width, height},
              picture, pictureStride);
    }

private:
    std::vector<int> m_columns;
    int m_pageWidth = 0;
};

// The page pixel (or row) under the centre of picture pixel (or row) i of
// size `pictureSize` showing `pageSize` pixels.
int PageCellUnder(int i, int pictureSize, int pageSize);
