// The real program under the Win32 host on a virtual clock, as the headless
// renderer runs it under Qt: keys posted to the window as the keyboard
// posts them, every dialog answered (the Options boxes asked for ticked,
// then OK), and every frame the frame clock presents written raw, as
// quil-render's raw output writes them, for the comparison of the two.
#pragma once

#include <cstdio>
#include <ostream>

#include "tools/headless-run/virtual_clock_run.h"

class FramesRun : public VirtualClockRun {
public:
    // Frames go to out; the lines of every message box to err.
    FramesRun(const RunOptions& options, std::FILE* out, std::ostream& err);
    ~FramesRun() override;

    // Whether every frame so far was written whole.
    bool Written() const { return m_written; }

private:
    void PressKey(RenderKey key) override;
    void FrameShown(const CapturedFrame& frame) override;
    void MessageLine(const std::string& line) override;

    std::FILE* m_out;
    std::ostream& m_err;
    bool m_written = true;
};
