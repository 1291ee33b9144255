#include "platform/qt/window_system_loss.h"

#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>

#include "platform/qt/x_connection.h"

// Xlib's macros clash with Qt's names, so it comes after every Qt header.
#include <X11/Xlib.h>
#include <xcb/xcb.h>

namespace {

// Set while the program runs.
bool theProgramRunning = false;
// While the program runs on X: its connection, and the handlers it replaced.
xcb_connection_t* theConnection = nullptr;
QtMessageHandler thePreviousHandler = nullptr;
XIOErrorHandler thePreviousIoErrorHandler = nullptr;

[[noreturn]] void EndForTheBrokenConnection() {
    std::fputs("The X11 connection broke; quil has to close.\n", stderr);
    std::_Exit(1);
}

// Qt's xcb connection, once the X connection is broken, warns about what
// it can no longer do before it notices the break itself, prints its own
// line and calls `exit()`: the first of its messages ends the process.
void EndOnMessageAfterTheBreak(QtMsgType type, const QMessageLogContext& context,
                               const QString& text) {
    if (xcb_connection_has_error(theConnection) != 0) EndForTheBrokenConnection();
    thePreviousHandler(type, context, text);
}

// Xlib, which OpenGL drives on X, may notice the break first; its own
// handler would print several lines before its `exit()`.
int EndOnXlibIoError(Display*) { EndForTheBrokenConnection(); }

// Any other `exit()` while the program runs comes from the window system
// going away: the program and its windows still stand, and the global
// objects' destructors would reach a window system that is gone.
void EndWithoutTheWindowSystem() {
    if (theProgramRunning) std::_Exit(1);
}

}  // namespace

WindowSystemLoss::WindowSystemLoss() {
    std::atexit(EndWithoutTheWindowSystem);
    theConnection = XConnection();
    if (theConnection != nullptr) {
        thePreviousIoErrorHandler = XSetIOErrorHandler(EndOnXlibIoError);
        thePreviousHandler = qInstallMessageHandler(EndOnMessageAfterTheBreak);
    }
    theProgramRunning = true;
}

WindowSystemLoss::~WindowSystemLoss() {
    theProgramRunning = false;
    if (theConnection == nullptr) return;
    qInstallMessageHandler(thePreviousHandler);
    XSetIOErrorHandler(thePreviousIoErrorHandler);
    theConnection = nullptr;
}
