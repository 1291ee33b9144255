#include "tools/quil-web-test/test_run.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "app/demo_app.h"
#include "app/main_frame.h"
#include "app/resources/resource_ids.h"
#include "core/scene.h"
#include "display/screen_manager.h"
#include "platform/clock.h"
#include "platform/host/host.h"
#include "platform/message_box.h"
#include "platform/resource_strings.h"
#include "platform/web/page_bridge.h"
#include "platform/web/web_dialog.h"
#include "scenes/demo_scene.h"
#include "tools/quil-web-test/frame_bytes.h"

namespace {

// Start-up takes a handful of passes (size messages, full screen); a frame
// normally one. More than this means the program has stopped presenting.
constexpr int kMaxPasses = 1000;
constexpr int kSettlePasses = 10;
// Longest the run keeps the browser waiting, in ms.
constexpr double kLongestRunMs = 50;

std::string LastLine(const std::string& text) {
    std::istringstream lines(text);
    std::string line, last;
    while (std::getline(lines, line)) last = line;
    return last;
}

}  // namespace

TestRun::TestRun(const TestRunOptions& options) : m_options(options) {
    // The clock stands at 0 until the first DoFrame: the window records it
    // at construction, so the first frame finds exactly its own time due.
    SetTimeSource([this] { return DWORD(m_now); });
    FrameClock::SetPresentObserver([this](Display& display) {
        const double started = emscripten_get_now();
        const bool shown = ReadShownFrame(display, theScreenManager.m_frameBuffer, m_bytes);
        if (shown) page::RecordFrame(m_bytes);
        m_presented = shown ? 1 : -1;
        if (CMainFrame* frame = MainFrame())
            m_ticks += std::min(frame->m_nTicks, std::int32_t(FrameClock::kMaxTicksPerFrame));
        m_readingMs += emscripten_get_now() - started;
    });
    FrameClock::SetSceneStartObserver([this](Scene& scene) { NoteSceneStart(scene); });
    SetMessageBoxAnswerer([this](const std::string& text, UINT type) {
        // Every load failure is reported as its file name over "load error.".
        if (LastLine(text) == LoadResourceString(IDS_LOAD_ERROR)) m_loadError = true;
        return DefaultButton(type);
    });
    // The Options dialog gets the boxes asked for ticked; every dialog is
    // closed with OK.
    SetWebDialogAnswerer([this](HostDialog& dialog, HostDialogEvents& events) {
        for (int id : m_options.optionBoxes) dialog.SetCheck(id, true);
        events.OnHostOK();
    });
}

TestRun::~TestRun() {
    SetWebDialogAnswerer({});
    SetMessageBoxAnswerer({});
    FrameClock::SetSceneStartObserver({});
    FrameClock::SetPresentObserver({});
    SetTimeSource({});
}

CMainFrame* TestRun::MainFrame() { return static_cast<CMainFrame*>(theApp.m_pMainWnd); }

std::int64_t TestRun::ClockAt(std::int64_t n) const {
    // Whole milliseconds of n frames at the exact rate: the fractions add up.
    return n * 1000 * m_options.fpsDenominator / m_options.fpsNumerator;
}

void TestRun::NoteSceneStart(Scene& scene) {
    const bool main = &scene == &theDemoScene;
    m_scenes += main ? ",main" : ",ending";
    // NextScene runs inside DoFrame only when the scene ended by itself.
    if (!main || m_inDoFrame)
        m_standingSince = m_now;
    else
        m_standingSince.reset();
}

void TestRun::GiveBrowserItsTurn() {
    const double now = emscripten_get_now();
    if (now - m_lastTurn < kLongestRunMs) return;
    page::YieldBriefly();
    m_lastTurn = emscripten_get_now();
}

bool TestRun::Pass(bool frame) {
    const std::int64_t next = ClockAt(m_doFrames + 1);
    if (frame) {
        for (; m_nextKey < m_options.keys.size() && m_options.keys[m_nextKey].ms <= next;
             ++m_nextKey) {
            const TestKeyPress& press = m_options.keys[m_nextKey];
            page::QueueKeyStroke(press.virtualKey, press.modifiers);
        }
    }
    GiveBrowserItsTurn();
    return theApp.RunPass([this, frame, next](CMainFrame& mainFrame) {
        if (!frame) return;
        ++m_doFrames;
        m_now = next;
        m_inDoFrame = true;
        m_readingMs = 0;
        const double started = emscripten_get_now();
        mainFrame.DoFrame();
        m_frameMs += emscripten_get_now() - started - m_readingMs;
        m_inDoFrame = false;
    });
}

template <typename Done>
bool TestRun::SettleUntil(Done done) {
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        if (done()) return true;
        if (!Pass(false)) return false;
    }
    return done();
}

bool TestRun::Settle() {
    for (int pass = 0; pass < kSettlePasses; ++pass)
        if (!Pass(false)) return false;
    return true;
}

bool TestRun::StartUp() {
    if (!theApp.InitInstance()) return false;
    // The window corrects its size until the picture fits; the first fit
    // sizes the title scene and enters full screen.
    const bool fitted = SettleUntil([] {
        return MainFrame() != nullptr && MainFrame()->m_bFitted != 0 &&
               theCurrentScene->m_sized != 0;
    });
    if (!fitted || !Settle()) return false;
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

TestRun::FrameResult TestRun::NextFrame() {
    m_presented = 0;
    for (int pass = 0; pass < kMaxPasses && m_presented == 0; ++pass)
        if (!Pass(true)) return FrameResult::Ended;
    return m_presented > 0 ? FrameResult::Shown : FrameResult::NoPicture;
}

bool TestRun::PlayedThrough() const {
    return m_nextKey == m_options.keys.size() && m_standingSince &&
           m_now - *m_standingSince >= kPlayedThroughMs;
}

void TestRun::ShutDown() {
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
