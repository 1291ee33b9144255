/*
 * Builds a key-down message from a host key event: Alt+F4 gives WM_SYSKEYDOWN, F4 alone
 * WM_KEYDOWN.
 */
#include "platform/win/afx_virtual_keys.h"

MSG MakeKeyMessage(HWND window, const HostKeyEvent& key) {
    MSG msg = {};
    msg.hwnd = window;
    msg.wParam = key.virtualKey;
    msg.modifiers = key.modifiers;
    const bool system = (msg.modifiers & kModifierAlt) != 0 || msg.wParam == VK_F10;
    msg.message = system ? WM_SYSKEYDOWN : WM_KEYDOWN;
    return msg;
}
