// The screen map of the main scene: a tunnel around the picture's centre.
#pragma once

#include <cstdint>
#include <vector>

constexpr int kMapWidth = 320;
constexpr int kMapHalfHeight = 100;  // the file holds the top half
constexpr int kMapFileSize = kMapWidth * kMapHalfHeight * 2;

struct MapCode {
    std::uint8_t u;  // angle around the centre, 256 steps a turn
    std::uint8_t d;  // distance code, 1 at the centre
};

// The codes of pixel (x, y) of the top half. u is the angle measured from the
// horizontal line through the centre, so that the lower half the program
// mirrors from it (u becomes 255 - u) continues the same angles; d grows in
// proportion to the distance from the centre. Distances are those seen on a
// 4:3 screen, where a pixel is 1.2 times as tall as it is wide.
MapCode TunnelCode(int x, int y);

// NELSCRN.MAP: the top half's rows of (u, d) pairs, each row's first pair as
// it is and every later byte as the difference (mod 256) from the same code
// of the pair to its left.
std::vector<std::uint8_t> BuildScreenMapFile();
