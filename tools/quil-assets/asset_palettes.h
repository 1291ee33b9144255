// The colours of the built pictures: the title palette, the main scene's
// palette and the system's reserved colours, all as 256 entries in the order
// the program holds them once a picture has been loaded.
#pragma once

#include <array>
#include <cstdint>

struct Rgb {
    std::uint8_t red, green, blue;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

using Palette = std::array<Rgb, 256>;

// Entries of the title palette as the title scene uses them.
constexpr int kGradientFirst = 10;  // bottom row of the screen
constexpr int kGradientLast = 41;   // top row of the screen
constexpr int kTitleGlyphColour = 42;
constexpr int kTitleOutlineColour = 43;
constexpr int kSmallTextColour = 44;
constexpr int kFont16ShadeFirst = 45;  // one shade per glyph row, top row first
constexpr int kFont16ShadeCount = 16;

// Entries of the main scene's palette after compaction.
constexpr int kStripeFirst = 10;
constexpr int kStripeCount = 16;
constexpr int kDiscFirst = 26;
constexpr int kDiscCount = 208;

// The twenty reserved colours in 0..9 and 246..255, black in between.
Palette StaticPalette();
// The title palette: gradient, title colours and the 16-pixel font's shades
// in their entries, reserved colours in 0..9 and 246..255, black elsewhere.
Palette TitlePalette();
// The main scene's palette: stripe colours, disc colours, reserved colours in
// 0..9 and 246..255, black elsewhere.
Palette MainPalette();
// The palette a file must carry so that the loader's rotation by 10 entries
// (file entry k becomes entry k + 10) gives entries 10..245 of `loaded`. The
// file's last twenty entries, which the rotation moves to 0..9 and 246..255,
// are black: a file whose rotated palette began with the reserved colours
// would count as already placed, and the main scene's compaction would skip it.
Palette FilePaletteFor(const Palette& loaded);
