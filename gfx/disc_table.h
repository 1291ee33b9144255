// Half-widths of filled discs by radius: row r (r = 0..255) starts at byte
// r * (r + 1) / 2 and holds r + 1 entries, the topmost line first.
#pragma once

#include <cstdint>

constexpr int kDiscTableSize = 256 * 257 / 2;

// Allocated and filled by `ScreenManager::PrepareTables`; null before.
extern std::uint8_t* DiscTable;

constexpr int DiscTableRowOffset(int radius) { return radius * (radius + 1) / 2; }

// Fills all 256 rows of `DiscTable`, which must be allocated.
void BuildDiscTable();
