#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "tools/quil-pack/pack_command.h"

int main(int argc, char** argv) {
    // A file size limit then fails the write that reaches it, which the
    // command reports and undoes, instead of killing the process.
    std::signal(SIGXFSZ, SIG_IGN);
    return RunPackCommand(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
