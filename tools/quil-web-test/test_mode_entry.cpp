// The page's test mode takes the program's place when the page's query asks
// for it: the run's frames go to the page, and its summary line (as the
// headless renderer prints it) becomes the page's title.
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/web/page_bridge.h"
#include "platform/web/web_host.h"
#include "platform/win/emulated_system.h"
#include "tools/headless-run/test_run_options.h"
#include "tools/quil-web-test/test_run.h"

namespace {

// The first word of the query's system (QUIL_SYSTEM, as the page sets it)
// the emulated system does not know; the desktop only warns of it, the test
// mode refuses it as it does any bad word.
std::string UnknownSystemWord() {
    const char* text = std::getenv("QUIL_SYSTEM");
    std::vector<std::string> unknown;
    if (text) ParseEmulatedSystem(text, &unknown);
    return unknown.empty() ? "" : unknown.front();
}

// The exit status of the renderer: 0 done, 1 the program reported a load
// error or showed nothing, 2 bad words.
int RunTestMode(const std::vector<std::string>& words) {
    std::string error;
    auto options = ParseTestRunOptions(words, &error);
    if (options && !UnknownSystemWord().empty()) {
        options.reset();
        error = "unknown system word: " + UnknownSystemWord();
    }
    if (!options) {
        page::ShowStartError("test mode: " + error);
        page::FinishRun("test mode: " + error, 0, 0);
        return 2;
    }
    TheWebHost().SetPacedByAnimationFrames(false);
    TestRun run(*options);
    int status = 0;
    int frames = 0;
    if (run.StartUp()) {
        while (!run.Done(frames)) {
            const TestRun::FrameResult result = run.NextFrame();
            if (result == TestRun::FrameResult::Ended) break;
            if (result == TestRun::FrameResult::NoPicture) {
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
    page::FinishRun(run.Summary(frames), frames > 0 ? run.FrameMs() / frames : 0, frames);
    return status;
}

[[maybe_unused]] const bool registered = (TheWebHost().SetTestMode(RunTestMode), true);

}  // namespace
