/*
 * Turns a steady-clock moment into an absolute timerfd setting, and a socket notifier sets m_fired
 * once the event loop finds the descriptor readable. Aim clears the flag and drains any unread
 * expiry before setting the timer, so that an old expiry is not taken for the new moment.
 */
#include "platform/qt/moment_timer.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <algorithm>
#include <cstdint>

MomentTimer::MomentTimer(QObject* parent)
    : QObject(parent), m_descriptor(timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC)) {
    if (m_descriptor < 0) return;
    m_notifier = new QSocketNotifier(m_descriptor, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        Drain();
        m_fired = true;
    });
}

MomentTimer::~MomentTimer() {
    // The notifier must go before the descriptor it watches is closed.
    delete m_notifier;
    if (m_descriptor >= 0) close(m_descriptor);
}

void MomentTimer::Drain() {
    std::uint64_t expirations = 0;
    // The descriptor is non-blocking: with no expiry left, read fails instead of waiting, which
    // ends the loop.
    while (read(m_descriptor, &expirations, sizeof expirations) > 0) {
    }
}

void MomentTimer::Aim(std::chrono::steady_clock::time_point moment) {
    m_fired = false;
    if (m_descriptor < 0) return;
    Drain();
    // The steady clock is CLOCK_MONOTONIC; a zero setting disarms the timer.
    itimerspec setting{};
    if (moment != std::chrono::steady_clock::time_point::max()) {
        using namespace std::chrono;
        const nanoseconds since = duration_cast<nanoseconds>(moment.time_since_epoch());
        // A moment at or before the clock's start fires at once.
        const nanoseconds at = std::max(since, nanoseconds(1));
        // A moment of 2.5 s becomes 2 and 500000000, as tv_nsec must stay below one second.
        setting.it_value.tv_sec = static_cast<time_t>(duration_cast<seconds>(at).count());
        setting.it_value.tv_nsec = static_cast<long>((at % seconds(1)).count());
    }
    timerfd_settime(m_descriptor, TFD_TIMER_ABSTIME, &setting, nullptr);
}
