// Fuzzes quil-render's command line: the input is split at zero bytes into
// arguments and parsed; accepted options must describe a run the renderer
// can make (a rate in range, a width in range, an output).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/seed_writer.h"
#include "fuzz/zero_separated.h"
#include "tools/quil-render/render_options.h"

namespace {

fuzz::Seeds MakeSeeds() {
    return {
        {"programme.args", fuzz::JoinWithZeros({"--key", "0:space", "--out", "demo.mkv"})},
        {"frames.args", fuzz::JoinWithZeros({"--fps", "29.97", "--frames", "300", "--scale", "2",
                                             "--aspect", "4:3", "--out", "f%05d.png"})},
        {"keys.args",
         fuzz::JoinWithZeros({"--key", "100:F4", "--key", "50:alt+f4", "--option", "LOOP", "--seed",
                              "7", "--out", "-", "--format", "raw"})},
        {"help.args", fuzz::JoinWithZeros({"--help"})},
    };
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::WriteSeedsIfAsked(*argc, *argv, MakeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args = fuzz::SplitAtZeros(data, size);
    std::string error;
    const auto options = ParseRenderOptions(args, &error);
    if (!options) {
        if (error.empty()) std::abort();
        return 0;
    }
    if (options->request != RenderRequest::Render) return 0;
    const bool rateInRange = options->fps.numerator >= options->fps.denominator &&
                             options->fps.numerator <= 1000 * options->fps.denominator;
    // Frames stay at most 16000 pixels wide.
    const bool sized = options->scale >= 1 && 320 * options->ScaleX() <= 16000;
    if (!rateInRange || !sized || options->out.empty()) std::abort();
    if (options->format == FrameFormat::Png) options->pngNames.NameOf(123456);
    return 0;
}
