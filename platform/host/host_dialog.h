// The host's modal dialogs, built from dialog templates, and its message
// boxes. Both run their own event loop until they end: the program stands
// still meanwhile.
#pragma once

#include <string>

#include "platform/host/host_window.h"
#include "platform/host/resource_records.h"

// What a dialog tells its owner; the dialog ends only when the owner calls
// End.
class HostDialogEvents {
public:
    virtual ~HostDialogEvents() = default;
    // Push button id was pressed (clicked, or Space while it had the focus).
    virtual void OnHostButton(int id) = 0;
    // The close box.
    virtual void OnHostClose() = 0;
    // A key went down in the dialog while control focus (-1: none) had the
    // focus; true when the owner used it. The host does nothing of its own
    // with Enter, Esc and Tab: they come here.
    virtual bool OnHostDialogKey(const HostKeyEvent& key, int focus) = 0;
};

class HostDialog {
public:
    virtual ~HostDialog() = default;
    // Shows the dialog and runs it until End; End's result. Afterwards the
    // owner window is active again.
    virtual int RunModal() = 0;
    // Ends `RunModal` with result; nothing when it is not running.
    virtual void End(int result) = 0;
    // The check box of control id: false when there is none, else its state
    // is read into checked or set from it.
    virtual bool GetCheck(int id, bool& checked) const = 0;
    virtual bool SetCheck(int id, bool checked) = 0;
    // Gives control id the keyboard focus.
    virtual void SetFocus(int id) = 0;
};

// A message box: text under caption, an OK button (and Cancel for
// okCancel), Enter pressing Cancel when defaultCancel.
struct HostMessageBox {
    std::string caption;
    std::string text;  // in the local 8-bit encoding
    bool okCancel = false;
    bool defaultCancel = false;
    bool warning = false;  // the exclamation icon
};
