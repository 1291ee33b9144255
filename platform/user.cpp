#include "platform/user.h"

#include <QApplication>
#include <QPointer>
#include <utility>

struct CursorShape {
    Qt::CursorShape shape;
};

namespace {

constexpr CursorShape kArrow{Qt::ArrowCursor};

QPointer<NativeWindow> captureWindow;
HCURSOR currentCursor = &kArrow;
// The window whose cursor was last changed, so that it can be changed back.
QPointer<NativeWindow> cursorWindow;

NativeWindow* CursorTarget() {
    if (captureWindow) return captureWindow;
    if (qApp == nullptr) return nullptr;
    return dynamic_cast<NativeWindow*>(QApplication::activeWindow());
}

}  // namespace

// The capture is recorded, not passed to Qt as a pointer grab: the program
// captures only its full-screen window, which has the mouse anyway, and a
// grab would hold the whole desktop's pointer should the program stop.
HWND SetCapture(HWND window) {
    NativeWindow* previous = captureWindow;
    captureWindow = window;
    return previous;
}

BOOL ReleaseCapture() {
    captureWindow = nullptr;
    return TRUE;
}

HWND GetCapture() { return captureWindow; }

HCURSOR SetCursor(HCURSOR cursor) {
    if (NativeWindow* target = CursorTarget()) {
        if (cursorWindow && cursorWindow != target) cursorWindow->unsetCursor();
        cursorWindow = target;
        target->setCursor(cursor ? cursor->shape : Qt::BlankCursor);
    }
    return std::exchange(currentCursor, cursor);
}

HCURSOR GetCursor() { return currentCursor; }
