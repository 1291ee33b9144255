// SIGINT, SIGTERM and the other signals that would end the process by
// default (a closed terminal's SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM)
// end a recording in two steps: the first asks the run to stop after the
// frame in hand and finish its file, so that what was recorded plays; a
// second ends the process at once, after removing the file that was being
// written.
#pragma once

#include <array>
#include <csignal>

constexpr std::array<int, 7> kInterruptingSignals = {SIGINT,  SIGTERM, SIGHUP, SIGQUIT,
                                                     SIGUSR1, SIGUSR2, SIGALRM};

// Installs the handlers, except for a signal ignored from the start; a file
// size limit then fails the write that reaches it (which the writers report)
// instead of killing the process.
void CatchInterruptions();
// The signal that asked the run to stop, or 0.
int InterruptingSignal();
// The file a second signal removes: the name in the open folder, until
// replaced or cleared with nullptr.
void SetPartialFile(int folder, const char* name);
