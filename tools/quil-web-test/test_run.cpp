#include "tools/quil-web-test/test_run.h"

#include <emscripten.h>

#include <set>

#include "platform/host/host_window.h"
#include "platform/web/page_bridge.h"
#include "platform/web/web_dialog.h"
#include "platform/win/afx_virtual_keys.h"
#include "tools/headless-run/key_stroke.h"

namespace {

// Longest the run keeps the browser waiting, in ms.
constexpr double kLongestRunMs = 50;

}  // namespace

TestRun::TestRun(const RunOptions& options) : VirtualClockRun(options) {
    // The Options dialog gets the boxes asked for ticked; every dialog is
    // closed with OK.
    SetWebDialogAnswerer([this](HostDialogEvents& events) {
        // Each box once: a click ticks a clear box, and every box starts clear.
        const std::set<int> boxes(Options().optionBoxes.begin(), Options().optionBoxes.end());
        for (int id : boxes) events.OnHostClick(id);
        events.OnHostClick(IDOK);
    });
}

// The answerer holds this, so it must not outlive the object.
TestRun::~TestRun() { SetWebDialogAnswerer({}); }

void TestRun::PressKey(RenderKey key) {
    const KeyStroke stroke = StrokeOf(key);
    page::QueueKeyStroke(stroke.virtualKey, stroke.modifiers);
}

void TestRun::FrameShown(const CapturedFrame& frame) {
    // Assigning replaces the previous frame, so m_bytes holds one frame at a time, with the
    // palette behind the indices.
    m_bytes.assign(frame.indices.begin(), frame.indices.end());
    m_bytes.insert(m_bytes.end(), frame.palette.begin(), frame.palette.end());
    page::RecordFrame(m_bytes);
}

void TestRun::BeforePass() {
    const double now = emscripten_get_now();
    if (now - m_lastTurn < kLongestRunMs) return;
    page::YieldBriefly();
    // Read again after the yield, so that the browser's own time is not counted. With the last
    // turn at 100, a pass at 149 goes straight on and one at 150 yields.
    m_lastTurn = emscripten_get_now();
}
