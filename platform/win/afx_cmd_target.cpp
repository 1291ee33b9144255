/*
 * Keeps one entry per command id, holding a command handler, an update handler or both, and runs
 * the one a message asks for. A FALSE result lets an overriding class try another target.
 */
#include "platform/win/afx_cmd_target.h"

#include <algorithm>
#include <utility>

CCmdTarget::~CCmdTarget() = default;

BOOL CCmdTarget::OnCmdMsg(UINT id, CCmdUI* update) {
    const auto found = FindEntry(id);
    if (found == m_messageMap.end()) return FALSE;
    if (update != nullptr) {
        if (found->update) found->update(update);
        return found->update || found->command;
    }
    // An id with only an update handler counts as unhandled when the command itself is to run.
    if (!found->command) return FALSE;
    found->command();
    return TRUE;
}

std::vector<CCmdTarget::Entry>::iterator CCmdTarget::FindEntry(UINT id) {
    return std::find_if(m_messageMap.begin(), m_messageMap.end(),
                        [id](const Entry& entry) { return entry.id == id; });
}

CCmdTarget::Entry& CCmdTarget::EntryFor(UINT id) {
    const auto found = FindEntry(id);
    if (found != m_messageMap.end()) return *found;
    return m_messageMap.emplace_back(Entry{id, {}, {}});
}

// Mapping an id again replaces its earlier handler.
void CCmdTarget::MapCommand(UINT id, std::function<void()> handler) {
    EntryFor(id).command = std::move(handler);
}

void CCmdTarget::MapUpdateCommandUI(UINT id, std::function<void(CCmdUI*)> handler) {
    EntryFor(id).update = std::move(handler);
}
