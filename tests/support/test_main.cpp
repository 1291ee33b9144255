// The main of every test program: a QApplication on the offscreen platform,
// so that window tests need no display, then all tests.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdlib>

#include "app/resources/resource_tables.h"
#include "platform/qt/qt_application.h"

namespace {

// Points the home and XDG folders at empty folders below root, whatever the
// caller set, so that no test sees the machine's installed copy or the
// user's settings; a test that wants a data folder makes its own.
void SealOffHomeAndXdgFolders(const QTemporaryDir& root) {
    const QDir dir(root.path());
    for (const char* name : {"home", "data", "data-dirs", "config", "runtime"}) dir.mkpath(name);
    const auto set = [&dir](const char* variable, const char* folder) {
        setenv(variable, QFile::encodeName(dir.filePath(folder)).constData(), 1);
    };
    set("HOME", "home");
    set("XDG_DATA_HOME", "data");
    set("XDG_DATA_DIRS", "data-dirs");
    set("XDG_CONFIG_HOME", "config");
    QFile::setPermissions(dir.filePath("runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    set("XDG_RUNTIME_DIR", "runtime");
}

}  // namespace

// No leak is suppressed: on the offscreen platform Qt and the libraries below
// it free what they allocate by exit, so every leak LeakSanitizer reports,
// one beneath a Qt event handler included, fails the test.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const QTemporaryDir sealedHome;
    if (!sealedHome.isValid()) return 1;
    SealOffHomeAndXdgFolders(sealedHome);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("QUIL_BINARY_DIR", QUIL_BINARY_DIR, 0);
    QtApplication app(argc, argv);
    // Windows made by tests take their menus, strings and dialogs from the
    // program's own resources.
    RegisterResources(QuilResources());
    return RUN_ALL_TESTS();
}
