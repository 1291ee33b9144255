/*
 * Creates the host window with this object as its event receiver, counts activation losses before
 * passing the change on, and casts host events back.
 */
#include "platform/win/native_window.h"

#include "platform/host/host.h"

NativeWindow::NativeWindow()
    : m_host(TheHost().CreateWindow(*this)), m_self(std::make_shared<NativeWindow*>(this)) {}

NativeWindow::~NativeWindow() = default;

NativeWindow* NativeWindow::FromHost(HostWindowEvents* events) {
    return dynamic_cast<NativeWindow*>(events);
}

void NativeWindow::OnHostActivation(bool active) {
    if (!active) ++m_activationLosses;
    OnActivationChange(active);
}
