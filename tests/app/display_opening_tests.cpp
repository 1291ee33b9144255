// The real program started where no display can be opened: one line that
// says so and names the platform tried, and status 1, not Qt's abort.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "tests/support/build_folder.h"

namespace {

// Each case runs the program as a child process, so that even an abort inside Qt ends only the
// child and can be told from an ordinary exit.
TEST(DisplayOpeningTest, WithoutADisplayQuilSaysSoInOneLineAndEndsWithOne) {
    struct Case {
        const char* name;
        const char* platform;
    };
    const Case cases[] = {{"X11 without DISPLAY", "xcb"},
                          {"Wayland without WAYLAND_DISPLAY", "wayland"},
                          {"a platform that does not exist", "no-such-platform"}};
    const QString quil = BinaryDir() + "/quil";
    // An empty runtime folder of the test's own keeps the Wayland case from finding the socket of
    // the session the tests run in.
    const QTemporaryDir runtime;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("DISPLAY");
        environment.remove("WAYLAND_DISPLAY");
        environment.insert("XDG_RUNTIME_DIR", runtime.path());
        environment.insert("QT_QPA_PLATFORM", c.platform);
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(quil, {});
        ASSERT_TRUE(process.waitForFinished(20000)) << "still running without a display";
        // The exit code means something only after a normal exit, so this comes before the check
        // for 1.
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << "ended by a signal";
        EXPECT_EQ(process.exitCode(), 1);
        const QString err = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
        // trimmed() took off the final newline, so one line leaves none to count; empty output
        // also passes here and fails at the next check.
        EXPECT_EQ(err.count('\n'), 0) << err.toStdString();
        EXPECT_TRUE(err.contains("no display could be opened")) << err.toStdString();
        EXPECT_TRUE(err.contains(c.platform)) << err.toStdString();
    }
}

}  // namespace
