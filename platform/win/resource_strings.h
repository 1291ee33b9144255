// Resource strings addressed by number, as the program's string table holds them.
#pragma once

#include <cstddef>
#include <string>

#include "platform/win/win_types.h"

struct StringResource {
    UINT id;
    const char* text;
};

// The text of string `id` in the registered string table (afx_resources.h);
// empty when the table has no such string.
std::string LoadResourceString(UINT id);
