#include "tools/quil-saver/saver_run.h"

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/demo_app.h"
#include "app/main_frame.h"
#include "app/start_options.h"
#include "platform/host/host.h"
#include "platform/qt/embedded_host_window.h"
#include "platform/qt/foreign_window.h"
#include "platform/win/message_box.h"
#include "tools/quil-saver/termination_signals.h"
#include "tools/saver-loop/saver_loop.h"

namespace {

// Each line the program says, once and in order, all on one line.
class FailureLine {
public:
    // Drops empty lines and lines already held from this or an earlier call: adding "a", a line
    // break and "b", then "b" again, gives the text "a b".
    void Add(const std::string& text) {
        std::istringstream lines(text);
        std::string line;
        while (std::getline(lines, line)) {
            if (line.empty()) continue;
            bool said = false;
            for (const std::string& earlier : m_lines) said = said || earlier == line;
            if (!said) m_lines.push_back(line);
        }
    }
    bool Empty() const { return m_lines.empty(); }
    std::string Text() const {
        std::string text;
        for (const std::string& line : m_lines) text += (text.empty() ? "" : " ") + line;
        return text;
    }

private:
    std::vector<std::string> m_lines;
};

CMainFrame* MainFrame() { return static_cast<CMainFrame*>(theApp.m_pMainWnd); }

}  // namespace

int RunSaver(ForeignWindow& place, const SaverOptions& options, TerminationSignals& termination,
             std::ostream& err) {
    FailureLine failure;
    bool ending = false;
    SetMessageBoxAnswerer([&](const std::string& text, UINT type) {
        failure.Add(text);
        return DefaultButton(type);
    });
    termination.CallOnSignal([&] { ending = true; });
    place.SetGoneHandler([&] { ending = true; });
    MakeWindowsInside(&place);

    // What the program writes on standard error as it starts (where it
    // looked for its data) joins the line of its failure.
    theStartOptions = {};
    theStartOptions.loop = true;
    theStartOptions.waitVSync = options.waitVSync;
    theStartOptions.brightUp = options.brightUp;
    std::ostringstream startNotes;
    std::streambuf* const standardError = std::cerr.rdbuf(startNotes.rdbuf());
    const BOOL started = theApp.InitInstance();
    std::cerr.rdbuf(standardError);
    failure.Add(startNotes.str());

    int status = 1;
    if (started) {
        // The gap in whole milliseconds, rounded up: no more than fps frames.
        if (options.fps != 0)
            MainFrame()->m_dwFrameGap = DWORD((1000 + options.fps - 1) / options.fps);

        status = RunSaverLoop(options.noTitle ? 0 : kSaverTitleMs,
                              [&] { return ending || !failure.Empty(); });
    }
    // Windows that were destroyed delete themselves once the loop is left.
    TheHost().DeleteScheduledObjects();
    MakeWindowsInside(nullptr);
    place.SetGoneHandler({});
    SetMessageBoxAnswerer({});

    if (!failure.Empty() || status != 0) {
        err << "quil-saver: " << (failure.Empty() ? "the program failed" : failure.Text()) << '\n';
        return 1;
    }
    return 0;
}
