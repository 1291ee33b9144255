// What the user reads when the pack file is found nowhere.
#pragma once

#include <cstddef>
#include <string>

// The most folder lines the box holds, so that it stays within any screen
// whatever the data folders (a long XDG_DATA_DIRS).
constexpr std::size_t kMostFoldersNamed = 12;

// The text of the pack's load-error box: its two lines, then every folder the
// pack was looked for in, one a line, so that the box itself says where the
// pack belongs; beyond kMostFoldersNamed lines the last says how many more.
std::string MissingPackNote();
// The same for standard error, on one line: "quil.dat: load error; looked
// for in FOLDER, FOLDER, ...".
std::string MissingPackLine();
