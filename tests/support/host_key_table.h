// The keys both hosts report, each with its virtual key, its Qt key and the
// page's name for it (KeyboardEvent.code): one table, which the Qt host's
// key test and the page's numbers test both hold their host to. Letters and
// digits are not here: both hosts report them by the character the layout
// gives, whose upper-case code is the virtual key.
#pragma once

#include <QtCore/qnamespace.h>

#include "platform/host/virtual_keys.h"

struct HostKeyRow {
    std::uint16_t virtualKey;
    int qtKey;
    const char* pageCode;
};

// The keypad's Enter is Enter; the keypad's other keys, with Num Lock off,
// are the keys they stand for (Qt names them so, the page by their place).
inline constexpr HostKeyRow kHostKeyTable[] = {
    {VK_BACK, Qt::Key_Backspace, "Backspace"},
    {VK_TAB, Qt::Key_Tab, "Tab"},
    {VK_RETURN, Qt::Key_Return, "Enter"},
    {VK_RETURN, Qt::Key_Enter, "NumpadEnter"},
    {VK_SHIFT, Qt::Key_Shift, "ShiftLeft"},
    {VK_SHIFT, Qt::Key_Shift, "ShiftRight"},
    {VK_CONTROL, Qt::Key_Control, "ControlLeft"},
    {VK_CONTROL, Qt::Key_Control, "ControlRight"},
    {VK_MENU, Qt::Key_Alt, "AltLeft"},
    {VK_MENU, Qt::Key_Alt, "AltRight"},
    {VK_PAUSE, Qt::Key_Pause, "Pause"},
    {VK_CAPITAL, Qt::Key_CapsLock, "CapsLock"},
    {VK_KANA, Qt::Key_Kana_Lock, "KanaMode"},
    {VK_ESCAPE, Qt::Key_Escape, "Escape"},
    {VK_SPACE, Qt::Key_Space, "Space"},
    {VK_PRIOR, Qt::Key_PageUp, "PageUp"},
    {VK_PRIOR, Qt::Key_PageUp, "Numpad9"},
    {VK_NEXT, Qt::Key_PageDown, "PageDown"},
    {VK_NEXT, Qt::Key_PageDown, "Numpad3"},
    {VK_END, Qt::Key_End, "End"},
    {VK_END, Qt::Key_End, "Numpad1"},
    {VK_HOME, Qt::Key_Home, "Home"},
    {VK_HOME, Qt::Key_Home, "Numpad7"},
    {VK_LEFT, Qt::Key_Left, "ArrowLeft"},
    {VK_LEFT, Qt::Key_Left, "Numpad4"},
    {VK_UP, Qt::Key_Up, "ArrowUp"},
    {VK_UP, Qt::Key_Up, "Numpad8"},
    {VK_RIGHT, Qt::Key_Right, "ArrowRight"},
    {VK_RIGHT, Qt::Key_Right, "Numpad6"},
    {VK_DOWN, Qt::Key_Down, "ArrowDown"},
    {VK_DOWN, Qt::Key_Down, "Numpad2"},
    {VK_INSERT, Qt::Key_Insert, "Insert"},
    {VK_INSERT, Qt::Key_Insert, "Numpad0"},
    {VK_DELETE, Qt::Key_Delete, "Delete"},
    {VK_DELETE, Qt::Key_Delete, "NumpadDecimal"},
    {VK_NUMLOCK, Qt::Key_NumLock, "NumLock"},
    {VK_SCROLL, Qt::Key_ScrollLock, "ScrollLock"},
    {VK_F1, Qt::Key_F1, "F1"},
    {VK_F4, Qt::Key_F4, "F4"},
    {VK_F11, Qt::Key_F11, "F11"},
};
