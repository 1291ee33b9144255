// What tools and tests that run the program under the Win32 host do with
// it from outside, without the Windows API in their headers: keys pressed
// as the keyboard would press them, and dialogs answered instead of the
// viewer.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/host/host_dialog.h"
#include "platform/host/host_window.h"

// Posts a press and release of the virtual key with the kHost* modifiers
// to window, to arrive from the event pump.
void PostKeyStroke(HostWindow& window, unsigned virtualKey, unsigned modifiers);

// Answers every dialog as it opens instead of the viewer, by reporting
// clicks and keys to its owner; empty: the viewer answers.
using Win32DialogAnswerer = std::function<void(HostDialogEvents& events)>;
void SetWin32DialogAnswerer(Win32DialogAnswerer answerer);

// For a screen saver: while set, the first key press, button press or
// pointer movement of more than a few pixels in the host's windows calls
// end (and goes no further); empty: input goes to the windows as always.
void EndOnInput(std::function<void()> end);

// For a screen saver's preview: while window (a window handle of Windows,
// 0: none) is set, the window made next lies inside it as a child, hidden
// until its display mode, which then fills window instead of the screen;
// gone is called when window is destroyed (by its own program).
void MakeWindowsInside(std::uintptr_t window, std::function<void()> gone);

// Keeps value under HKEY_CURRENT_USER\Software\organisation\application as
// the DWORD key; false when it could not be written.
bool WriteUserSetting(const std::string& organisation, const std::string& application,
                      const std::string& key, unsigned value);
