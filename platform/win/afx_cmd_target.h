// Command routing: objects that handle command ids (menu items, toolbar
// buttons, accelerators) and the update handlers that enable them.
#pragma once

#include <functional>
#include <vector>

#include "platform/win/win_types.h"

// What an update handler sets for one command.
class CCmdUI {
public:
    explicit CCmdUI(UINT id) : m_nID(id) {}
    void Enable(BOOL on = TRUE) {
        m_bEnabled = on;
        m_bEnableChanged = TRUE;
    }

    UINT m_nID;
    BOOL m_bEnabled = FALSE;
    BOOL m_bEnableChanged = FALSE;
};

class CCmdTarget {
public:
    CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;
    virtual ~CCmdTarget();

    // With no update record: runs the command's handler. With one: runs the
    // command's update handler. TRUE when this object has a handler for id
    // (a command handler alone counts for updates: the command is enabled).
    virtual BOOL OnCmdMsg(UINT id, CCmdUI* update);

protected:
    // The message map, filled by the constructor of each class.
    void MapCommand(UINT id, std::function<void()> handler);
    void MapUpdateCommandUI(UINT id, std::function<void(CCmdUI*)> handler);

private:
    struct Entry {
        UINT id;
        std::function<void()> command;
        std::function<void(CCmdUI*)> update;
    };
    std::vector<Entry>::iterator FindEntry(UINT id);
    // The entry of id, added when there is none yet.
    Entry& EntryFor(UINT id);
    std::vector<Entry> m_messageMap;
};
