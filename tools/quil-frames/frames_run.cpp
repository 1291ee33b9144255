#include "tools/quil-frames/frames_run.h"

#include <set>

#include "app/main_frame.h"
#include "app/resources/resource_ids.h"
#include "platform/host/virtual_keys.h"
#include "platform/win32/win32_access.h"

namespace {

struct KeyStroke {
    unsigned virtualKey;
    unsigned modifiers;  // kHost* bits
};

KeyStroke StrokeOf(RenderKey key) {
    switch (key) {
        case RenderKey::Space:
            return {VK_SPACE, 0};
        case RenderKey::F2:
            return {VK_F2, 0};
        case RenderKey::F4:
            return {VK_F4, 0};
        case RenderKey::F9:
            return {VK_F9, 0};
        case RenderKey::F11:
            return {VK_F11, 0};
        case RenderKey::Esc:
            return {VK_ESCAPE, 0};
        case RenderKey::P:
            return {'P', 0};
        case RenderKey::AltF4:
            return {VK_F4, kHostAlt};
    }
    return {0, 0};
}

}  // namespace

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
