// What Enter, Esc and Tab do in a dialog, as the Windows dialog manager
// decides it from the dialog's template: Enter presses the push button with
// the focus, and the default push button while the focus is elsewhere; Esc
// presses Cancel; Tab and Shift+Tab move the focus through the push buttons
// and check boxes in the template's order, round at the ends.
#pragma once

#include "platform/host/host_window.h"
#include "platform/host/resource_records.h"

struct DialogKeyResult {
    enum Kind { None, Press, Focus };
    Kind kind = None;
    int id = 0;  // the button pressed, or the control to take the focus
    bool operator==(const DialogKeyResult&) const = default;
};

// What key does in the dialog of template resource while the control with
// id focus (-1: none) has the focus.
DialogKeyResult NavigateDialog(const DialogResource& resource, const HostKeyEvent& key, int focus);
