// `QtHostWindow`'s input: activation, keys (to the owner first), the close
// request.
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QWindow>

#include "platform/qt/qt_host_window.h"
#include "platform/qt/qt_keys.h"

void QtHostWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange) m_events.OnHostActivation(isActiveWindow());
}

bool QtHostWindow::IsOwnWidget(QObject* watched) const {
    if (!watched->isWidgetType()) return false;
    QWidget* window = static_cast<QWidget*>(watched)->window();
    return window == this || m_popups.contains(window);
}

bool QtHostWindow::eventFilter(QObject* watched, QEvent* event) {
    // On Wayland the window gets new buffers when it comes back from full
    // screen with its decorations, and Qt's paint of the whole window then
    // does not reach the screen (the bars stay blank); the bars' own paints
    // do. They repaint whenever the window is exposed.
    if (event->type() == QEvent::Expose && watched == windowHandle() &&
        windowHandle()->isExposed()) {
        RepaintBars();
        return false;
    }
    if (watched == m_menuBar && ReportMenuBarPointer(event)) return true;
    const auto type = event->type();
    const bool keyEvent =
        type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride;
    if (!keyEvent || m_passingKeyOn || watched == this || !IsOwnWidget(watched)) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // No shortcut of Qt's own (the menu bar's mnemonics) takes a key: every
    // key comes as a key press.
    if (type == QEvent::ShortcutOverride) {
        key->accept();
        return true;
    }
    const bool inPopup = static_cast<QWidget*>(watched)->window() != this;
    if (type == QEvent::KeyRelease) {
        // Releases in the window reach keyReleaseEvent; a popup keeps its own.
        if (!inPopup) return false;
        m_events.OnHostKeyUp(HostKeyFromQt(*key));
        return true;
    }
    // A key of one of the window's widgets goes to the owner first; the
    // widget gets what the owner leaves, and its parents do not offer it
    // to the owner again. A popup does nothing with keys of its own.
    if (m_events.OnHostKeyDown(HostKeyFromQt(*key)) || inPopup) return true;
    m_passingKeyOn = true;
    QCoreApplication::sendEvent(watched, event);
    m_passingKeyOn = false;
    // Used up here, whatever the widget did: Qt offers no parent the key again.
    event->accept();
    return true;
}

void QtHostWindow::keyPressEvent(QKeyEvent* event) {
    if (m_passingKeyOn || !m_events.OnHostKeyDown(HostKeyFromQt(*event)))
        QMainWindow::keyPressEvent(event);
}

void QtHostWindow::keyReleaseEvent(QKeyEvent* event) {
    m_events.OnHostKeyUp(HostKeyFromQt(*event));
    QMainWindow::keyReleaseEvent(event);
}

void QtHostWindow::closeEvent(QCloseEvent* event) {
    if (m_events.OnHostCloseRequest())
        QMainWindow::closeEvent(event);
    else
        event->ignore();
}

bool QtHostWindow::event(QEvent* event) {
    // The status line's prompts are the owner's (OnHostToolButtonPointer).
    if (event->type() == QEvent::StatusTip) return true;
    return QMainWindow::event(event);
}
