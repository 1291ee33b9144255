// The quil-pack command line:
//   quil-pack create OUT.dat --root DIR FILE...   pack files under DIR
//   quil-pack list PACK                           name, method, sizes
//   quil-pack extract PACK DIR                    write every entry under DIR
//   quil-pack --help | --version                  usage or version on out
// Returns the exit status: 0 on success, 2 after a one-line error on err.
#pragma once

#include <ostream>
#include <string>
#include <vector>

int RunPackCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
