// Losing the window system while the program runs (logging out, a dropped
// remote session, the X server restarting).
#pragma once

// Lives while the program runs in its Qt application: if the connection to
// the window system breaks meanwhile, the process ends at once with status 1
// and one line on stderr, before any global object's destructor can reach a
// window system that is gone.
class WindowSystemLoss {
public:
    WindowSystemLoss();
    ~WindowSystemLoss();
    WindowSystemLoss(const WindowSystemLoss&) = delete;
    WindowSystemLoss& operator=(const WindowSystemLoss&) = delete;
};
