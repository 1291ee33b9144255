// What the user reads when the pack file is found nowhere.
#pragma once

#include <string>

// The text of the pack's load-error box: its two lines, then every folder the
// pack was looked for in, one a line, so that the box itself says where the
// pack belongs.
std::string MissingPackNote();
// The same for standard error, on one line: "quil.dat: load error; looked
// for in FOLDER, FOLDER, ...".
std::string MissingPackLine();
