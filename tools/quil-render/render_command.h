// The quil-render command: options, output, the headless run.
#pragma once

#include <ostream>
#include <string>
#include <vector>

// Writes the frames, then the summary line "frames N ticks T scenes S" on
// out (on err when the frames themselves go to out), with the closing report
// and, when `errIsTerminal`, a progress line on err. Exit status: 0 done, 1
// the program reported a load error or could not run, 2 bad arguments or an
// output that cannot be written. Needs a QApplication without arguments of
// its own. After SIGINT or SIGTERM (see interruption.h) the frames so far
// make a complete file and the status is 128 plus the signal's number.
int RunRenderCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                     bool errIsTerminal);
