// The loop a screen saver runs the started program in, on X11 (quil-saver)
// and on Windows (quil.scr): once the display is full screen the title
// stands for a while, then Start is pressed, as Space does, so that the
// tunnel plays again and again; when the saver is told to end, the main
// window is closed, which leaves full screen and ends the loop.
#pragma once

#include <functional>

// How long the title stands before Start, in ms of the program's clock.
constexpr unsigned kSaverTitleMs = 3000;

// Runs the program's passes until it quits, pressing Start titleMs after the
// display first goes full screen (at once for 0) and closing the main window
// once toEnd() says so; the program's exit status.
int RunSaverLoop(unsigned titleMs, const std::function<bool()>& toEnd);
