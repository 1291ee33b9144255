// The quil-render command: options, output, the headless run.
#pragma once

#include <ostream>
#include <string>
#include <vector>

// Exit status: 0 done, 1 the program did not start (missing data) or ended
// early, 2 bad arguments or an output that cannot be written. Needs a
// QApplication without arguments of its own.
int RunRenderCommand(const std::vector<std::string>& args, std::ostream& err);
