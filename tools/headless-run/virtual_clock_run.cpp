#include "tools/headless-run/virtual_clock_run.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <sstream>

#include "app/demo_app.h"
#include "app/main_frame.h"
#include "app/resources/resource_ids.h"
#include "core/scene.h"
#include "display/screen_manager.h"
#include "platform/host/host.h"
#include "platform/win/clock.h"
#include "platform/win/message_box.h"
#include "platform/win/resource_strings.h"
#include "scenes/demo_scene.h"
#include "tools/headless-run/present_capture.h"

namespace {

// Start-up takes a handful of passes (size messages, full screen); a frame
// normally one. More than this means the program has stopped presenting.
constexpr int kMaxPasses = 1000;
constexpr int kSettlePasses = 10;

// Milliseconds of the steady clock, for timing frames.
double NowMs() {
    using Ms = std::chrono::duration<double, std::milli>;
    return Ms(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

VirtualClockRun::VirtualClockRun(const RunOptions& options) : m_options(options) {
    // The clock stands at 0 until the first `DoFrame`: the window records it
    // at construction, so the first frame finds exactly its own time due.
    SetTimeSource([this] { return DWORD(m_now); });
    FrameClock::SetPresentObserver([this](Display& display) {
        const double started = NowMs();
        const bool shown =
            !m_recording || CapturePresent(display, theScreenManager.m_frameBuffer, m_frame);
        if (shown && m_recording) FrameShown(m_frame);
        m_presented = shown ? 1 : -1;
        if (CMainFrame* frame = MainFrame())
            m_ticks += std::min(frame->m_nTicks, std::int32_t(FrameClock::kMaxTicksPerFrame));
        m_presentMs += NowMs() - started;
    });
    FrameClock::SetSceneStartObserver([this](Scene& scene) { NoteSceneStart(scene); });
    SetMessageBoxAnswerer([this](const std::string& text, UINT type) {
        NoteMessageBox(text);
        return DefaultButton(type);
    });
}

VirtualClockRun::~VirtualClockRun() {
    SetMessageBoxAnswerer({});
    FrameClock::SetSceneStartObserver({});
    FrameClock::SetPresentObserver({});
    SetTimeSource({});
}

CMainFrame* VirtualClockRun::MainFrame() { return static_cast<CMainFrame*>(theApp.m_pMainWnd); }

std::int64_t VirtualClockRun::ClockAt(std::int64_t n) const {
    // Whole milliseconds of n frames at the exact rate: the fractions add up.
    return n * 1000 * m_options.fps.denominator / m_options.fps.numerator;
}

void VirtualClockRun::NoteMessageBox(const std::string& text) {
    std::istringstream lines(text);
    std::string line, last;
    while (std::getline(lines, line)) {
        MessageLine(line);
        last = line;
    }
    // Every load failure is reported as its file name over "load error.".
    if (last == LoadResourceString(IDS_LOAD_ERROR)) m_loadError = true;
}

void VirtualClockRun::NoteSceneStart(Scene& scene) {
    const bool main = &scene == &theDemoScene;
    m_scenes += main ? ",main" : ",ending";
    // `NextScene` runs inside `DoFrame` only when the scene ended by itself.
    if (!main || m_inDoFrame)
        m_standingSince = m_now;
    else
        m_standingSince.reset();
}

bool VirtualClockRun::Pass(bool frame) {
    const std::int64_t next = ClockAt(m_doFrames + 1);
    if (frame) {
        for (; m_nextKey < m_options.keys.size() && m_options.keys[m_nextKey].ms <= next;
             ++m_nextKey)
            PressKey(m_options.keys[m_nextKey].key);
    }
    BeforePass();
    return theApp.RunPass([this, frame, next](CMainFrame& mainFrame) {
        if (!frame) return;
        ++m_doFrames;
        m_now = next;
        m_inDoFrame = true;
        m_presentMs = 0;
        const double started = NowMs();
        mainFrame.DoFrame();
        m_frameMs += NowMs() - started - m_presentMs;
        m_inDoFrame = false;
    });
}

template <typename Condition>
bool VirtualClockRun::SettleUntil(Condition done) {
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        if (done()) return true;
        if (!Pass(false)) return false;
    }
    return done();
}

bool VirtualClockRun::Settle() {
    for (int pass = 0; pass < kSettlePasses; ++pass)
        if (!Pass(false)) return false;
    return true;
}

bool VirtualClockRun::StartUp() {
    if (!theApp.InitInstance()) {
        if (!m_loadError) StartFailed(StartFailure::NotStarted);
        return false;
    }
    // The window corrects its size until the picture fits; the first fit
    // sizes the title scene and enters full screen.
    const bool fitted = SettleUntil([] {
        return MainFrame() != nullptr && MainFrame()->m_bFitted != 0 &&
               theCurrentScene->m_sized != 0;
    });
    if (!fitted || !Settle()) {
        if (!m_loadError) StartFailed(StartFailure::NeverFitted);
        return false;
    }
    if (!m_options.optionBoxes.empty()) {
        MainFrame()->OnCmdMsg(ID_FILE_OPTIONS, nullptr);
        if (!Settle()) return false;
    }
    m_scenes = "title";
    m_standingSince = 0;
    // The scenes' constructors seeded from the real clock; the main scene
    // draws its first random numbers when it is first started.
    std::srand(m_options.seed);
    return true;
}

VirtualClockRun::FrameResult VirtualClockRun::NextFrame() {
    m_presented = 0;
    for (int pass = 0; pass < kMaxPasses && m_presented == 0; ++pass)
        if (!Pass(true)) return FrameResult::Ended;
    return m_presented > 0 ? FrameResult::Shown : FrameResult::NoPicture;
}

bool VirtualClockRun::PlayedThrough() const {
    return m_nextKey == m_options.keys.size() && m_standingSince &&
           m_now - *m_standingSince >= kPlayedThroughMs;
}

std::string VirtualClockRun::Summary(int frames) const {
    return "frames " + std::to_string(frames) + " ticks " + std::to_string(m_ticks) + " scenes " +
           m_scenes;
}

bool VirtualClockRun::Done(int frames) const {
    return m_options.frames != 0 ? frames >= m_options.frames : PlayedThrough();
}

void VirtualClockRun::ShutDown() {
    if (CMainFrame* frame = MainFrame()) {
        // Closing leaves full screen and posts the quit message, which ends the loop.
        frame->SendMessage(WM_CLOSE);
        for (int pass = 0; pass < kMaxPasses && Pass(false); ++pass) {
        }
    }
    theApp.ExitInstance();
    // Windows that were destroyed delete themselves once the loop is left.
    TheHost().DeleteScheduledObjects();
}
