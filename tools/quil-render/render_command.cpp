#include "tools/quil-render/render_command.h"

#include "tools/quil-render/frame_writers.h"
#include "tools/quil-render/headless_run.h"
#include "tools/quil-render/render_options.h"

int RunRenderCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string error;
    const auto options = ParseRenderOptions(args, &error);
    if (!options) {
        err << "quil-render: " << error << " (" << kRenderUsage << ")\n";
        return 2;
    }
    const auto writer = OpenFrameWriter(*options, &error);
    if (!writer) {
        err << "quil-render: " << error << '\n';
        return 2;
    }
    HeadlessRun run(*options, err);
    int status = 0;
    int frames = 0;
    if (run.StartUp()) {
        while (options->frames == 0 || frames < options->frames) {
            const HeadlessRun::FrameResult result = run.NextFrame();
            if (result == HeadlessRun::FrameResult::Ended) break;
            if (result == HeadlessRun::FrameResult::NoPicture) {
                err << "quil-render: the program presented no 320 x 200 picture for frame "
                    << frames << '\n';
                status = 1;
                break;
            }
            if (!writer->Write(run.Frame())) {
                err << "quil-render: cannot write frame " << frames << " to " << options->out
                    << '\n';
                status = 2;
                break;
            }
            ++frames;
            if (options->frames == 0 && run.PlayedThrough()) break;
        }
    } else {
        status = 1;
    }
    if (status == 0 && !writer->Finish()) {
        err << "quil-render: cannot write " << options->out << '\n';
        status = 2;
    }
    run.ShutDown();
    if (status == 0 && run.LoadErrorShown()) status = 1;
    out << "frames " << frames << " ticks " << run.Ticks() << " scenes " << run.Scenes() << '\n';
    return status;
}
