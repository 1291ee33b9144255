// The main of every test program: a QApplication on the offscreen platform,
// so that window tests need no display, then all tests.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "app/resources/resource_tables.h"

// Leaks inside system libraries that the tests cannot free.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n"
           "leak:libQt6\n"
           "leak:libglib\n"
           "leak:libdbus\n"
           "leak:libxkbcommon\n"
           "leak:libEGL\n"
           "leak:libGLX\n";
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("QUIL_BINARY_DIR", QUIL_BINARY_DIR, 0);
    QApplication app(argc, argv);
    // Windows made by tests take their menus, strings and dialogs from the
    // program's own resources.
    RegisterResources(QuilResources());
    return RUN_ALL_TESTS();
}
