// Resource strings addressed by number, as the program's string table holds them.
#pragma once

#include <cstddef>
#include <string>

#include "platform/win_types.h"

struct StringResource {
    UINT id;
    const char* text;
};

// The application's string table, defined with its other resources.
extern const StringResource kStringTable[];
extern const std::size_t kStringTableSize;

// The text of string `id`; empty when the table has no such string.
std::string LoadResourceString(UINT id);
