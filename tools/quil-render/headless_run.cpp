#include "tools/quil-render/headless_run.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>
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
#include "platform/qt/qt_host_access.h"
#include "platform/resource_strings.h"
#include "scenes/demo_scene.h"
#include "scenes/title_scene.h"
#include "tools/quil-render/present_capture.h"

namespace {

// Start-up takes a handful of passes (size messages, full screen); a frame
// normally one. More than this means the program has stopped presenting.
constexpr int kMaxPasses = 1000;
constexpr int kSettlePasses = 10;

struct KeyStroke {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* text;
};

KeyStroke StrokeOf(RenderKey key) {
    switch (key) {
        case RenderKey::Space:
            return {Qt::Key_Space, Qt::NoModifier, " "};
        case RenderKey::F2:
            return {Qt::Key_F2, Qt::NoModifier, ""};
        case RenderKey::F4:
            return {Qt::Key_F4, Qt::NoModifier, ""};
        case RenderKey::F9:
            return {Qt::Key_F9, Qt::NoModifier, ""};
        case RenderKey::F11:
            return {Qt::Key_F11, Qt::NoModifier, ""};
        case RenderKey::Esc:
            return {Qt::Key_Escape, Qt::NoModifier, "\x1b"};
        case RenderKey::P:
            return {Qt::Key_P, Qt::NoModifier, "p"};
        case RenderKey::AltF4:
            return {Qt::Key_F4, Qt::AltModifier, ""};
    }
    return {Qt::Key_unknown, Qt::NoModifier, ""};
}

}  // namespace

HeadlessRun::HeadlessRun(const RenderOptions& options, std::ostream& err)
    : m_options(options), m_err(err) {
    // The clock stands at 0 until the first DoFrame: the window records it
    // at construction, so the first frame finds exactly its own time due.
    SetTimeSource([this] { return DWORD(m_now); });
    FrameClock::SetPresentObserver([this](Display& display) {
        const bool shown =
            !m_recording || CapturePresent(display, theScreenManager.m_frameBuffer, m_frame);
        m_presented = shown ? 1 : -1;
        if (CMainFrame* frame = MainFrame())
            m_ticks += std::min(frame->m_nTicks, std::int32_t(FrameClock::kMaxTicksPerFrame));
    });
    FrameClock::SetSceneStartObserver([this](Scene& scene) { NoteSceneStart(scene); });
    SetMessageBoxAnswerer([this](const std::string& text, UINT type) {
        std::istringstream lines(text);
        std::string line;
        while (std::getline(lines, line)) m_err << line << '\n';
        // Every load failure is reported as its file name over "load error.".
        if (line == LoadResourceString(IDS_LOAD_ERROR)) m_loadError = true;
        return DefaultButton(type);
    });
    // The Options dialog gets the boxes asked for ticked; every dialog is
    // closed with OK.
    SetDialogAnswerer([this](QDialog& dialog) {
        for (int id : m_options.optionBoxes)
            if (auto* box = dialog.findChild<QCheckBox*>(QString::number(id)))
                if (!box->isChecked()) box->click();
        if (auto* ok = dialog.findChild<QPushButton*>(QString::number(IDOK)))
            ok->click();
        else
            dialog.accept();
    });
}

HeadlessRun::~HeadlessRun() {
    SetDialogAnswerer({});
    SetMessageBoxAnswerer({});
    FrameClock::SetSceneStartObserver({});
    FrameClock::SetPresentObserver({});
    SetTimeSource({});
}

CMainFrame* HeadlessRun::MainFrame() { return static_cast<CMainFrame*>(theApp.m_pMainWnd); }

std::int64_t HeadlessRun::ClockAt(std::int64_t n) const {
    // Whole milliseconds of n frames at the exact rate: the fractions add up.
    return n * 1000 * m_options.fps.denominator / m_options.fps.numerator;
}

void HeadlessRun::NoteSceneStart(Scene& scene) {
    const bool main = &scene == &theDemoScene;
    m_scenes += main ? ",main" : ",ending";
    // NextScene runs inside DoFrame only when the scene ended by itself.
    if (!main || m_inDoFrame)
        m_standingSince = m_now;
    else
        m_standingSince.reset();
}

void HeadlessRun::PressKey(RenderKey key) {
    CMainFrame* frame = MainFrame();
    if (frame == nullptr) return;
    // A key goes where the window's keyboard focus is, as a real one would.
    QtHostWindow& window = QtWindowOf(frame);
    QWidget* target = window.focusWidget() != nullptr ? window.focusWidget() : &window;
    const KeyStroke stroke = StrokeOf(key);
    QCoreApplication::postEvent(
        target, new QKeyEvent(QEvent::KeyPress, stroke.key, stroke.modifiers, stroke.text));
    QCoreApplication::postEvent(
        target, new QKeyEvent(QEvent::KeyRelease, stroke.key, stroke.modifiers, stroke.text));
}

bool HeadlessRun::Pass(bool frame) {
    const std::int64_t next = ClockAt(m_doFrames + 1);
    if (frame) {
        for (; m_nextKey < m_options.keys.size() && m_options.keys[m_nextKey].ms <= next;
             ++m_nextKey)
            PressKey(m_options.keys[m_nextKey].key);
    }
    return theApp.RunPass([this, frame, next](CMainFrame& mainFrame) {
        if (!frame) return;
        ++m_doFrames;
        m_now = next;
        m_inDoFrame = true;
        mainFrame.DoFrame();
        m_inDoFrame = false;
    });
}

template <typename Done>
bool HeadlessRun::SettleUntil(Done done) {
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        if (done()) return true;
        if (!Pass(false)) return false;
    }
    return done();
}

bool HeadlessRun::Settle() {
    for (int pass = 0; pass < kSettlePasses; ++pass)
        if (!Pass(false)) return false;
    return true;
}

bool HeadlessRun::StartUp() {
    if (!theApp.InitInstance()) {
        if (!m_loadError) m_err << "quil-render: the program did not start\n";
        return false;
    }
    // The window corrects its size until the picture fits; the first fit
    // sizes the title scene and enters full screen.
    const bool fitted = SettleUntil([] {
        return MainFrame() != nullptr && MainFrame()->m_bFitted != 0 &&
               theCurrentScene->m_sized != 0;
    });
    if (!fitted || !Settle()) {
        if (!m_loadError) m_err << "quil-render: the window never fitted its picture\n";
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

HeadlessRun::FrameResult HeadlessRun::NextFrame() {
    m_presented = 0;
    for (int pass = 0; pass < kMaxPasses && m_presented == 0; ++pass)
        if (!Pass(true)) return FrameResult::Ended;
    return m_presented > 0 ? FrameResult::Shown : FrameResult::NoPicture;
}

bool HeadlessRun::PlayedThrough() const {
    return m_nextKey == m_options.keys.size() && m_standingSince &&
           m_now - *m_standingSince >= kPlayedThroughMs;
}

void HeadlessRun::ShutDown() {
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
