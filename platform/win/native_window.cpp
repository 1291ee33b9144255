#include "platform/win/native_window.h"

#include "platform/host/host.h"

NativeWindow::NativeWindow()
    : m_host(TheHost().CreateWindow(*this)),
      m_exclusive(*m_host),
      m_self(std::make_shared<NativeWindow*>(this)) {}

NativeWindow::~NativeWindow() = default;

NativeWindow* NativeWindow::FromHost(HostWindowEvents* events) {
    return dynamic_cast<NativeWindow*>(events);
}

void NativeWindow::EnterDisplayMode(int width, int height) {
    // The window's place is kept with its menu bar and bars still shown;
    // the mode's page then covers the whole window.
    const bool entering = !m_exclusive.IsOn();
    m_exclusive.Enter(width, height);
    if (!entering) return;
    m_host->SetMenuBarVisible(false);
    OnDisplayModeChange(true);
}

void NativeWindow::LeaveDisplayMode() {
    if (!m_exclusive.IsOn()) return;
    m_exclusive.Leave();
    m_host->SetMenuBarVisible(true);
    OnDisplayModeChange(false);
}

void NativeWindow::OnHostActivation(bool active) {
    // A window inside another program's window is never activated, nor
    // loses anything by it.
    if (m_host->IsInsideAnotherWindow()) return;
    if (!active) ++m_activationLosses;
    m_exclusive.OnActivation(active);
    OnActivationChange(active);
}
