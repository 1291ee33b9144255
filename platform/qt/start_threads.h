// Qt makes threads of its own as a program starts on a desktop (the X
// connection's reader; the session bus that accessibility asks), and when
// one cannot be made it waits for ever for the thread to answer. Before Qt
// starts, the program makes as many threads itself: when it cannot (a
// limit on processes or on address space), it says so in one line and
// ends with status 1 instead.
#pragma once

// The threads Qt may make at start-up on a desktop.
constexpr int kStartThreads = 3;

// Whether kStartThreads threads can be made at once now; false after
// printing "<program>: cannot start: <reason>".
bool CanMakeStartThreads(const char* programPath);
