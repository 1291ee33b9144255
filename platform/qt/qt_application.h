// The Qt host's application object. No exception may unwind through Qt's
// event delivery, so one that a handler of ours throws (running out of
// memory, above all) is caught where Qt delivers the event, the modal loop it
// ran under is ended, and it is thrown again where our own code called into
// Qt: the event pump and the end of a modal box or dialog.
#pragma once

#include <QApplication>
#include <exception>

class QtApplication : public QApplication {
public:
    QtApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Throws again the first exception a handler threw since the last call;
    // does nothing when none did.
    static void RethrowHandlerFailure();

private:
    static std::exception_ptr s_handlerFailure;
};
