// Runs the real program without a screen on Qt's offscreen platform: the
// virtual-clock run with keys posted to the window as Qt key events, dialogs
// answered through their Qt widgets, and the lines of every message box
// written out.
#pragma once

#include <ostream>
#include <string>

#include "tools/headless-run/virtual_clock_run.h"
#include "tools/quil-render/render_options.h"

class HeadlessRun : public VirtualClockRun {
public:
    // The lines of every message box the program shows go to err.
    HeadlessRun(const RenderOptions& options, std::ostream& err);
    ~HeadlessRun() override;

private:
    void PressKey(RenderKey key) override;
    void MessageLine(const std::string& line) override;
    void StartFailed(StartFailure failure) override;

    std::ostream& m_err;
};
