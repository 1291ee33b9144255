// A text rendered from a system font into one masked 8-bit cell.
#pragma once

#include <cstdint>
#include <string>

#include "gfx/image.h"
#include "platform/win_types.h"

struct TextSpec {
    LOGFONT font;
    std::string text;
    std::int32_t margin;   // blank border on all four sides, pixels
    std::int32_t flipped;  // nonzero: rows bottom row first
    std::uint8_t colour;   // index of text pixels
};

class TextImage : public MaskedImage {
public:
    void Clear() override;

    // Always 0.
    int Render(const TextSpec& spec);

    std::int32_t margin = 0;
    std::int32_t textWidth = 0;
};
