// What a key does in a dialog, as the Windows dialog manager decides it from
// the dialog's template: Enter presses the push button with the focus, and
// the default push button while the focus is elsewhere; Space presses the
// push button with the focus or toggles the check box with it; Esc presses
// Cancel; Alt+F4 closes the dialog as its close box does; Tab and Shift+Tab
// move the focus through the push buttons and check boxes in the template's
// order, round at the ends.
#pragma once

#include "platform/host/host_window.h"
#include "platform/host/resource_records.h"

struct DialogKeyResult {
    enum Kind { None, Press, Toggle, Focus, Close };
    Kind kind = None;
    int id = 0;  // the button pressed or toggled, or the control to take the focus
    bool operator==(const DialogKeyResult&) const = default;
};

// What key does in the dialog of template resource while the control with
// id focus (-1: none) has the focus.
DialogKeyResult NavigateDialog(const DialogResource& resource, const HostKeyEvent& key, int focus);

// The control that has the focus when the dialog opens: the first control
// that takes the focus in the template's order (-1: none).
int InitialFocus(const DialogResource& resource);

// The template's default push button: the first DefPushButton, else IDOK.
int DefaultButton(const DialogResource& resource);

// Whether control id of resource is a push button, or a check box.
bool IsPushButton(const DialogResource& resource, int id);
bool IsCheckBox(const DialogResource& resource, int id);
