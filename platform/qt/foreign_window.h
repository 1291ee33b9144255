// A window of another program on the X server that the program is given to
// draw in, as a screen saver gives its hacks a window (or the root window).
// The program watches its size and its end, and never changes it: no
// property, no cursor, no focus, no grab. Its own window lies inside it.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QSize>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QWindow;

class ForeignWindow : public QAbstractNativeEventFilter {
public:
    using WindowId = std::uint32_t;

    // The window id on the application's X server (0: the root window of
    // its screen), or null with error set to one line saying why: no X
    // server behind the application, or no such window.
    static std::unique_ptr<ForeignWindow> Open(WindowId id, std::string& error);
    ~ForeignWindow() override;
    ForeignWindow(const ForeignWindow&) = delete;
    ForeignWindow& operator=(const ForeignWindow&) = delete;

    // Qt's stand-in for the window, to be the parent of a window of ours.
    QWindow* Window() const { return m_window.get(); }
    // Its size in pixels, as last reported.
    QSize Size() const { return m_size; }

    // Called from the event pump when the window changes size, and once
    // when it is destroyed.
    void SetResizeHandler(std::function<void(QSize)> handler) {
        m_resizeHandler = std::move(handler);
    }
    void SetGoneHandler(std::function<void()> handler) { m_goneHandler = std::move(handler); }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    ForeignWindow(WindowId id, QSize size);

    WindowId m_id;
    QSize m_size;
    bool m_gone = false;
    std::unique_ptr<QWindow> m_window;
    std::function<void(QSize)> m_resizeHandler;
    std::function<void()> m_goneHandler;
};
