/*
 * Scans the table from its start, so the first entry with an id wins.
 */
#include "platform/resource_strings.h"

#include <algorithm>

std::string LoadResourceString(UINT id) {
    const StringResource* end = kStringTable + kStringTableSize;
    const StringResource* found =
        std::find_if(kStringTable, end, [id](const StringResource& s) { return s.id == id; });
    return found == end ? std::string() : std::string(found->text);
}
