// A text rendered from a system font into one masked 8-bit cell.
#pragma once

#include <cstdint>
#include <string>

#include "gfx/image.h"
#include "platform/win/win_types.h"

struct TextSpec {
    LOGFONT font;
    std::string text;
    std::int32_t margin;   // blank border on all four sides, pixels, not negative
    std::int32_t flipped;  // nonzero: rows bottom row first
    std::uint8_t colour;   // index of text pixels
};

class TextImage : public MaskedImage {
public:
    void Clear() override;

    // Always 0.
    int Render(const TextSpec& request);

    std::int32_t margin = 0;
    std::int32_t textWidth = 0;
};

// Fills image with the text of a monochrome bitmap of H rows of W / 8 bytes
// (top row first, most significant bit leftmost, set where text was drawn)
// whose text is cx pixels wide: one cell of cx + 2 margins widened to a
// multiple of 4 by H + 2 margins, text pixels in request.colour, the rest 0.
void ConvertTextBits(TextImage& image, const TextSpec& request, int cx, int H, int W,
                     const std::uint8_t* bits);
