// The pixel size of the emulated desktop: how many screen pixels one of its
// pixels takes along each side, so that a window made for a 640 x 480
// desktop is neither a stamp on a large screen nor larger than a small one.
#pragma once

// The rows of a main window in desktop pixels, each as its host draws it.
struct MainWindowRows {
    int frame;  // caption and borders
    int menuBar;
    int toolBar;
    int statusLine;
};

// The picture's rows, between the toolbar and the status line.
constexpr int kPictureRows = 200;

// The height of a main window of these rows: what the main frame's fit of
// the picture makes of it.
constexpr int MainWindowHeight(const MainWindowRows& rows) {
    return rows.frame + rows.menuBar + rows.toolBar + kPictureRows + rows.statusLine;
}

// The largest whole number N for which a window of `windowHeight` desktop
// pixels, shown N times as large, fits in two thirds of the screen's
// `availableHeight`; at least 1, also when even that does not fit.
int WindowScale(int availableHeight, int windowHeight);
