// Copies of 8-bit palette-indexed rows into RGB images through a colour
// table: what every present of GDI, WinG and the virtual video adapter does.
#pragma once

#include <cstdint>

#include "platform/host/host_image.h"
#include "platform/win/win_types.h"

// 8-bit rows in memory: height picture rows of width pixels, of which only
// the memory rows firstRow .. firstRow + rowCount - 1 are present; bits is
// memory row firstRow.
struct IndexedRows {
    const std::uint8_t* bits = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;  // bytes from one memory row to the next
    bool topDown = false;
    int firstRow = 0;
    int rowCount = 0;

    // Picture row y (counted from the top), or null when it is not present.
    const std::uint8_t* Row(int y) const;
};

struct GdiBitmap;
// Every row of an 8-bit bitmap.
IndexedRows BitmapRows(const GdiBitmap& bitmap);

// The colour of each index as an opaque RGB value (`HostRgb`).
struct ColourLookup {
    std::uint32_t colours[256];
    ColourLookup(const RGBQUAD* table, int count);
    ColourLookup(const PALETTEENTRY* table, int count);
};

// Draws the source rectangle of rows (picture coordinates) into the target
// rectangle of image, stretched with nearest-neighbour pixels when the sizes
// differ, clipped to image and rows. Returns the part of image written.
HostRect DrawIndexed(HostImage& image, const HostRect& target, const IndexedRows& rows,
                     const HostRect& source, const ColourLookup& lookup);
