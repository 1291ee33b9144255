/*
 * Decides what a key press does in a dialog, from the template and the id of the focused control.
 * It keeps no state: the caller holds the focus, starts it with InitialFocus and carries out the
 * result that NavigateDialog returns. Tab order is the order of the items in the template, limited
 * to push buttons and check boxes.
 */
#include "platform/win/dialog_navigation.h"

#include <vector>

#include "platform/host/virtual_keys.h"
#include "platform/win/win_types.h"

namespace {

bool IsPushButtonKind(DialogItemKind kind) {
    return kind == DialogItemKind::DefPushButton || kind == DialogItemKind::PushButton;
}

bool TakesFocus(DialogItemKind kind) {
    return IsPushButtonKind(kind) || kind == DialogItemKind::AutoCheckBox;
}

const DialogItemResource* ItemOf(const DialogResource& resource, int id) {
    // InitialFocus reports no focus as -1, which must not match an item that has a negative id.
    if (id < 0) return nullptr;
    for (std::size_t i = 0; i < resource.count; ++i)
        if (resource.items[i].id == id) return &resource.items[i];
    return nullptr;
}

int NextInTabOrder(const DialogResource& resource, int focus, bool backwards) {
    std::vector<int> order;
    for (std::size_t i = 0; i < resource.count; ++i)
        if (TakesFocus(resource.items[i].kind)) order.push_back(resource.items[i].id);
    if (order.empty()) return focus;
    const int count = int(order.size());
    int at = -1;
    for (int i = 0; i < count; ++i)
        if (order[std::size_t(i)] == focus) at = i;
    // A focus outside the order enters at the first stop, or at the last when going backwards.
    if (at < 0) return order[backwards ? std::size_t(count - 1) : 0];
    // Adding count - 1 steps back without a negative remainder: with 3 stops, from 0, (0 + 2) % 3
    // = 2.
    return order[std::size_t((at + (backwards ? count - 1 : 1)) % count)];
}

}  // namespace

bool IsPushButton(const DialogResource& resource, int id) {
    const DialogItemResource* item = ItemOf(resource, id);
    return item != nullptr && IsPushButtonKind(item->kind);
}

bool IsCheckBox(const DialogResource& resource, int id) {
    const DialogItemResource* item = ItemOf(resource, id);
    return item != nullptr && item->kind == DialogItemKind::AutoCheckBox;
}

int DefaultButton(const DialogResource& resource) {
    for (std::size_t i = 0; i < resource.count; ++i)
        if (resource.items[i].kind == DialogItemKind::DefPushButton) return resource.items[i].id;
    // Without a default button the answer is IDOK, even if no item has that id.
    return IDOK;
}

int InitialFocus(const DialogResource& resource) {
    for (std::size_t i = 0; i < resource.count; ++i)
        if (TakesFocus(resource.items[i].kind)) return resource.items[i].id;
    return -1;
}

DialogKeyResult NavigateDialog(const DialogResource& resource, const HostKeyEvent& key, int focus) {
    const bool shift = (key.modifiers & kHostShift) != 0;
    const bool alt = (key.modifiers & kHostAlt) != 0;
    const bool control = (key.modifiers & kHostControl) != 0;
    if (alt && !control && key.virtualKey == VK_F4) return {DialogKeyResult::Close, IDCANCEL};
    // Must follow the Alt+F4 test, which it would otherwise swallow.
    if (alt || control) return {};
    switch (key.virtualKey) {
        case VK_RETURN:
            if (IsPushButton(resource, focus)) return {DialogKeyResult::Press, focus};
            // A focused check box also ends here: Enter presses the default button and does not
            // toggle.
            return {DialogKeyResult::Press, DefaultButton(resource)};
        case VK_SPACE:
            if (shift) return {};
            if (IsPushButton(resource, focus)) return {DialogKeyResult::Press, focus};
            if (IsCheckBox(resource, focus)) return {DialogKeyResult::Toggle, focus};
            return {};
        case VK_ESCAPE:
            return {DialogKeyResult::Press, IDCANCEL};
        case VK_TAB:
            return {DialogKeyResult::Focus, NextInTabOrder(resource, focus, shift)};
        default:
            return {};
    }
}
