// quil-frames OUT.raw [--seed N] [--fps R] [--key MS:NAME]... [--option NAME]... [--frames N]
// Runs the real program under the Win32 host on a virtual clock and writes
// every frame raw to OUT.raw (the 64000 palette indices, then 256 RGB
// triples), then the run's summary line, as quil-render does. Status 0
// done, 1 the program reported a load error or showed nothing, 2 bad words
// or a file that cannot be written.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "platform/host/host.h"
#include "tools/headless-run/test_run_options.h"
#include "tools/quil-frames/frames_run.h"

namespace {

int RunFrames(const std::string& out, const RunOptions& options) {
    std::FILE* file = std::fopen(out.c_str(), "wb");
    if (file == nullptr) {
        std::cerr << "quil-frames: cannot write " << out << '\n';
        return 2;
    }
    int status = 0;
    int frames = 0;
    {
        FramesRun run(options, file, std::cerr);
        if (run.StartUp()) {
            while (!run.Done(frames)) {
                const FramesRun::FrameResult result = run.NextFrame();
                if (result == FramesRun::FrameResult::Ended) break;
                if (result == FramesRun::FrameResult::NoPicture) {
                    std::cerr
                        << "quil-frames: the program presented no 320 x 200 picture for frame "
                        << frames << '\n';
                    status = 1;
                    break;
                }
                ++frames;
            }
        } else {
            status = 1;
        }
        run.ShutDown();
        if (status == 0 && run.LoadErrorShown()) status = 1;
        if (!run.Written()) status = 2;
        std::cout << run.Summary(frames) << '\n';
    }
    if (std::fclose(file) != 0) status = 2;
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: quil-frames OUT.raw [--seed N] [--fps R] [--key MS:NAME]... "
                     "[--option NAME]... [--frames N]\n";
        return 2;
    }
    std::string error;
    const auto options =
        ParseTestRunOptions(std::vector<std::string>(argv + 2, argv + argc), &error);
    if (!options) {
        std::cerr << "quil-frames: " << error << '\n';
        return 2;
    }
    // The program's command line is its name alone.
    int programArgc = 1;
    return TheHost().RunProgram(programArgc, argv, [&] { return RunFrames(argv[1], *options); });
}
