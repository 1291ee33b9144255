// What a terminal user reads when the pack file is found nowhere.
#pragma once

#include <ostream>

// Writes the text of the pack's load-error box and a line naming every
// folder the pack was looked for in.
void WriteMissingPackNote(std::ostream& out);
