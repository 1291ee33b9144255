#include "tools/quil-frames/frames_run.h"

#include <set>

#include "app/main_frame.h"
#include "app/resources/resource_ids.h"
#include "platform/win32/win32_access.h"
#include "tools/headless-run/key_stroke.h"

FramesRun::FramesRun(const RunOptions& options, std::FILE* out, std::ostream& err)
    : VirtualClockRun(options), m_out(out), m_err(err) {
    // The Options dialog gets the boxes asked for ticked; every dialog is
    // closed with OK.
    SetWin32DialogAnswerer([this](HostDialogEvents& events) {
        // Each box once: a click ticks a clear box, and every box starts clear.
        const std::set<int> boxes(Options().optionBoxes.begin(), Options().optionBoxes.end());
        for (int id : boxes) events.OnHostClick(id);
        events.OnHostClick(IDOK);
    });
}

FramesRun::~FramesRun() { SetWin32DialogAnswerer({}); }

void FramesRun::PressKey(RenderKey key) {
    CMainFrame* frame = MainFrame();
    if (frame == nullptr) return;
    const KeyStroke stroke = StrokeOf(key);
    PostKeyStroke(frame->Host(), stroke.virtualKey, stroke.modifiers);
}

void FramesRun::FrameShown(const CapturedFrame& frame) {
    m_written =
        m_written &&
        std::fwrite(frame.indices.data(), 1, frame.indices.size(), m_out) == frame.indices.size() &&
        std::fwrite(frame.palette.data(), 1, frame.palette.size(), m_out) == frame.palette.size();
}

void FramesRun::MessageLine(const std::string& line) { m_err << line << '\n'; }
