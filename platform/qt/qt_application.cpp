#include "platform/qt/qt_application.h"

#include <QWidget>
#include <utility>

std::exception_ptr QtApplication::s_handlerFailure;

QtApplication::QtApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // The menu bar is the window's own, drawn by Qt: a desktop's global menu
    // would take the menu out of the window, and asking the session bus for
    // one needs a thread, which a start-up short of threads waits for for
    // ever.
    setAttribute(Qt::AA_DontUseNativeMenuBar);
}

bool QtApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        if (!s_handlerFailure) s_handlerFailure = std::current_exception();
        // The modal box or dialog whose loop delivered the event ends, so
        // that the failure reaches the code that opened it.
        if (QWidget* modal = activeModalWidget()) modal->close();
        return false;
    }
}

void QtApplication::RethrowHandlerFailure() {
    if (std::exception_ptr failure = std::exchange(s_handlerFailure, nullptr))
        std::rethrow_exception(failure);
}
