#include <gtest/gtest.h>

#include <QTimer>
#include <new>

#include "platform/host/host.h"
#include "platform/qt/qt_application.h"
#include "platform/win/message_box.h"

namespace {

// An exception thrown by a handler never unwinds through Qt: it comes out
// of the event pump, once.
TEST(QtApplicationTest, AHandlersExceptionComesOutOfTheEventPumpOnce) {
    int after = 0;
    QTimer::singleShot(0, [] { throw std::bad_alloc(); });
    QTimer::singleShot(0, [&after] { ++after; });
    EXPECT_THROW(
        {
            for (int i = 0; i < 100; ++i) TheHost().ProcessEvents();
        },
        std::bad_alloc);
    EXPECT_NO_THROW(TheHost().ProcessEvents());
    // Events after the failing one were still delivered.
    EXPECT_EQ(after, 1);
}

// A handler that fails under a modal box ends the box, and the exception
// comes out where the box was opened.
TEST(QtApplicationTest, AHandlerFailingUnderAModalBoxEndsTheBox) {
    QTimer::singleShot(0, [] { throw std::bad_alloc(); });
    EXPECT_THROW(AfxMessageBox("waiting"), std::bad_alloc);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_NO_THROW(TheHost().ProcessEvents());
}

}  // namespace
