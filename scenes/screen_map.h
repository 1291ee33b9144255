// The screen map that wraps the texture onto the picture, the table of
// divisions that turns distance codes into texture rows, and the renderer
// that reads them for every pixel of the frame.
#pragma once

#include <cstdint>

// The coded top half as stored in the map file: 100 rows of 320 (u, d) pairs.
constexpr int kScreenMapCodedBytes = 64000;
// The decoded map: 200 rows of 320 (u, d) pairs in frame-buffer memory order.
constexpr int kScreenMapBytes = 128000;
// 256 rows of 256 entries: row w, entry d is (2560 + 20 w) / d, low 8 bits.
constexpr int kDepthTableBytes = 65536;

// Decodes the coded top half (each byte after a row's first pair is the
// difference, modulo 256, from the same code one pair to the left) into rows
// 0..99 of map, and mirrors them into rows 100..199 with u turned into 255 - u.
void DecodeScreenMap(const std::uint8_t* coded, std::uint8_t* map);

// Fills all 256 rows of the depth table; entry 0 of every row is 0.
void BuildDepthTable(std::uint8_t* table);

// What the renderer derives once a frame from the profile and the row
// offset: the texture row of every pair of codes, entry u * 256 + d. Its
// owner keeps it so that a frame allocates nothing.
struct ScreenMapRows {
    std::uint8_t textureRow[256 * 256];
};

// Fills `pixelCount` bytes of destination (even, at least 2): pixel i with
// codes u, d from map[2i], map[2i + 1] shows texel (row v, column u), where
// v = `depthTable`[(profile[u] & 255) * 256 + d] + `rowOffset`, modulo 256.
// Only the low 8 bits of the profile values and of `rowOffset` are read.
void RenderScreenMap(std::uint8_t* destination, const std::uint8_t* map,
                     const std::uint8_t* depthTable, const std::int32_t* profile, int rowOffset,
                     const std::uint8_t* texture, int pixelCount, ScreenMapRows& rows);

// The same with tables of the calling thread's own.
void RenderScreenMap(std::uint8_t* destination, const std::uint8_t* map,
                     const std::uint8_t* depthTable, const std::int32_t* profile, int rowOffset,
                     const std::uint8_t* texture, int pixelCount);
