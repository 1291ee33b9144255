// The application's never-waiting loop over the real main window: the frame
// clock reads the clock once per call, so counting reads counts frames.
#include <QObject>

#include "platform/win/afx_win_app.h"
#include "tests/app/app_fixture.h"

namespace {

constexpr QEvent::Type kTestEvent = QEvent::User;

// Counts the test events it receives.
class Counter : public QObject {
public:
    int received = 0;

protected:
    bool event(QEvent* event) override {
        if (event->type() != kTestEvent) return QObject::event(event);
        ++received;
        return true;
    }
};

}  // namespace

class IdleLoopTest : public AppTest {};

TEST_F(IdleLoopTest, WithNothingWaitingEachPassRunsOneFrameAndQuitEndsTheLoopAtOnce) {
    ASSERT_TRUE(Start());
    int reads = 0;
    m_onClock = [&reads] {
        if (++reads == 50) AfxPostQuitMessage(0);
    };
    EXPECT_EQ(theApp.Run(), 0);
    // The quit posted during the 50th frame ends the loop before another.
    EXPECT_EQ(reads, 50);
    EXPECT_NE(theApp.m_pMainWnd, nullptr);
}

TEST_F(IdleLoopTest, AllWaitingEventsAreHandledBeforeTheNextFrame) {
    ASSERT_TRUE(Start());
    Counter counter;
    int reads = 0;
    std::vector<int> receivedAtFrame;
    m_onClock = [&] {
        receivedAtFrame.push_back(counter.received);
        ++reads;
        if (reads % 3 == 1) {
            // Three waiting events, one of which posts a fourth.
            for (int i = 0; i < 3; ++i)
                QCoreApplication::postEvent(&counter, new QEvent(kTestEvent));
            QMetaObject::invokeMethod(
                &counter,
                [&counter] { QCoreApplication::postEvent(&counter, new QEvent(kTestEvent)); },
                Qt::QueuedConnection);
        }
        if (reads == 10) AfxPostQuitMessage(0);
    };
    EXPECT_EQ(theApp.Run(), 0);
    // Posted at frames 1, 4 and 7; all four handled by the frame after.
    const std::vector<int> expected = {0, 4, 4, 4, 8, 8, 8, 12, 12, 12};
    EXPECT_EQ(receivedAtFrame, expected);
}
