/*
 * Keeps the application's resource tables in one shared record and looks resources up in it by id.
 * RegisterResources has to run first; before that the spans are empty and each Find function
 * returns null.
 */
#include "platform/win/afx_resources.h"

#include <algorithm>

namespace {

ResourceTables& Registered() {
    static ResourceTables tables;
    return tables;
}

template <typename Resource>
const Resource* FindById(std::span<const Resource> table, UINT id) {
    const auto found = std::find_if(table.begin(), table.end(),
                                    [id](const Resource& resource) { return resource.id == id; });
    // Points into the registered table itself, not a copy; where two records share an id, the
    // earlier one is returned.
    return found == table.end() ? nullptr : &*found;
}

}  // namespace

void RegisterResources(const ResourceTables& tables) { Registered() = tables; }

const ResourceTables& RegisteredResources() { return Registered(); }

const MenuResource* FindMenuResource(UINT id) { return FindById(Registered().menus, id); }

const AcceleratorResource* FindAcceleratorResource(UINT id) {
    return FindById(Registered().accelerators, id);
}

const IconResource* FindIconResource(UINT id) { return FindById(Registered().icons, id); }

const ToolBarResource* FindToolBarResource(UINT id) { return FindById(Registered().toolBars, id); }

const DialogResource* FindDialogResource(UINT id) { return FindById(Registered().dialogs, id); }
