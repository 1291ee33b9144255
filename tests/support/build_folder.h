// Where the tests find the build's own outputs (quil.dat, the programs): the
// test main sets QUIL_BINARY_DIR to the build folder unless it is set.
#pragma once

#include <QString>
#include <cstdlib>

inline QString BinaryDir() { return QString::fromLocal8Bit(std::getenv("QUIL_BINARY_DIR")); }
