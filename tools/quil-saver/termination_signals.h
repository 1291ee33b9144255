// SIGTERM and SIGINT, with which a screen saver ends its hack, turned into a
// call from the Qt event loop, so that the program ends as its window's
// close box would end it.
#pragma once

#include <functional>
#include <memory>

class QSocketNotifier;

class TerminationSignals {
public:
    // Catches the signals from now on; one that comes before `CallOnSignal`
    // waits for it.
    TerminationSignals();
    // Gives the signals their default action back.
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // Calls handler from the event loop at each signal; the Qt application
    // must exist, and outlive this object.
    void CallOnSignal(std::function<void()> handler);

private:
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::function<void()> m_handler;
};
