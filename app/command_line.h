// The program's command line as a desktop user expects it: --help and
// --version are answered at once, and an argument the program cannot take is
// refused with a hint, all before any window opens; --window and the
// Options switches (--loop, ...) say how it starts. What passes is the
// framework's (its flags such as /nologo) and Qt's (such as -platform NAME).
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

struct StartOptions;

// The exit status when the program is not to start: 0 after the usage or the
// version (on out), 2 after a usage error (two lines on err). Nothing when
// the program is to start, with how it starts in start.
std::optional<int> AnswerCommandLine(const std::vector<std::string>& arguments, std::ostream& out,
                                     std::ostream& err, StartOptions& start);
