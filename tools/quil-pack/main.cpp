#include <iostream>
#include <string>
#include <vector>

#include "tools/quil-pack/pack_command.h"

int main(int argc, char** argv) {
    return RunPackCommand(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
