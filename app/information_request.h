// The two requests the program answers before the framework starts: --help
// prints a short usage and --version the version, both on standard output,
// and the program ends without opening a window. Every other argument is the
// framework's to parse.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

// The exit status when arguments hold --help or --version (answered on out);
// nothing when the program is to start.
std::optional<int> AnswerInformationRequest(const std::vector<std::string>& arguments,
                                            std::ostream& out);
