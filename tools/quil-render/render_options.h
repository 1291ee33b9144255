// The command line of the headless renderer.
#pragma once

#include <optional>
#include <string>
#include <vector>

enum class FrameFormat { Png, Y4m, Raw };

struct RenderOptions {
    // Frames to write; 0: the whole run, up to a while into the ending screen.
    int frames = 0;
    // Start is pressed right after these frames are written (0: before the
    // first frame); once after the title frame unless given.
    std::vector<int> startAt = {1};
    FrameFormat format = FrameFormat::Png;
    int scale = 1;
    unsigned seed = 1;
    // Leave full screen at start, so that the windowed display presents.
    bool window = false;
    // A folder of PNG files, or the Y4M or raw file ("-": standard output).
    std::string out;
};

// The options, or nothing with the reason in error.
std::optional<RenderOptions> ParseRenderOptions(const std::vector<std::string>& args,
                                                std::string* error);

// One line of usage.
extern const char* const kRenderUsage;
