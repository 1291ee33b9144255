/*
 * Splits an entry's name into checked path parts, or gives nothing when the name is unusable.
 */
#include "tools/quil-pack/entry_path.h"

#include <algorithm>

std::optional<ExtractTarget::Path> EntryPath(const std::string& name) {
    if (name.empty() || name.front() == '\\' || name.front() == '/' || name.back() == '\\' ||
        name.back() == '/')
        return std::nullopt;
    ExtractTarget::Path path;
    std::size_t start = 0;
    while (start <= name.size()) {
        // With no separator left, end is the name's size and start passes it, ending the loop:
        // "DAT\FONT8.BMP" gives "DAT", then "FONT8.BMP".
        const std::size_t end = std::min(name.find_first_of("\\/", start), name.size());
        const std::string part = name.substr(start, end - start);
        if (part == ".." || part.find(':') != std::string::npos) return std::nullopt;
        if (!part.empty() && part != ".") path.push_back(part);
        start = end + 1;
    }
    if (path.empty()) return std::nullopt;
    return path;
}
