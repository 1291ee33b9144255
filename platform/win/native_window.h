// A top-level window as USER and GDI know it (HWND): a host window with a
// menu bar and, below it, the client area. The client area shows a picture
// that GDI presents into; the toolbar and status bar lie inside it, as on
// Windows. While the virtual video adapter holds an exclusive display mode,
// the window is full screen without its bars and shows the adapter's visible
// page instead, scaled to a 4:3 picture with black borders.
#pragma once

#include <memory>

#include "platform/host/host_window.h"
#include "platform/win/exclusive_mode.h"

class NativeWindow : public HostWindowEvents {
public:
    NativeWindow();
    virtual ~NativeWindow();
    NativeWindow(const NativeWindow&) = delete;
    NativeWindow& operator=(const NativeWindow&) = delete;

    // The host's window; it lives as long as this object.
    HostWindow& Host() const { return *m_host; }
    // What GDI has presented to the client area, in client coordinates.
    HostImage& ClientImage() { return m_host->ClientImage(); }
    // Repaints part of the client area now from the client picture, without
    // calling `OnClientPaint`: what GDI drew is already there. Inside a paint of
    // the client area it does nothing, as that paint shows the client picture
    // when the hook returns.
    void RepaintClient(const HostRect& area) { m_host->RepaintClient(area); }

    // Exclusive display mode of the virtual video adapter (exclusive_mode.h):
    // the window's menu bar goes while it lasts, and the window's owner hides
    // its bars for it (OnDisplayModeChange).
    void EnterDisplayMode(int width, int height);
    // Shows a page of the current display mode (width x height, RGB).
    void ShowDisplayPage(const HostImage& page) { m_host->ShowDisplayPage(page); }
    void LeaveDisplayMode();
    bool InDisplayMode() const { return m_host->InDisplayMode(); }
    // The page shown in the display mode.
    const HostImage& DisplayPage() const { return m_host->DisplayPage(); }

    // Whether the window has the keyboard focus of the desktop.
    bool IsActiveWindow() const { return m_host->IsActive(); }
    // How many times the window has lost activation; the video adapter
    // compares it to see whether its surfaces were lost.
    int ActivationLossCount() const { return m_activationLosses; }

    // The window of this host window's events, or null when it is none of ours.
    static NativeWindow* FromHost(HostWindowEvents* events);

protected:
    // Called when the client area must be painted, before the client picture
    // is shown; the frame window presents its current frame here.
    virtual void OnClientPaint() {}
    // Called after the client area changed its size.
    virtual void OnClientResize(int /*width*/, int /*height*/) {}
    // Called when the window gains or loses activation.
    virtual void OnActivationChange(bool /*active*/) {}
    // Called as the exclusive display mode begins (on true) and after it
    // ended.
    virtual void OnDisplayModeChange(bool /*on*/) {}

    void OnHostPaint() override { OnClientPaint(); }
    void OnHostResize(int width, int height) override { OnClientResize(width, height); }
    void OnHostActivation(bool active) override;

private:
    friend class WindowRef;
    std::unique_ptr<HostWindow> m_host;
    ExclusiveMode m_exclusive;
    int m_activationLosses = 0;
    // Shared with every `WindowRef` to this window; gone with the window.
    std::shared_ptr<NativeWindow*> m_self;
};

using HWND = NativeWindow*;

// A reference to a window that reads null once the window is gone, as a
// stale handle fails every call on Windows.
class WindowRef {
public:
    WindowRef() = default;
    WindowRef(HWND window) : m_self(window != nullptr ? window->m_self : nullptr) {}
    HWND get() const {
        const auto self = m_self.lock();
        return self != nullptr ? *self : nullptr;
    }
    operator HWND() const { return get(); }
    HWND operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    std::weak_ptr<NativeWindow*> m_self;
};
