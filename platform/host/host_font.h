// The host's font engine: a face at a pixel size, its metrics, and text
// rasterised into a monochrome mask, without antialiasing or kerning.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct HostFontRequest {
    std::string face;    // resolved by the desktop's font configuration
    int pixelSize = 16;  // em height
    int weight = 0;      // 1 .. 1000 (400 normal); 0 the face's own
    bool italic = false;
    int stretch = 0;  // percent of the natural width, 1 .. 4000; 0 natural
};

// Text is Latin-1 throughout.
class HostFont {
public:
    virtual ~HostFont() = default;
    virtual int PixelSize() const = 0;
    virtual int Ascent() const = 0;
    virtual int Descent() const = 0;
    virtual int Leading() const = 0;  // may be negative
    virtual int MaxWidth() const = 0;
    // Advance of text in whole pixels, and of one character unrounded.
    virtual int TextWidth(const std::string& text) const = 0;
    virtual double CharWidth(char c) const = 0;
    // Draws text on a width x height mask with its baseline at y and its
    // left at x: one byte a pixel, rows top to bottom, 1 where a glyph
    // covers the pixel, 0 elsewhere (clipped to the mask).
    virtual std::vector<std::uint8_t> Rasterize(const std::string& text, int x, int y, int width,
                                                int height) const = 0;
};
