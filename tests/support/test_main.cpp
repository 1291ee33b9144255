// The main of every test program: a QApplication on the offscreen platform,
// so that window tests need no display, then all tests.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "app/resources/resource_tables.h"
#include "platform/qt/qt_application.h"

// No leak is suppressed: on the offscreen platform Qt and the libraries below
// it free what they allocate by exit, so every leak LeakSanitizer reports,
// one beneath a Qt event handler included, fails the test.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("QUIL_BINARY_DIR", QUIL_BINARY_DIR, 0);
    QtApplication app(argc, argv);
    // Windows made by tests take their menus, strings and dialogs from the
    // program's own resources.
    RegisterResources(QuilResources());
    return RUN_ALL_TESTS();
}
