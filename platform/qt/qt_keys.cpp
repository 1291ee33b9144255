/*
 * Turns Qt key codes and modifier flags into the host's key events, and reads the lock keys from
 * the X server. A key event passes through the modifier overload, which gets its code from ranges
 * that map by arithmetic and then from a table searched in order. The lock query stands apart: it
 * uses no key event and waits for a reply from the server.
 */
#include "platform/qt/qt_keys.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>

#include "platform/host/virtual_keys.h"
#include "platform/qt/x_connection.h"

namespace {

struct KeyPair {
    int qtKey;
    std::uint16_t virtualKey;
};

// Several Qt keys may share one code, so the table cannot be reversed: Backtab (Shift+Tab in Qt)
// gives VK_TAB, and the shift shows only in the modifiers.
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

// X11 keeps Caps Lock and Num Lock among the keyboard's modifiers.
constexpr std::uint16_t kX11LockMask = XCB_MOD_MASK_LOCK;
constexpr std::uint16_t kX11NumLockMask = XCB_MOD_MASK_2;

}  // namespace

unsigned VirtualKeyFromQtKey(int qtKey) {
    // Qt numbers these keys by their ASCII codes, so Key_A (0x41) passes through unchanged. F5
    // below is 4 past F1: 0x70 + 4 = 0x74.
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
    // An unmapped key still yields an event, with virtualKey 0 and its modifiers set.
    key.virtualKey = VirtualKeyFromQtKey(qtKey);
    if (qtModifiers & Qt::ShiftModifier) key.modifiers |= kHostShift;
    if (qtModifiers & Qt::ControlModifier) key.modifiers |= kHostControl;
    if (qtModifiers & Qt::AltModifier) key.modifiers |= kHostAlt;
    return key;
}

HostKeyEvent HostKeyFromQt(const QKeyEvent& event) {
    return HostKeyFromQt(event.key(), event.modifiers());
}

unsigned QtLockedKeys() {
    // A key event carries the state from before its key, so a lock switched
    // off would still read on: the server is asked for its state now.
    xcb_connection_t* connection = XConnection();
    if (connection == nullptr || xcb_connection_has_error(connection) != 0) return 0;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    // Blocks for a round trip to the server. The reply is allocated by xcb and must be freed here,
    // after its mask is copied out.
    xcb_query_pointer_reply_t* reply =
        xcb_query_pointer_reply(connection, xcb_query_pointer(connection, root), nullptr);
    if (reply == nullptr) return 0;
    const std::uint16_t state = reply->mask;
    std::free(reply);
    // With both locks on, state holds 0x02 and 0x10, giving kLockCaps | kLockNum; held Shift or
    // Control bits are masked away.
    return ((state & kX11LockMask) != 0 ? kLockCaps : 0) |
           ((state & kX11NumLockMask) != 0 ? kLockNum : 0);
}
