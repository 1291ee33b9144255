// Windows virtual-key codes and the key messages the frame window builds
// from the host's key events before the accelerator table sees them.
#pragma once

#include <cstdint>

#include "platform/native_window.h"
#include "platform/win_types.h"

using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;

constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_SYSKEYDOWN = 0x0104;

// Modifier keys held when a key message was made (GetKeyState on Windows);
// the host's bits.
constexpr UINT kModifierShift = kHostShift;
constexpr UINT kModifierControl = kHostControl;
constexpr UINT kModifierAlt = kHostAlt;

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;  // key messages: the virtual-key code
    LPARAM lParam;
    UINT modifiers;  // kModifier* bits
};

constexpr WORD VK_BACK = 0x08;
constexpr WORD VK_TAB = 0x09;
constexpr WORD VK_RETURN = 0x0D;
constexpr WORD VK_SHIFT = 0x10;
constexpr WORD VK_CONTROL = 0x11;
constexpr WORD VK_MENU = 0x12;
constexpr WORD VK_PAUSE = 0x13;
constexpr WORD VK_CAPITAL = 0x14;
constexpr WORD VK_KANA = 0x15;
constexpr WORD VK_ESCAPE = 0x1B;
constexpr WORD VK_SPACE = 0x20;
constexpr WORD VK_PRIOR = 0x21;
constexpr WORD VK_NEXT = 0x22;
constexpr WORD VK_END = 0x23;
constexpr WORD VK_HOME = 0x24;
constexpr WORD VK_LEFT = 0x25;
constexpr WORD VK_UP = 0x26;
constexpr WORD VK_RIGHT = 0x27;
constexpr WORD VK_DOWN = 0x28;
constexpr WORD VK_INSERT = 0x2D;
constexpr WORD VK_DELETE = 0x2E;
constexpr WORD VK_F1 = 0x70;
constexpr WORD VK_F2 = 0x71;
constexpr WORD VK_F4 = 0x73;
constexpr WORD VK_F6 = 0x75;
constexpr WORD VK_F9 = 0x78;
constexpr WORD VK_F10 = 0x79;
constexpr WORD VK_F11 = 0x7A;
constexpr WORD VK_NUMLOCK = 0x90;
constexpr WORD VK_SCROLL = 0x91;

// The key-down message for a host key: a system key while Alt is held, and
// for F10, as Windows sends them.
MSG MakeKeyMessage(HWND window, const HostKeyEvent& key);
