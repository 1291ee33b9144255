// The key messages the frame window builds from the host's key events
// before the accelerator table sees them, with the virtual-key codes.
#pragma once

#include <cstdint>

#include "platform/host/virtual_keys.h"
#include "platform/win/native_window.h"
#include "platform/win/win_types.h"

using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;

constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_SYSKEYDOWN = 0x0104;

// Modifier keys held when a key message was made (`GetKeyState` on Windows);
// the host's bits.
constexpr UINT kModifierShift = kHostShift;
constexpr UINT kModifierControl = kHostControl;
constexpr UINT kModifierAlt = kHostAlt;

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;  // key messages: the virtual-key code
    LPARAM lParam;
    UINT modifiers;  // `kModifier*` bits
};

// The key-down message for a host key: a system key while Alt is held, and
// for F10, as Windows sends them.
MSG MakeKeyMessage(HWND window, const HostKeyEvent& key);
