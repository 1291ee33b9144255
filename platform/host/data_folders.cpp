/*
 * Filters the listed folders, keeping their order; an empty list stays empty whatever home is.
 */
#include "platform/host/data_folders.h"

namespace {

bool IsAbsolute(const std::string& folder) { return !folder.empty() && folder.front() == '/'; }

}  // namespace

std::vector<std::string> UsableDataFolders(const std::vector<std::string>& listed,
                                           const std::string& home) {
    std::vector<std::string> folders;
    for (std::size_t i = 0; i < listed.size(); ++i) {
        // Only the first entry can be replaced: "a", "b", "/c" with home "/h" gives
        // "/h/.local/share", "/c".
        if (IsAbsolute(listed[i]))
            folders.push_back(listed[i]);
        else if (i == 0 && IsAbsolute(home))
            folders.push_back(home + "/.local/share");
    }
    return folders;
}
