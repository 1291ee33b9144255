#include "tools/quil-render/headless_run.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstdlib>
#include <string>

#include "app/demo_app.h"
#include "app/main_frame.h"
#include "app/resources/resource_ids.h"
#include "core/scene.h"
#include "display/screen_manager.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "scenes/title_scene.h"
#include "tools/quil-render/frame_writers.h"
#include "tools/quil-render/present_capture.h"

namespace {

constexpr DWORD kTickMs = 16;
// Start-up takes a handful of passes (size messages, full screen); a frame
// normally one. More than this means the program has stopped presenting.
constexpr int kMaxPasses = 1000;
constexpr int kSettlePasses = 10;

}  // namespace

HeadlessRun::HeadlessRun(const RenderOptions& options) : m_options(options) {
    std::sort(m_options.startAt.begin(), m_options.startAt.end());
    // The clock stands still until the first frame: the window records it at
    // construction, and each frame moves it on by one tick, so the first
    // frame and every one after it find exactly one tick due.
    SetTimeSource([this] { return m_now; });
    FrameClock::SetPresentObserver([this](Display& display) {
        const bool shown =
            !m_recording || CapturePresent(display, theScreenManager.m_frameBuffer, m_frame);
        m_presented = shown ? 1 : -1;
        m_presentedEnding = theCurrentScene == &theTitleScene && theTitleScene.m_showingsLeft == 0;
    });
}

HeadlessRun::~HeadlessRun() {
    FrameClock::SetPresentObserver({});
    SetMessageBoxAnswerer({});
    SetTimeSource({});
}

CMainFrame* HeadlessRun::MainFrame() { return static_cast<CMainFrame*>(theApp.m_pMainWnd); }

bool HeadlessRun::Pass() {
    LONG idleCount = 0;
    while (m_idle && !theApp.PeekMessage())
        if (!theApp.OnIdle(idleCount++)) m_idle = FALSE;
    while (theApp.PeekMessage()) {
        if (!theApp.PumpMessage()) return false;
        if (!m_idle && theApp.IsIdleMessage()) m_idle = TRUE;
    }
    if (CMainFrame* frame = MainFrame()) frame->DoFrame();
    return true;
}

bool HeadlessRun::PassUntil(const std::function<bool()>& done) {
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        if (done()) return true;
        if (!Pass()) return false;
    }
    return done();
}

bool HeadlessRun::Settle() {
    for (int pass = 0; pass < kSettlePasses; ++pass)
        if (!Pass()) return false;
    return true;
}

bool HeadlessRun::StartUp(std::ostream& err) {
    SetMessageBoxAnswerer([this, &err](const std::string& text, UINT) {
        std::string line = text;
        std::replace(line.begin(), line.end(), '\n', ' ');
        err << "quil-render: " << line << '\n';
        m_boxShown = true;
        return IDOK;
    });
    if (!theApp.InitInstance()) {
        if (!m_boxShown) err << "quil-render: the program did not start\n";
        return false;
    }
    // The window corrects its size until the picture fits; the first fit
    // sizes the title scene and enters full screen.
    const bool fitted = PassUntil([] {
        return MainFrame() != nullptr && MainFrame()->m_bFitted != 0 &&
               theCurrentScene->m_sized != 0;
    });
    if (!fitted || !Settle()) {
        err << "quil-render: the window never fitted its picture\n";
        return false;
    }
    if (m_options.window && theScreenManager.IsFullScreen()) {
        MainFrame()->OnFullScreen();
        const bool windowed = PassUntil([] {
            return !theScreenManager.IsFullScreen() &&
                   theScreenManager.m_current == theScreenManager.m_windowed &&
                   theCurrentScene->m_sized != 0;
        });
        if (!windowed || !Settle()) {
            err << "quil-render: the window did not come back from full screen\n";
            return false;
        }
    }
    // The scenes' constructors seeded from the real clock; the main scene
    // draws its first random numbers when Start first runs it.
    std::srand(m_options.seed);
    return true;
}

HeadlessRun::FrameResult HeadlessRun::RunFrame() {
    m_now += kTickMs;
    m_presented = 0;
    if (!PassUntil([this] { return m_presented != 0; })) return FrameResult::Ended;
    return m_presented > 0 ? FrameResult::Shown : FrameResult::NoPicture;
}

void HeadlessRun::PressStart() {
    // The F2 command, through the window's message map.
    if (CMainFrame* frame = MainFrame()) frame->OnCmdMsg(ID_FILE_START, nullptr);
}

void HeadlessRun::ShutDown() {
    if (CMainFrame* frame = MainFrame()) {
        // Closing leaves full screen and posts the quit message, which ends the loop.
        frame->close();
        for (int pass = 0; pass < kMaxPasses && Pass(); ++pass) {
        }
    }
    theApp.ExitInstance();
    // Windows that were destroyed delete themselves once the loop is left.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

int HeadlessRun::Render(FrameWriter& writer, std::ostream& err) {
    if (!StartUp(err)) {
        ShutDown();
        return 1;
    }
    int status = 0;
    std::size_t nextStart = 0;
    const auto pressStartsAfter = [&](int frame) {
        for (; nextStart < m_options.startAt.size() && m_options.startAt[nextStart] == frame;
             ++nextStart)
            PressStart();
    };
    pressStartsAfter(0);
    int endingFrames = 0;
    for (int frame = 1; m_options.frames == 0 || frame <= m_options.frames; ++frame) {
        const FrameResult result = RunFrame();
        if (result == FrameResult::Ended) {
            if (!m_boxShown) err << "quil-render: the program ended before frame " << frame << '\n';
            status = 1;
            break;
        }
        if (result == FrameResult::NoPicture) {
            err << "quil-render: frame " << frame << " shows no 320 x 200 picture\n";
            status = 1;
            break;
        }
        if (!writer.Write(m_frame)) {
            err << "quil-render: cannot write frame " << frame << " to " << m_options.out << '\n';
            status = 2;
            break;
        }
        pressStartsAfter(frame);
        endingFrames = m_presentedEnding ? endingFrames + 1 : 0;
        if (m_options.frames == 0 && endingFrames == kEndingFrames &&
            nextStart == m_options.startAt.size())
            break;
    }
    if (status == 0 && !writer.Finish()) {
        err << "quil-render: cannot write " << m_options.out << '\n';
        status = 2;
    }
    ShutDown();
    return status;
}
