// Where quil-pack extract writes an entry: the path under the target
// directory that the entry's name gives.
#pragma once

#include <optional>
#include <string>

#include "tools/quil-pack/extract_target.h"

// The name's backslashes (or slashes) separate folders; absolute names,
// drives and ".." would escape the target and are refused (nothing).
std::optional<ExtractTarget::Path> EntryPath(const std::string& name);
