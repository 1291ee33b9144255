// The folders where installed data is looked for, from the list the toolkit
// makes of $XDG_DATA_HOME and $XDG_DATA_DIRS (the user's own first).
#pragma once

#include <string>
#include <vector>

// The XDG rules say that relative folders are to be ignored: a relative
// $XDG_DATA_HOME falls back to home/.local/share (when home is absolute
// itself), any other relative folder is left out, and so is an empty one.
std::vector<std::string> UsableDataFolders(const std::vector<std::string>& listed,
                                           const std::string& home);
