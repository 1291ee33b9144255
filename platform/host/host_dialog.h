// The host's modal dialogs: a window of controls that the owner has laid
// out in pixels. The host draws what it is told (the controls, their check
// states, the focus) and reports what the viewer did; no control acts on a
// key or a click by itself. A dialog runs its own event loop until it ends:
// the program stands still meanwhile.
#pragma once

#include <string>
#include <vector>

#include "platform/host/host_font.h"
#include "platform/host/host_image.h"
#include "platform/host/host_window.h"
#include "platform/host/resource_records.h"

// The id the framework gives a dialog's OK button.
constexpr int kHostIdOk = 1;

// One control, in pixels of the dialog's client area.
struct HostDialogControl {
    int id = -1;
    DialogItemKind kind = DialogItemKind::Text;
    std::string text;  // UTF-8; a push button's or check box's "&" marks its mnemonic
    HostRect area;
    const char* const* icon = nullptr;  // an Icon's XPM image (null: an empty frame)
};

struct HostDialogLayout {
    std::string caption;
    HostFontRequest font;  // the face and pixel size of every control's text
    HostSize size;         // the client area
    std::vector<HostDialogControl> controls;
    // A message box: the host may tell it apart (the page keeps its text to
    // say what the program said last); it behaves as any dialog.
    bool messageBox = false;
};

// What a dialog tells its owner; the dialog ends only when the owner calls
// End.
class HostDialogEvents {
public:
    virtual ~HostDialogEvents() = default;
    // The pointer clicked push button or check box id. A report only: the
    // host changes no check state and moves no focus of its own.
    virtual void OnHostClick(int id) = 0;
    // The close box, or the desktop's request to close the dialog.
    virtual void OnHostClose() = 0;
    // A key went down while the dialog was active. Every key comes here,
    // whichever control has the focus; the host does nothing of its own with
    // any (Tab, Space, Enter, Esc included).
    virtual void OnHostDialogKey(const HostKeyEvent& key) = 0;
};

class HostDialog {
public:
    virtual ~HostDialog() = default;
    // Shows the dialog and runs it until End; End's result. Afterwards the
    // owner window is active again.
    virtual int RunModal() = 0;
    // Ends `RunModal` with result; nothing when it is not running.
    virtual void End(int result) = 0;
    // Shows check box id ticked or clear; nothing when there is none.
    virtual void SetCheck(int id, bool checked) = 0;
    // Shows the focus on control id, and push button id as the one Enter
    // presses (default: the push button shown so while no push button has
    // the focus); before RunModal it is shown once the dialog is.
    virtual void SetFocus(int id, int defaultButton) = 0;
};
