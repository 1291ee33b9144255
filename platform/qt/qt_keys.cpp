#include "platform/qt/qt_keys.h"

#include <QGuiApplication>
#include <algorithm>
#include <cstdint>
#include <iterator>

#include "platform/host/virtual_keys.h"

namespace {

struct KeyPair {
    int qtKey;
    std::uint16_t virtualKey;
};

constexpr KeyPair kNamedKeys[] = {
    {Qt::Key_Backspace, VK_BACK},
    {Qt::Key_Tab, VK_TAB},
    {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Return, VK_RETURN},
    {Qt::Key_Enter, VK_RETURN},
    {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL},
    {Qt::Key_Alt, VK_MENU},
    {Qt::Key_Pause, VK_PAUSE},
    {Qt::Key_CapsLock, VK_CAPITAL},
    {Qt::Key_Kana_Lock, VK_KANA},
    {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Space, VK_SPACE},
    {Qt::Key_PageUp, VK_PRIOR},
    {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},
    {Qt::Key_Home, VK_HOME},
    {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},
    {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Insert, VK_INSERT},
    {Qt::Key_Delete, VK_DELETE},
    {Qt::Key_NumLock, VK_NUMLOCK},
    {Qt::Key_ScrollLock, VK_SCROLL},
};

// X11 reports the lock keys among the modifiers of each key event.
constexpr quint32 kX11LockMask = 0x02;
constexpr quint32 kX11NumLockMask = 0x10;

unsigned LockedKeysOf(const QKeyEvent& event) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return 0;
    const quint32 state = event.nativeModifiers();
    return ((state & kX11LockMask) != 0 ? kLockCaps : 0) |
           ((state & kX11NumLockMask) != 0 ? kLockNum : 0);
}

}  // namespace

unsigned VirtualKeyFromQtKey(int qtKey) {
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return unsigned(qtKey);
    // F1 to F24 are consecutive in both.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return VK_F1 + unsigned(qtKey - Qt::Key_F1);
    const auto found = std::find_if(std::begin(kNamedKeys), std::end(kNamedKeys),
                                    [qtKey](const KeyPair& pair) { return pair.qtKey == qtKey; });
    return found == std::end(kNamedKeys) ? 0 : found->virtualKey;
}

HostKeyEvent HostKeyFromQt(int qtKey, Qt::KeyboardModifiers qtModifiers) {
    HostKeyEvent key;
    key.virtualKey = VirtualKeyFromQtKey(qtKey);
    if (qtModifiers & Qt::ShiftModifier) key.modifiers |= kHostShift;
    if (qtModifiers & Qt::ControlModifier) key.modifiers |= kHostControl;
    if (qtModifiers & Qt::AltModifier) key.modifiers |= kHostAlt;
    return key;
}

HostKeyEvent HostKeyFromQt(const QKeyEvent& event) {
    HostKeyEvent key = HostKeyFromQt(event.key(), event.modifiers());
    key.lockedKeys = LockedKeysOf(event);
    return key;
}
