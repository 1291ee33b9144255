#include "tools/quil-saver/termination_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>

namespace {

// The pipe from the signal handler to the event loop: writing one byte is
// all a handler may safely do.
int thePipe[2] = {-1, -1};

constexpr int kSignals[] = {SIGTERM, SIGINT};

void NoteSignal(int) {
    const int saved = errno;
    const char byte = 1;
    // A full pipe holds signals enough already.
    [[maybe_unused]] const ssize_t written = write(thePipe[1], &byte, 1);
    errno = saved;
}

}  // namespace

TerminationSignals::TerminationSignals() {
    if (pipe2(thePipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    struct sigaction action = {};
    action.sa_handler = NoteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kSignals) sigaction(signal, &action, nullptr);
}

TerminationSignals::~TerminationSignals() {
    m_notifier.reset();
    for (const int signal : kSignals) ::signal(signal, SIG_DFL);
    for (int& end : thePipe) {
        if (end >= 0) close(end);
        end = -1;
    }
}

void TerminationSignals::CallOnSignal(std::function<void()> handler) {
    m_handler = std::move(handler);
    if (thePipe[0] < 0) return;
    m_notifier = std::make_unique<QSocketNotifier>(thePipe[0], QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] {
        char bytes[16];
        while (read(thePipe[0], bytes, sizeof bytes) > 0) {
        }
        if (m_handler) m_handler();
    });
}
