/*
 * Keeps one shared host that windows and dialogs report to as they are made or destroyed. A window
 * is listed for as long as it lives, a bar fills and clears a slot in its window, and a dialog
 * leaves a copy behind. Geometry and activation changes are stored first, then passed to the
 * window's events.
 */
#include "tests/support/recording_host/recording_host.h"

#include <algorithm>

namespace {

// A bar that tells its window where it is while it lives.
class OwnedBar : public RecordingBar {
public:
    // The slot is held by reference, so the window must outlive its bar.
    explicit OwnedBar(RecordingBar*& slot) : m_slot(slot) { m_slot = this; }
    ~OwnedBar() override { m_slot = nullptr; }

private:
    RecordingBar*& m_slot;
};

// A window that leaves the host's list when it goes.
class ListedWindow : public RecordingWindow {
public:
    explicit ListedWindow(HostWindowEvents& windowEvents) : RecordingWindow(windowEvents) {
        TheRecordingHost().windows.push_back(this);
    }
    ~ListedWindow() override { std::erase(TheRecordingHost().windows, this); }
};

// A dialog that leaves a copy of itself with the host when it goes.
class KeptDialog : public RecordingDialog {
public:
    using RecordingDialog::RecordingDialog;
    // The copy is a plain RecordingDialog, so destroying it records nothing further.
    ~KeptDialog() override { TheRecordingHost().dialogs.push_back(*this); }
};

}  // namespace

Host& TheHost() { return TheRecordingHost(); }

RecordingHost& TheRecordingHost() {
    static RecordingHost host;
    return host;
}

int RecordingDialog::RunModal() {
    running = true;
    ended = false;
    if (TheRecordingHost().whileDialogRuns) TheRecordingHost().whileDialogRuns(*this);
    running = false;
    // The flag tells a dialog ended with 0 from one never ended, which gives -1.
    return ended ? result : -1;
}

void RecordingDialog::End(int value) {
    if (!running) return;
    result = value;
    ended = true;
}

std::unique_ptr<HostToolBar> RecordingWindow::CreateToolBar() {
    return std::make_unique<OwnedBar>(toolBar);
}

std::unique_ptr<HostStatusBar> RecordingWindow::CreateStatusBar() {
    return std::make_unique<OwnedBar>(statusBar);
}

void RecordingWindow::SetGeometry(const HostRect& area) {
    geometry = area;
    // Resized before the event, so a handler already sees the new client size.
    m_client.Resize(area.width, area.height);
    events.OnHostResize(area.width, area.height);
}

void RecordingWindow::Resize(int width, int height) {
    SetGeometry({geometry.x, geometry.y, width, height});
}

void RecordingWindow::EnterDisplayMode(int width, int height) {
    inDisplayMode = true;
    m_page = HostImage(width, height);
}

void RecordingWindow::LeaveDisplayMode() {
    inDisplayMode = false;
    m_page = HostImage();
}

void RecordingWindow::Activate(bool now) {
    active = now;
    events.OnHostActivation(now);
}

std::unique_ptr<HostWindow> RecordingHost::CreateWindow(HostWindowEvents& events) {
    return std::make_unique<ListedWindow>(events);
}

HostWindowEvents* RecordingHost::ActiveWindow() const {
    // Windows start active and activating one leaves the others as they are, so the oldest active
    // window wins.
    for (RecordingWindow* window : windows)
        if (window->active) return &window->events;
    return nullptr;
}

std::unique_ptr<HostDialog> RecordingHost::CreateDialog(const HostDialogLayout& layout, HostWindow*,
                                                        HostDialogEvents& events) {
    return std::make_unique<KeptDialog>(layout, events);
}

void RecordingHost::DeleteScheduledObjects() {
    std::vector<std::function<void()>> deleters;
    // A deleter may schedule another while the loop runs; the swap keeps the looped vector
    // unchanged, and the newcomer waits for the next call.
    deleters.swap(m_deleters);
    for (auto& deleter : deleters) deleter();
}
