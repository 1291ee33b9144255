// A kernel timer (timerfd) aimed at a moment of the steady clock, watched by
// Qt's event loop: what ends the host's wait between passes when no event
// comes first. A Qt timer counts whole milliseconds from when it is started;
// this one wakes the loop at the moment itself.
#pragma once

#include <QObject>
#include <chrono>

class QSocketNotifier;

class MomentTimer : public QObject {
public:
    // Owned by parent (the application), whose event loop watches it.
    explicit MomentTimer(QObject* parent);
    ~MomentTimer() override;

    // Fires once at moment, or never for `time_point::max()`; replaces any
    // earlier aim and forgets a firing not yet asked for.
    void Aim(std::chrono::steady_clock::time_point moment);
    // False when the system gave no timer: nothing can end a wait then.
    bool IsValid() const { return m_notifier != nullptr; }
    // Whether the aimed moment has fired since Aim (the loop dispatched it).
    bool Fired() const { return m_fired; }

private:
    void Drain();

    int m_descriptor;
    QSocketNotifier* m_notifier = nullptr;
    bool m_fired = false;
};
