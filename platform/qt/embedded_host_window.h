// The host's window inside a window of another program (`ForeignWindow`), as
// a screen saver's hack draws in the window it is given. Its own X window is
// a child of the given one. Until the display mode it lies outside the given
// window, where nothing of it shows while the program fits its picture; the
// display mode then fills the given window, and follows its size, where the
// program's own window fills the screen. It is never activated, takes no
// keyboard focus and changes no cursor.
#pragma once

#include "platform/qt/qt_host_window.h"

class ForeignWindow;

class EmbeddedHostWindow : public QtHostWindow {
public:
    // place must outlive the window.
    EmbeddedHostWindow(HostWindowEvents& events, ForeignWindow& place);
    ~EmbeddedHostWindow() override;

    void Show() override;
    // Leaves the given window at once: nothing of the window's own state,
    // which closing puts back, shows there.
    void Close() override;
    bool IsInsideAnotherWindow() const override { return true; }
    void SetCursor(HostCursor) override {}
    void UnsetCursor() override {}

protected:
    void FillScreen() override;

private:
    ForeignWindow& m_place;
};

// The windows the Qt host makes from now on lie inside place (null: they
// are top-level windows again). place must outlive them.
void MakeWindowsInside(ForeignWindow* place);
// Where the Qt host makes its windows now; null for top-level windows.
ForeignWindow* WindowPlace();
