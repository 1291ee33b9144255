// The two pictures that carry only palettes: the title picture and the main
// scene's palette picture.
#pragma once

#include <cstdint>
#include <vector>

// STARTUP.BMP: 4 x 1 pixels whose file palette the loader turns into
// entries 10..245 of `TitlePalette()`.
std::vector<std::uint8_t> BuildStartupBmp();

// NELPAL.BMP: 16 x 14 pixels holding the values 0..223 once each, so that
// loading and compaction leave the colours of `MainPalette()` in entries 10..233.
std::vector<std::uint8_t> BuildNelpalBmp();
