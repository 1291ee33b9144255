#include "platform/qt/embedded_host_window.h"

#include <QWindow>

#include "platform/qt/foreign_window.h"

namespace {

ForeignWindow* thePlace = nullptr;

// Where the window waits before the display mode: far outside the given
// window, which clips it away (X positions are 16-bit).
constexpr int kOutside = -30000;

}  // namespace

void MakeWindowsInside(ForeignWindow* place) { thePlace = place; }

ForeignWindow* WindowPlace() { return thePlace; }

EmbeddedHostWindow::EmbeddedHostWindow(HostWindowEvents& events, ForeignWindow& place)
    : QtHostWindow(events), m_place(place) {
    m_place.SetResizeHandler([this](QSize size) {
        if (InDisplayMode()) setGeometry(QRect(QPoint(0, 0), size));
    });
}

EmbeddedHostWindow::~EmbeddedHostWindow() { m_place.SetResizeHandler({}); }

void EmbeddedHostWindow::Show() {
    if (windowHandle() == nullptr || windowHandle()->parent() != m_place.Window()) {
        // No window manager handles a window inside another (nor one put
        // straight on the root window), and it never asks for the focus.
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_X11DoNotAcceptFocus);
        setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint |
                       Qt::WindowDoesNotAcceptFocus);
        winId();
        windowHandle()->setParent(m_place.Window());
        move(kOutside, kOutside);
    }
    QtHostWindow::Show();
}

void EmbeddedHostWindow::Close() {
    hide();
    QtHostWindow::Close();
}

void EmbeddedHostWindow::FillScreen() { setGeometry(QRect(QPoint(0, 0), m_place.Size())); }
