/*
 * Looks up resource records by id: each finder passes its own table and count to one shared linear
 * search. The result points into that table, so the caller frees nothing, and an unknown id gives
 * null.
 */
#include "platform/afx_resources.h"

#include <algorithm>

namespace {

template <typename Resource>
const Resource* FindById(const Resource* table, std::size_t count, UINT id) {
    const Resource* end = table + count;
    // Where two records share an id, the first in the table wins.
    const Resource* found =
        std::find_if(table, end, [id](const Resource& resource) { return resource.id == id; });
    return found == end ? nullptr : found;
}

}  // namespace

const MenuResource* FindMenuResource(UINT id) { return FindById(kMenus, kMenuCount, id); }

const AcceleratorResource* FindAcceleratorResource(UINT id) {
    return FindById(kAccelerators, kAcceleratorCount, id);
}

const IconResource* FindIconResource(UINT id) { return FindById(kIcons, kIconCount, id); }

const ToolBarResource* FindToolBarResource(UINT id) {
    return FindById(kToolBars, kToolBarCount, id);
}

const DialogResource* FindDialogResource(UINT id) { return FindById(kDialogs, kDialogCount, id); }
