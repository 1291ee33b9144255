/*
 * Translates Windows key messages and key states into the host's key events and lock bits. The
 * modifiers come from the key state of the thread, which keeps step with the messages it has taken
 * from its queue.
 */
#include "platform/win32/win32_keys.h"

namespace {

// The high bit tells that the key is down, the low bit that a lock key is on.
bool Held(int virtualKey) { return (GetKeyState(virtualKey) & 0x8000) != 0; }
bool Toggled(int virtualKey) { return (GetKeyState(virtualKey) & 1) != 0; }

// Bit 29 of a key message's flags: Alt was down.
constexpr LPARAM kAltDown = LPARAM(1) << 29;

}  // namespace

HostKeyEvent HostKeyFromMessage(WPARAM virtualKey, LPARAM flags) {
    HostKeyEvent key;
    key.virtualKey = unsigned(virtualKey);
    if (Held(VK_SHIFT)) key.modifiers |= kHostShift;
    if (Held(VK_CONTROL)) key.modifiers |= kHostControl;
    // The message's own flag counts too, since a posted key stroke sets it with no Alt key held.
    if ((flags & kAltDown) != 0 || Held(VK_MENU)) key.modifiers |= kHostAlt;
    return key;
}

bool IsKeyMessage(UINT message) {
    return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN ||
           message == WM_SYSKEYUP;
}

bool IsKeyDownMessage(UINT message) { return message == WM_KEYDOWN || message == WM_SYSKEYDOWN; }

unsigned Win32LockedKeys() {
    return (Toggled(VK_CAPITAL) ? kLockCaps : 0) | (Toggled(VK_NUMLOCK) ? kLockNum : 0) |
           (Toggled(VK_SCROLL) ? kLockScroll : 0) | (Toggled(VK_KANA) ? kLockKana : 0);
}
