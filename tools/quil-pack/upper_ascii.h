// Entry names in upper case, as the pack stores them and as the program
// compares them (ASCII letters only; other bytes stay as they are).
#pragma once

#include <algorithm>
#include <string>

inline std::string UpperAscii(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; });
    return text;
}
