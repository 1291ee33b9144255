// Qt's own command-line options, which its application takes out of the
// command line before the program reads it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

// How many of the following arguments Qt takes as the value of argument
// ("-platform xcb", also "--platform" or "-platform=xcb"), or nothing when
// it is not one of Qt's options.
std::optional<std::size_t> QtOptionValues(const std::string& argument);
