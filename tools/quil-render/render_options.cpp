#include "tools/quil-render/render_options.h"

#include <charconv>
#include <limits>

const char* const kRenderUsage =
    "usage: quil-render [--frames N] [--start-at FRAME ...] [--format png|y4m|raw] [--scale K] "
    "[--seed S] [--window] OUT";

namespace {

// Largest enlargement: a 320 x 200 frame stays below 16000 pixels wide.
constexpr long long kMaxScale = 50;

std::optional<long long> ParseNumber(const std::string& text, long long low, long long high) {
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, result] = std::from_chars(text.data(), end, value);
    if (text.empty() || result != std::errc() || stop != end || value < low || value > high)
        return std::nullopt;
    return value;
}

}  // namespace

std::optional<RenderOptions> ParseRenderOptions(const std::vector<std::string>& args,
                                                std::string* error) {
    RenderOptions options;
    bool startGiven = false;
    bool scaleGiven = false;
    constexpr long long kIntMax = std::numeric_limits<int>::max();
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool takesValue = arg == "--frames" || arg == "--start-at" || arg == "--format" ||
                                arg == "--scale" || arg == "--seed";
        if (takesValue && i + 1 == args.size()) {
            *error = arg + " needs a value";
            return std::nullopt;
        }
        if (arg == "--frames") {
            const auto n = ParseNumber(args[++i], 1, kIntMax);
            if (!n) {
                *error = "--frames takes a count from 1: " + args[i];
                return std::nullopt;
            }
            options.frames = int(*n);
        } else if (arg == "--start-at") {
            const auto n = ParseNumber(args[++i], 0, kIntMax);
            if (!n) {
                *error = "--start-at takes a frame number from 0: " + args[i];
                return std::nullopt;
            }
            if (!startGiven) options.startAt.clear();
            startGiven = true;
            options.startAt.push_back(int(*n));
        } else if (arg == "--format") {
            const std::string& name = args[++i];
            if (name == "png") {
                options.format = FrameFormat::Png;
            } else if (name == "y4m") {
                options.format = FrameFormat::Y4m;
            } else if (name == "raw") {
                options.format = FrameFormat::Raw;
            } else {
                *error = "unknown format: " + name;
                return std::nullopt;
            }
        } else if (arg == "--scale") {
            const auto n = ParseNumber(args[++i], 1, kMaxScale);
            if (!n) {
                *error = "--scale takes a factor from 1 to " + std::to_string(kMaxScale) + ": " +
                         args[i];
                return std::nullopt;
            }
            options.scale = int(*n);
            scaleGiven = true;
        } else if (arg == "--seed") {
            const auto n = ParseNumber(args[++i], 0, std::numeric_limits<unsigned>::max());
            if (!n) {
                *error = "--seed takes a number from 0: " + args[i];
                return std::nullopt;
            }
            options.seed = unsigned(*n);
        } else if (arg == "--window") {
            options.window = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            *error = "unknown option: " + arg;
            return std::nullopt;
        } else if (options.out.empty()) {
            options.out = arg;
        } else {
            *error = "more than one output: " + arg;
            return std::nullopt;
        }
    }
    if (options.out.empty()) {
        *error = "no output given";
        return std::nullopt;
    }
    if (options.format == FrameFormat::Png && options.out == "-") {
        *error = "PNG frames need a folder, not standard output";
        return std::nullopt;
    }
    // Raw frames are the index plane itself, always 320 x 200.
    if (options.format == FrameFormat::Raw && scaleGiven && options.scale != 1) {
        *error = "raw frames cannot be scaled";
        return std::nullopt;
    }
    return options;
}
