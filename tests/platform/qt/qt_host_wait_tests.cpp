#include <gtest/gtest.h>

#include <QTimer>
#include <chrono>

#include "platform/host/host.h"

namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

// Waits until the moment, going on while the waits report events (the
// application's own start-up may still post some); the last wait's result.
bool WaitThrough(steady_clock::time_point moment) {
    for (int i = 0; i < 100; ++i)
        if (!TheHost().WaitForEvents(moment)) return false;
    return true;
}

// The wait between passes ends at its moment, not before, and reports no
// event of the program's for it; a moment already past ends it at once.
TEST(QtHostWait, EndsAtTheMomentWithoutAnEvent) {
    for (const milliseconds ahead :
         {milliseconds(-100), milliseconds(0), milliseconds(5), milliseconds(20)}) {
        const steady_clock::time_point moment = steady_clock::now() + ahead;
        EXPECT_FALSE(WaitThrough(moment)) << ahead.count() << " ms";
        EXPECT_GE(steady_clock::now(), moment) << ahead.count() << " ms";
    }
}

// An event ends the wait before its moment and is dispatched, and the
// moment of a wait that an event ended does not end the next wait early.
TEST(QtHostWait, AnEventEndsItAndIsDispatched) {
    int fired = 0;
    QTimer::singleShot(milliseconds(5), [&fired] { ++fired; });
    for (int i = 0; i < 100 && fired == 0; ++i)
        EXPECT_TRUE(TheHost().WaitForEvents(steady_clock::now() + milliseconds(1000)));
    EXPECT_EQ(fired, 1);
    const steady_clock::time_point moment = steady_clock::now() + milliseconds(10);
    EXPECT_FALSE(WaitThrough(moment));
    EXPECT_GE(steady_clock::now(), moment);
}

}  // namespace
