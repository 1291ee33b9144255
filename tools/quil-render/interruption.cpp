#include "tools/quil-render/interruption.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstring>

namespace {

// Lock-free atomics, safe in a handler on any of the process's threads.
std::atomic<int> theSignal{0};

// What the handler removes; it reads the name only while partialSet holds.
std::atomic<bool> partialSet{false};
int partialFolder = -1;
char partialName[256];

void OnInterrupt(int signal) {
    int none = 0;
    if (theSignal.compare_exchange_strong(none, signal)) return;
    if (partialSet) ::unlinkat(partialFolder, partialName, 0);
    // Ending by the signal itself tells the caller (a shell) what happened.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

}  // namespace

void CatchInterruptions() {
    struct sigaction action = {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    // A signal ignored from the start (SIGINT for a shell's background job)
    // stays ignored.
    for (const int signal : kInterruptingSignals) {
        struct sigaction inherited = {};
        if (sigaction(signal, nullptr, &inherited) == 0 && inherited.sa_handler != SIG_IGN)
            sigaction(signal, &action, nullptr);
    }
    std::signal(SIGXFSZ, SIG_IGN);
}

int InterruptingSignal() { return theSignal; }

void SetPartialFile(int folder, const char* name) {
    partialSet = false;
    if (name == nullptr || std::strlen(name) >= sizeof partialName) return;
    partialFolder = folder;
    std::strcpy(partialName, name);
    partialSet = true;
}
