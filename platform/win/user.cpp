#include "platform/win/user.h"

#include <utility>

#include "platform/host/host.h"

struct CursorShape {
    HostCursor shape;
};

namespace {

constexpr CursorShape kArrow{HostCursor::Arrow};

WindowRef captureWindow;
HCURSOR currentCursor = &kArrow;
// The window whose cursor was last changed, so that it can be changed back.
WindowRef cursorWindow;

NativeWindow* CursorTarget() {
    if (captureWindow) return captureWindow;
    return NativeWindow::FromHost(TheHost().ActiveWindow());
}

}  // namespace

// The capture is recorded, not passed to the host as a pointer grab: the
// program captures only its full-screen window, which has the mouse anyway,
// and a grab would hold the whole desktop's pointer should the program stop.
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
        if (cursorWindow && cursorWindow != target) cursorWindow->Host().UnsetCursor();
        cursorWindow = target;
        target->Host().SetCursor(cursor ? cursor->shape : HostCursor::Blank);
    }
    return std::exchange(currentCursor, cursor);
}

HCURSOR GetCursor() { return currentCursor; }
