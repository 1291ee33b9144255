// Keys as the Win32 host reports them: the virtual key of a key message
// with the modifiers held, and the lock keys that are on.
#pragma once

#include "platform/host/host_window.h"
#include "platform/win32/windows_api.h"

// The key of a WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN or WM_SYSKEYUP.
HostKeyEvent HostKeyFromMessage(WPARAM virtualKey, LPARAM flags);
// Whether message is one of those four.
bool IsKeyMessage(UINT message);
bool IsKeyDownMessage(UINT message);
// The lock keys that are on now (kLock* bits).
unsigned Win32LockedKeys();
