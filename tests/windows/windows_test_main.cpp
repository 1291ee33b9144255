// The main of every test program of the Windows build: the tests run inside
// the Win32 host's program, as the program's own code runs, with the
// program's resources registered.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/resources/resource_tables.h"
#include "platform/host/host.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // The build folder's own files (quil.dat), unless the caller named one.
    if (std::getenv("QUIL_BINARY_DIR") == nullptr) _putenv_s("QUIL_BINARY_DIR", QUIL_BINARY_DIR);
    RegisterResources(QuilResources());
    return TheHost().RunProgram(argc, argv, [] { return RUN_ALL_TESTS(); });
}
