// The pixel size of the emulated desktop: how many screen pixels one of its
// pixels takes along each side, so that a window made for a 640 x 480
// desktop is neither a stamp on a large screen nor larger than a small one.
#pragma once

// The main window's height in desktop pixels: frame, menu, toolbar, the
// 200 rows of the picture and the status line.
constexpr int kMainWindowHeight = 300;

// The largest whole number N for which a window of `windowHeight` desktop
// pixels, shown N times as large, fits in two thirds of the screen's
// `availableHeight`; at least 1, also when even that does not fit.
int WindowScale(int availableHeight, int windowHeight);
