// The real program as a screen saver's hack: the application object starts
// its main window as always (pack, fonts, title scene, fit, full screen),
// only that the window lies inside the window it is given and its full
// screen fills that window. The run ticks LOOP (and the options asked for),
// lets the title stand a moment (or not at all with --no-title), then
// presses Start, as Space does, so that the tunnel plays again and again
// through the frame clock, the scenes and the full-screen display. It
// answers no box: whatever the program would have said goes on one line.
#pragma once

#include <ostream>

#include "tools/quil-saver/saver_command.h"

class ForeignWindow;
class TerminationSignals;

// Runs the program in place until a signal comes, place goes away (status 0
// for both) or the program fails (status 1, with one line on err).
int RunSaver(ForeignWindow& place, const SaverOptions& options, TerminationSignals& termination,
             std::ostream& err);
