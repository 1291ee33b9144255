#include "tools/quil-render/render_command.h"

#include <cerrno>
#include <cstring>

#include "tools/quil-render/frame_pipeline.h"
#include "tools/quil-render/frame_writers.h"
#include "tools/quil-render/headless_run.h"
#include "tools/quil-render/interruption.h"
#include "tools/quil-render/progress_report.h"
#include "tools/quil-render/render_options.h"

int RunRenderCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                     bool errIsTerminal) {
    std::string error;
    const auto options = ParseRenderOptions(args, &error);
    if (!options) {
        err << "quil-render: " << error << "\nTry 'quil-render --help' for more information.\n";
        return 2;
    }
    if (options->request == RenderRequest::Help) {
        out << RenderHelpText();
        return 0;
    }
    if (options->request == RenderRequest::Version) {
        out << "quil-render " << QUIL_VERSION << '\n';
        return 0;
    }
    const auto writer = OpenFrameWriter(*options, &error);
    if (!writer && InterruptingSignal() != 0) {
        err << "quil-render: stopped by " << SignalName(InterruptingSignal())
            << " before the first frame; nothing written\n";
        return 128 + InterruptingSignal();
    }
    if (!writer) {
        err << "quil-render: " << error << '\n';
        return 2;
    }
    std::ostream& summary = options->toStandardOutput ? err : out;
    ProgressLine progress(err, errIsTerminal, options->fps, ExpectedFrames(*options));
    HeadlessRun run(*options, err);
    int status = 0;
    int frames = 0;
    // The frames are written while the next ones render. A frame that could
    // not be written ends the run: found when a later frame is handed over,
    // or at the end.
    FramePipeline pipeline(*writer);
    if (run.StartUp()) {
        while (!run.Done(frames) && InterruptingSignal() == 0) {
            const HeadlessRun::FrameResult result = run.NextFrame();
            if (result == HeadlessRun::FrameResult::Ended) break;
            if (result == HeadlessRun::FrameResult::NoPicture) {
                progress.Clear();
                err << "quil-render: the program presented no 320 x 200 picture for frame "
                    << frames << '\n';
                status = 1;
                break;
            }
            if (!pipeline.Push(run.Frame())) break;
            ++frames;
            progress.Update(frames);
        }
    } else {
        status = 1;
    }
    if (!pipeline.Drain()) {
        frames = pipeline.FailedFrame();
        progress.Clear();
        err << "quil-render: cannot write frame " << frames << " to " << writer->Error() << '\n';
        status = 2;
    }
    progress.Clear();
    // The frames written so far make a complete file also when the program
    // failed or the run was interrupted; a run that failed or was
    // interrupted before its first frame replaces nothing.
    const bool interrupted = InterruptingSignal() != 0;
    const bool keep = (status == 0 && !(interrupted && frames == 0)) || (status == 1 && frames > 0);
    if (keep && !writer->Finish()) {
        err << "quil-render: cannot write " << writer->Error() << '\n';
        status = 2;
    }
    if (!keep || status == 2) writer->Abandon();
    run.ShutDown();
    if (status == 0 && run.LoadErrorShown()) status = 1;
    const int signal = InterruptingSignal();
    if (status == 0 && signal != 0 && !keep) {
        err << "quil-render: stopped by " << SignalName(signal)
            << " before the first frame; nothing written\n";
        status = 128 + signal;
    } else if (status == 0 && signal != 0) {
        err << InterruptedReport(signal, writer->Written(), frames, options->fps) << '\n';
        status = 128 + signal;
    } else if (status == 0) {
        err << ClosingReport(writer->Written(), frames, options->fps) << '\n';
    }
    summary << run.Summary(frames) << '\n';
    // A summary that cannot be written (a closed standard output) fails the
    // run, as the stream itself would there.
    errno = 0;
    if (!summary.flush()) {
        err << "quil-render: cannot write standard output: "
            << std::strerror(errno != 0 ? errno : EIO) << '\n';
        if (status == 0) status = 2;
    }
    return status;
}
