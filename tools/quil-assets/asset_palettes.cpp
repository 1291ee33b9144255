#include "tools/quil-assets/asset_palettes.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

namespace {

constexpr int kRotation = 10;

struct StaticColour {
    int index;
    Rgb colour;
};

constexpr StaticColour kStaticColours[] = {
    {0, {0, 0, 0}},         {1, {128, 0, 0}},     {2, {0, 128, 0}},       {3, {128, 128, 0}},
    {4, {0, 0, 128}},       {5, {128, 0, 128}},   {6, {0, 128, 128}},     {7, {192, 192, 192}},
    {8, {192, 220, 192}},   {9, {166, 202, 240}}, {246, {255, 251, 240}}, {247, {160, 160, 164}},
    {248, {128, 128, 128}}, {249, {255, 0, 0}},   {250, {0, 255, 0}},     {251, {255, 255, 0}},
    {252, {0, 0, 255}},     {253, {255, 0, 255}}, {254, {0, 255, 255}},   {255, {255, 255, 255}},
};

std::uint8_t Channel(double value) {
    return std::uint8_t(std::clamp(std::lround(value), 0L, 255L));
}

Rgb Mix(const Rgb& from, const Rgb& to, double t) {
    return {Channel(from.red + (to.red - from.red) * t),
            Channel(from.green + (to.green - from.green) * t),
            Channel(from.blue + (to.blue - from.blue) * t)};
}

// Full brightness and saturation; hue in turns (0 red, 1/3 green, 2/3 blue).
Rgb HueColour(double hue) {
    const double h = (hue - std::floor(hue)) * 6.0;
    const double rising = h - std::floor(h);
    const double falling = 1.0 - rising;
    double r = 0, g = 0, b = 0;
    switch (int(h) % 6) {
        case 0:
            r = 1, g = rising;
            break;
        case 1:
            r = falling, g = 1;
            break;
        case 2:
            g = 1, b = rising;
            break;
        case 3:
            g = falling, b = 1;
            break;
        case 4:
            r = rising, b = 1;
            break;
        default:
            r = 1, b = falling;
            break;
    }
    return {Channel(r * 255), Channel(g * 255), Channel(b * 255)};
}

// The background runs from a lighter violet at the bottom of the screen to
// a near-black blue at the top.
constexpr Rgb kGradientBottom = {84, 44, 150};
constexpr Rgb kGradientTop = {4, 4, 30};
constexpr Rgb kTitleGlyph = {255, 214, 80};
constexpr Rgb kTitleOutline = {28, 6, 30};
constexpr Rgb kSmallText = {206, 226, 255};
// The 16-pixel font shades from near white at the top of a glyph through
// pale yellow and orange to a deep red-orange; most glyphs have ink in rows 2
// to 13, so the stops lie there.
struct ShadeStop {
    int row;
    Rgb colour;
};
constexpr ShadeStop kFont16Stops[] = {
    {0, {255, 255, 236}}, {3, {255, 244, 150}}, {12, {255, 118, 28}}, {15, {214, 56, 16}}};

}  // namespace

Palette StaticPalette() {
    Palette palette{};
    for (const auto& entry : kStaticColours) palette[entry.index] = entry.colour;
    return palette;
}

Palette TitlePalette() {
    Palette palette = StaticPalette();
    const int steps = kGradientLast - kGradientFirst;
    for (int i = 0; i <= steps; ++i) {
        palette[kGradientFirst + i] = Mix(kGradientBottom, kGradientTop, double(i) / steps);
    }
    palette[kTitleGlyphColour] = kTitleGlyph;
    palette[kTitleOutlineColour] = kTitleOutline;
    palette[kSmallTextColour] = kSmallText;
    for (int stop = 0; stop + 1 < int(std::size(kFont16Stops)); ++stop) {
        const ShadeStop& from = kFont16Stops[stop];
        const ShadeStop& to = kFont16Stops[stop + 1];
        for (int row = from.row; row <= to.row; ++row) {
            palette[kFont16ShadeFirst + row] =
                Mix(from.colour, to.colour, double(row - from.row) / (to.row - from.row));
        }
    }
    return palette;
}

Palette MainPalette() {
    Palette palette = StaticPalette();
    // The stripes rise from a dark navy to a steel blue and fall back, so the
    // last stripe colour leads into the first; a small turn of the hue on the
    // way up and back keeps the rising and the falling colours apart.
    for (int i = 0; i < kStripeCount; ++i) {
        const double angle = 2.0 * std::numbers::pi * i / kStripeCount;
        const double light = (1.0 - std::cos(angle)) / 2.0;
        const double turn = std::sin(angle);
        palette[kStripeFirst + i] = {Channel(10 + 38 * light + 10 * turn),
                                     Channel(12 + 48 * light - 7 * turn), Channel(38 + 92 * light)};
    }
    // The discs go once round the colour wheel; starting half a step past red
    // keeps the pure primaries, which the reserved colours already hold, out.
    for (int i = 0; i < kDiscCount; ++i) {
        palette[kDiscFirst + i] = HueColour((i + 0.5) / kDiscCount);
    }
    return palette;
}

Palette FilePaletteFor(const Palette& loaded) {
    Palette file{};
    for (int k = 0; k < 256 - 2 * kRotation; ++k) file[k] = loaded[k + kRotation];
    return file;
}
