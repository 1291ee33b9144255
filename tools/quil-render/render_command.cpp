#include "tools/quil-render/render_command.h"

#include "tools/quil-render/frame_writers.h"
#include "tools/quil-render/headless_run.h"
#include "tools/quil-render/render_options.h"

int RunRenderCommand(const std::vector<std::string>& args, std::ostream& err) {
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
    HeadlessRun run(*options);
    return run.Render(*writer, err);
}
