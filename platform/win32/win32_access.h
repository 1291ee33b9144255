// What tools and tests that run the program under the Win32 host do with
// it from outside, without the Windows API in their headers: keys pressed
// as the keyboard would press them, and dialogs answered instead of the
// viewer.
#pragma once

#include <functional>

#include "platform/host/host_dialog.h"
#include "platform/host/host_window.h"

// Posts a press and release of the virtual key with the kHost* modifiers
// to window, to arrive from the event pump.
void PostKeyStroke(HostWindow& window, unsigned virtualKey, unsigned modifiers);

// Answers every dialog as it opens instead of the viewer; empty: the
// viewer answers.
using Win32DialogAnswerer = std::function<void(HostDialog& dialog, HostDialogEvents& events)>;
void SetWin32DialogAnswerer(Win32DialogAnswerer answerer);
