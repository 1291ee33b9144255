// The moment the event pump waits for: a waitable timer, of high resolution
// where Windows has them (from Windows 10 1803), else an ordinary one with
// the system timer at 1 ms for the process's life.
#pragma once

#include <chrono>

#include "platform/win32/windows_api.h"

class MomentTimer {
public:
    MomentTimer();
    ~MomentTimer();
    MomentTimer(const MomentTimer&) = delete;
    MomentTimer& operator=(const MomentTimer&) = delete;

    // Sets the timer for moment of the steady clock (at once when it has
    // come); the handle is signalled then.
    void Aim(std::chrono::steady_clock::time_point moment);
    HANDLE Handle() const { return m_timer; }

private:
    HANDLE m_timer = nullptr;
    bool m_periodRaised = false;
};
