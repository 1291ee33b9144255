/*
 * Searches the registered table from the start on each call, so its order is free and the first of
 * duplicate ids wins.
 */
#include "platform/win/resource_strings.h"

#include <algorithm>

#include "platform/win/afx_resources.h"

std::string LoadResourceString(UINT id) {
    const std::span<const StringResource> table = RegisteredResources().strings;
    const auto found = std::find_if(table.begin(), table.end(),
                                    [id](const StringResource& s) { return s.id == id; });
    return found == table.end() ? std::string() : std::string(found->text);
}
