// The command line of the headless renderer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum class FrameFormat { Png, Y4m, Raw };

// A key the renderer can press, by its name on the command line.
enum class RenderKey { Space, F2, F4, F9, F11, Esc, P, AltF4 };

struct KeyPress {
    std::int64_t ms;  // pressed before the first frame whose clock is at ms or later
    RenderKey key;
};

// The frame rate as an exact fraction: numerator / denominator frames a second.
struct FrameRate {
    std::int64_t numerator = 60;
    std::int64_t denominator = 1;
};

// Where --out FILE.png puts the frame number: prefix, the number padded to
// width (with zeros when zeroPad), suffix.
struct FrameNamePattern {
    std::string prefix;
    int width = 0;
    bool zeroPad = false;
    std::string suffix;

    std::string NameOf(int frame) const;
};

struct RenderOptions {
    unsigned seed = 1;
    FrameRate fps;
    std::vector<KeyPress> keys;    // in the order they are pressed
    std::vector<int> optionBoxes;  // Options dialog check boxes to tick, by control id
    int frames = 0;                // 0: until the program ends or has played through
    int scale = 1;
    std::string out;
    FrameFormat format = FrameFormat::Raw;
    FrameNamePattern pngNames;  // for PNG output
};

// The options, or nothing with the reason in error.
std::optional<RenderOptions> ParseRenderOptions(const std::vector<std::string>& args,
                                                std::string* error);

// One line of usage.
extern const char* const kRenderUsage;
