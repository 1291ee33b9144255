/*
 * Turns one key press and the current focus into a result value. Nothing here presses a button or
 * moves the focus, so the caller has to act on what it gets. NavigateDialog picks the case by
 * virtual key, and its helpers scan the template's items afresh on each call, so no state is kept
 * between keys.
 */
#include "platform/win/dialog_navigation.h"

#include <vector>

#include "platform/host/virtual_keys.h"
#include "platform/win/win_types.h"

namespace {

bool IsPushButton(DialogItemKind kind) {
    return kind == DialogItemKind::DefPushButton || kind == DialogItemKind::PushButton;
}

bool TakesFocus(DialogItemKind kind) {
    return IsPushButton(kind) || kind == DialogItemKind::AutoCheckBox;
}

const DialogItemResource* ItemOf(const DialogResource& resource, int id) {
    for (std::size_t i = 0; i < resource.count; ++i)
        if (resource.items[i].id == id) return &resource.items[i];
    return nullptr;
}

int DefaultButton(const DialogResource& resource) {
    for (std::size_t i = 0; i < resource.count; ++i)
        if (resource.items[i].kind == DialogItemKind::DefPushButton) return resource.items[i].id;
    // With no default push button Enter still yields IDOK, whether or not the template has an item
    // with that id.
    return IDOK;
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
    // A focus outside the order, such as -1, enters at the first item, or at the last one going
    // backwards.
    if (at < 0) return order[backwards ? std::size_t(count - 1) : 0];
    // Adding count - 1 steps back without a negative operand for %: with three items, back from 0
    // gives (0 + 2) % 3 = 2.
    return order[std::size_t((at + (backwards ? count - 1 : 1)) % count)];
}

}  // namespace

DialogKeyResult NavigateDialog(const DialogResource& resource, const HostKeyEvent& key, int focus) {
    const bool shift = (key.modifiers & kHostShift) != 0;
    const bool other = (key.modifiers & (kHostControl | kHostAlt)) != 0;
    if (other) return {};
    switch (key.virtualKey) {
        case VK_RETURN: {
            const DialogItemResource* focused = ItemOf(resource, focus);
            if (focused != nullptr && IsPushButton(focused->kind))
                return {DialogKeyResult::Press, focus};
            return {DialogKeyResult::Press, DefaultButton(resource)};
        }
        case VK_ESCAPE:
            return {DialogKeyResult::Press, IDCANCEL};
        case VK_TAB:
            return {DialogKeyResult::Focus, NextInTabOrder(resource, focus, shift)};
        default:
            return {};
    }
}
