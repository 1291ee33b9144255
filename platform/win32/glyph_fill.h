// Text drawn from the faces' outlines, without hinting or antialiasing, as
// the desktop build's toolkit draws large text: each glyph scaled from font
// units to the pixel size in FreeType's fixed-point steps, its quadratic
// arcs raised to cubic curves and cut into lines within a quarter pixel,
// the points rounded to 1/64 pixel, and every pixel filled whose centre the
// outlines wind around. The same face file then gives the same pixels on
// both builds.
#pragma once

#include <cstdint>
#include <vector>

// One contour point of a glyph in font units, y up.
struct OutlinePoint {
    long x = 0;
    long y = 0;
    bool onCurve = true;
};

// A glyph's closed contours.
using GlyphContours = std::vector<std::vector<OutlinePoint>>;

// The scale from font units to pixels: the em size in 1/64 pixels across
// and down, for a face of unitsPerEm.
struct OutlineScale {
    long emWidth64 = 0;
    long emHeight64 = 0;
    long unitsPerEm = 2048;
};

// An advance in font units in 1/64 pixels at the scale's width, cut down
// to whole 1/64ths.
long ScaledAdvance64(long advance, const OutlineScale& scale);

// A glyph with its origin (on the baseline) at (x64, y64) in 1/64 pixels,
// y down.
struct PlacedGlyph {
    const GlyphContours* contours = nullptr;
    long x64 = 0;
    long y64 = 0;
};

// A width x height mask (one byte a pixel, rows top to bottom): 1 where
// the glyphs' outlines wind around a pixel's centre, 0 elsewhere.
std::vector<std::uint8_t> FillGlyphs(const std::vector<PlacedGlyph>& glyphs,
                                     const OutlineScale& scale, int width, int height);
