// The command line of the headless renderer.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tools/headless-run/run_options.h"
#include "tools/quil-render/frame_format.h"

// How the 320 x 200 picture, made for a 4:3 screen, keeps its shape: Square
// keeps each picture pixel square in the file and says that it is shown
// 5 wide by 6 high; `FourThree` enlarges each pixel 5 times across and 6 times
// down into square output pixels.
enum class RenderAspect { Square, FourThree };

// Where --out FILE.png puts the frame number: prefix, the number padded to
// width (with zeros when zeroPad), suffix.
struct FrameNamePattern {
    std::string prefix;
    int width = 0;
    bool zeroPad = false;
    std::string suffix;

    std::string NameOf(int frame) const;
};

// What the command line asks for: a run, or the usage or version only.
enum class RenderRequest { Render, Help, Version };

// The run's own options, and what becomes of its frames.
struct RenderOptions : RunOptions {
    RenderRequest request = RenderRequest::Render;
    int scale = 1;
    RenderAspect aspect = RenderAspect::Square;
    std::string out;
    bool toStandardOutput = false;  // --out -: the stream goes to standard output
    FrameFormat format = FrameFormat::Raw;
    FrameNamePattern pngNames;  // for PNG output

    // The enlargement across and down of each picture pixel.
    int ScaleX() const { return aspect == RenderAspect::FourThree ? 5 * scale : scale; }
    int ScaleY() const { return aspect == RenderAspect::FourThree ? 6 * scale : scale; }
    // The shape of one output pixel, width to height, as the file states it.
    std::pair<int, int> SampleAspect() const {
        return aspect == RenderAspect::FourThree ? std::pair{1, 1} : std::pair{5, 6};
    }
};

// The options, or nothing with the reason in error.
std::optional<RenderOptions> ParseRenderOptions(const std::vector<std::string>& args,
                                                std::string* error);

// The usage with every option described, for --help.
std::string RenderHelpText();
