/*
 * Turns a host key and its modifiers into a Windows-style key message. The key code is translated
 * first, by range for letters, digits and function keys and by table for the rest; the modifier
 * bits and that code then decide between a system and a plain key-down.
 */
#include "platform/afx_virtual_keys.h"

#include <Qt>
#include <algorithm>
#include <iterator>

namespace {

struct KeyPair {
    int qtKey;
    WORD virtualKey;
};

// Several host keys may share one code, as Return and Enter do, so the mapping cannot be reversed.
constexpr KeyPair kNamedKeys[] = {
    {Qt::Key_Backspace, VK_BACK}, {Qt::Key_Tab, VK_TAB},       {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Return, VK_RETURN},  {Qt::Key_Enter, VK_RETURN},  {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU},     {Qt::Key_Pause, VK_PAUSE},
    {Qt::Key_CapsLock, VK_CAPITAL}, {Qt::Key_Kana_Lock, VK_KANA}, {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Space, VK_SPACE},    {Qt::Key_PageUp, VK_PRIOR},  {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},        {Qt::Key_Home, VK_HOME},     {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},          {Qt::Key_Right, VK_RIGHT},   {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Insert, VK_INSERT},  {Qt::Key_Delete, VK_DELETE}, {Qt::Key_NumLock, VK_NUMLOCK},
    {Qt::Key_ScrollLock, VK_SCROLL},
};

}  // namespace

// Letters and digits have the same value in both sets and pass through; F10 gives 0x70 + 9 = 0x79.
// A key found nowhere gives 0.
WORD VirtualKeyFromQtKey(int qtKey) {
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return WORD(qtKey);
    // F1 to F24 are consecutive in both.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return WORD(VK_F1 + (qtKey - Qt::Key_F1));
    const auto found = std::find_if(std::begin(kNamedKeys), std::end(kNamedKeys),
                                    [qtKey](const KeyPair& pair) { return pair.qtKey == qtKey; });
    return found == std::end(kNamedKeys) ? 0 : found->virtualKey;
}

MSG MakeKeyMessage(HWND window, int qtKey, Qt::KeyboardModifiers qtModifiers) {
    MSG msg = {};
    msg.hwnd = window;
    msg.wParam = VirtualKeyFromQtKey(qtKey);
    if (qtModifiers & Qt::ShiftModifier) msg.modifiers |= kModifierShift;
    if (qtModifiers & Qt::ControlModifier) msg.modifiers |= kModifierControl;
    if (qtModifiers & Qt::AltModifier) msg.modifiers |= kModifierAlt;
    // Needs wParam and the modifier bits already set. Ctrl+Alt+A is a system key too, Shift+A is
    // not.
    const bool system = (msg.modifiers & kModifierAlt) != 0 || msg.wParam == VK_F10;
    msg.message = system ? WM_SYSKEYDOWN : WM_KEYDOWN;
    return msg;
}
