/*
 * Starts the program in the page and serves its event loop through one shared host object.
 * RunProgram loads the title face and fits the desktop before any program code runs; from then on
 * ProcessEvents gives the browser its turn, lets each registered window deliver what waits for it,
 * and runs the deferred deletions. Windows enter and leave the list themselves, and the scale
 * chosen by FitDesktop turns viewport sizes into desktop sizes for placing windows and dialogs.
 */
#include "platform/web/web_host.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>

#include "platform/host/box_placement.h"
#include "platform/host/window_scale.h"
#include "platform/web/page_bridge.h"
#include "platform/web/web_dialog.h"
#include "platform/web/web_font.h"
#include "platform/web/web_window.h"

namespace {

// Longest the program runs without giving the browser its turn: a frame at
// 60 Hz.
constexpr auto kLongestRun = std::chrono::microseconds(16667);

// Where the page puts the title face it serves, in the program's files.
constexpr const char* kTitleFaceFile = "/title-face.ttf";

}  // namespace

WebHost& TheWebHost() {
    static WebHost host;
    return host;
}

Host& TheHost() { return TheWebHost(); }

int WebHost::RunProgram(int argc, char** argv, const std::function<int()>& program) {
    m_arguments.assign(argv, argv + argc);
    // A face the program cannot size its text by stops it before it starts.
    if (std::FILE* file = std::fopen(kTitleFaceFile, "rb")) {
        std::vector<std::uint8_t> face;
        std::uint8_t chunk[4096];
        while (const std::size_t count = std::fread(chunk, 1, sizeof chunk, file))
            face.insert(face.end(), chunk, chunk + count);
        std::fclose(file);
        std::string error;
        // A missing file is no error and leaves m_titleFace empty; a file that is there but cannot
        // be read as a face ends the run with status 1.
        m_titleFace = ReadFaceMetrics(face, &error);
        if (!m_titleFace) {
            // The + 1 skips the leading slash, so the message starts with "title-face.ttf: ".
            page::ShowStartError(std::string(kTitleFaceFile + 1) + ": " + error);
            return 1;
        }
    }
    // Comes before the program and the test mode, since AvailableScreenSize divides by the scale
    // set here.
    FitDesktop();
    if (m_testMode && argc > 1 && std::string(argv[1]) == "--test") {
        // With the arguments "quil --test a b", Arguments() gives only "quil" and the test mode
        // gets "a" and "b".
        m_arguments.resize(1);
        return m_testMode(std::vector<std::string>(argv + 2, argv + argc));
    }
    // Where a desktop program's window just goes, the page says what happened.
    const int status = program();
    page::ShowEnded(status != 0 ? m_lastBoxText : std::string());
    return status;
}

std::optional<std::size_t> WebHost::OptionValues(const std::string& /*argument*/,
                                                 std::size_t /*following*/) const {
    // The page's words reach `RunProgram` alone; the program reads none.
    return std::nullopt;
}

std::unique_ptr<HostWindow> WebHost::CreateWindow(HostWindowEvents& events) {
    return std::make_unique<WebWindow>(events);
}

// The list does not own its windows: WebWindow adds itself in its constructor and removes itself
// in its destructor.
void WebHost::AddWindow(WebWindow* window) { m_windows.push_back(window); }

void WebHost::RemoveWindow(WebWindow* window) { std::erase(m_windows, window); }

HostWindowEvents* WebHost::ActiveWindow() const {
    for (WebWindow* window : m_windows)
        if (window->IsActive()) return &window->Events();
    return nullptr;
}

void WebHost::FitDesktop() {
    m_scale = WindowScale(page::ViewportSize().height, MainWindowHeight(WebWindow::kRows));
    page::SetDesktopScale(m_scale);
}

bool WebHost::ProgramActive() const { return ActiveWindow() != nullptr; }

HostSize WebHost::AvailableScreenSize() const {
    const HostSize viewport = page::ViewportSize();
    // Whole desktop pixels only: a viewport 1283 wide at scale 2 gives 641.
    return {viewport.width / m_scale, viewport.height / m_scale};
}

unsigned WebHost::LockedKeys() const { return page::LockedKeys(); }

void PlaceModalOver(HostWindow* owner) {
    const page::ModalFrame frame = page::MeasureModal();
    const HostSize desktop = TheWebHost().AvailableScreenSize();
    // The cast relies on every HostWindow here being a WebWindow, the one kind CreateWindow makes.
    // A hidden owner, or one in display mode, counts as none.
    const bool ownerShown =
        owner != nullptr && static_cast<WebWindow*>(owner)->IsShown() && !owner->InDisplayMode();
    const HostRect area = PlaceBox(frame.size, frame.captionWidth,
                                   ownerShown ? std::optional(owner->Geometry()) : std::nullopt,
                                   {0, 0, desktop.width, desktop.height});
    page::PlaceModal(area);
}

std::unique_ptr<HostDialog> WebHost::CreateDialog(const HostDialogLayout& layout, HostWindow* owner,
                                                  HostDialogEvents& events) {
    if (layout.messageBox)
        for (const HostDialogControl& control : layout.controls)
            if (control.kind == DialogItemKind::Text) m_lastBoxText = control.text;
    // With several text controls in a message box, the last one's text is what was kept.
    return std::make_unique<WebDialog>(layout, owner, events);
}

std::unique_ptr<HostFont> WebHost::CreateFont(const HostFontRequest& request) {
    return std::make_unique<WebFont>(request);
}

// Returns true when any window delivered something. When paced, it first waits for an animation
// frame if a frame was shown since the last wait or 16667 microseconds have passed; otherwise it
// goes straight to the windows.
bool WebHost::ProcessEvents() {
    if (m_paced) {
        const auto now = std::chrono::steady_clock::now();
        if (m_frameShown || now - m_lastTurn >= kLongestRun) {
            page::WaitAnimationFrame();
            m_frameShown = false;
            // Read again after the wait, so the time spent waiting does not count towards the next
            // run.
            m_lastTurn = std::chrono::steady_clock::now();
        }
    }
    // The loop walks a copy of the list and looks each pointer up in the real one before using it.
    // DeliverEvents stands left of the || so that an earlier true cannot skip it.
    bool delivered = false;
    // A window may go while its events are delivered.
    for (WebWindow* window : std::vector<WebWindow*>(m_windows))
        if (std::find(m_windows.begin(), m_windows.end(), window) != m_windows.end())
            delivered = window->DeliverEvents() || delivered;
    DeleteScheduledObjects();
    return delivered;
}

void WebHost::DeleteLater(std::function<void()> deleter) {
    m_scheduledDeletions.push_back(std::move(deleter));
}

void WebHost::DeleteScheduledObjects() {
    // The list is taken out first: a deleter that calls DeleteLater then adds to the emptied
    // member, not to the vector being walked, and its object waits for the next call.
    std::vector<std::function<void()>> deletions = std::move(m_scheduledDeletions);
    m_scheduledDeletions.clear();
    for (auto& deleter : deletions) deleter();
}

// Rounds up to whole milliseconds, so 3.2 ms left sleeps for 4 and the sleep is not cut short of
// the moment. A moment already past returns at once.
void WebHost::WaitUntil(std::chrono::steady_clock::time_point moment) {
    const auto now = std::chrono::steady_clock::now();
    if (moment > now)
        emscripten_sleep(
            unsigned(std::chrono::ceil<std::chrono::milliseconds>(moment - now).count()));
}

// The help page and other files beside the program lie beside the page,
// which serves them; the program's own file system does not hold them.
bool WebHost::OpenFile(const std::string& path) {
    // Only the last part of the path is kept: "docs/help.htm" opens "help.htm".
    const std::size_t slash = path.find_last_of('/');
    page::OpenUrl(slash == std::string::npos ? path : path.substr(slash + 1));
    return true;
}
