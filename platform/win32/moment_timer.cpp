/*
 * Holds one waitable timer for the event pump and turns a moment of the steady clock into the
 * relative due time Windows takes.
 */
#include "platform/win32/moment_timer.h"

#include <timeapi.h>

#include <algorithm>

namespace {

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
constexpr DWORD CREATE_WAITABLE_TIMER_HIGH_RESOLUTION = 2;
#endif

}  // namespace

MomentTimer::MomentTimer() {
    m_timer = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                     TIMER_ALL_ACCESS);
    if (m_timer != nullptr) return;
    m_timer = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
    // The ordinary timer is only as fine as the system timer, so the period is raised too. Success
    // is remembered because timeEndPeriod must match a timeBeginPeriod that worked.
    m_periodRaised = timeBeginPeriod(1) == TIMERR_NOERROR;
}

MomentTimer::~MomentTimer() {
    if (m_periodRaised) timeEndPeriod(1);
    if (m_timer != nullptr) CloseHandle(m_timer);
}

void MomentTimer::Aim(std::chrono::steady_clock::time_point moment) {
    const auto wait = std::max(moment - std::chrono::steady_clock::now(),
                               std::chrono::steady_clock::duration::zero());
    // Negative: relative, in units of 100 ns.
    LARGE_INTEGER due;
    // A wait of 2.5 ms is 2,500,000 ns, so the due time is -25,000. The floor of 1 keeps the value
    // negative, and so relative, for a moment already past.
    due.QuadPart = -std::max<LONGLONG>(
        1, std::chrono::duration_cast<std::chrono::nanoseconds>(wait).count() / 100);
    SetWaitableTimer(m_timer, &due, 0, nullptr, nullptr, FALSE);
}
