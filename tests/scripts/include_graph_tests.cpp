// The include check (scripts/include-graph.sh) on small trees of its own: a
// toolkit's header is a host's alone, wherever else in the program it is
// included the check fails and names the line.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// The program's folders, each empty but for what a case puts there.
const char* const kFolders[] = {"platform/host", "platform/qt", "platform/web", "platform/win",
                                "core",          "data",        "gfx",          "display",
                                "scenes",        "app"};

// The file is a path relative to the temporary tree and the line is written into it verbatim;
// passes says whether the script should exit with 0.
struct IncludeCase {
    const char* file;
    const char* line;
    bool passes;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// IncludeCase; without it a failing case would be shown as raw bytes.
void PrintTo(const IncludeCase& c, std::ostream* out) { *out << c.file << ": " << c.line; }

class IncludeGraphTest : public ::testing::TestWithParam<IncludeCase> {};

TEST_P(IncludeGraphTest, ToolkitHeadersPassOnlyInTheirHost) {
    const IncludeCase& c = GetParam();
    // Each case gets a fresh tree, removed when this goes out of scope, so the one file written
    // below is all the script can object to.
    const QTemporaryDir tree;
    ASSERT_TRUE(tree.isValid());
    // QFile does not create missing folders, so the open below depends on these.
    for (const char* folder : kFolders) ASSERT_TRUE(QDir(tree.path()).mkpath(folder));
    QFile file(tree.filePath(c.file));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("#pragma once\n") + c.line + "\n");
    // Closing flushes the buffered text to disk before the script reads it.
    file.close();

    QProcess check;
    check.start(QUIL_INCLUDE_GRAPH_SCRIPT, {tree.path()});
    ASSERT_TRUE(check.waitForFinished(30000));
    const QString output = QString::fromLocal8Bit(check.readAllStandardOutput());
    // The exit code means nothing after a crash, so a normal exit is checked as well.
    EXPECT_EQ(check.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(check.exitCode() == 0, c.passes) << output.toStdString();
    if (!c.passes) {
        // For the first case this looks for "core/widget.h:2:#include <QWidget>".
        EXPECT_TRUE(output.contains(QString("%1:2:%2").arg(c.file, c.line)))
            << output.toStdString();
    }
}

// Near misses are here too: a directive with spaces after the hash must still be caught, and the
// standard header queue must not be taken for a Qt one.
INSTANTIATE_TEST_SUITE_P(
    Includes, IncludeGraphTest,
    ::testing::Values(IncludeCase{"core/widget.h", "#include <QWidget>", false},
                      IncludeCase{"scenes/page.cpp", "#include <emscripten.h>", false},
                      IncludeCase{"app/frame.cpp", "#include <emscripten/html5.h>", false},
                      IncludeCase{"platform/win/user.cpp", "#include <QtCore/QString>", false},
                      IncludeCase{"platform/host/keys.h", "#include <Qt>", false},
                      IncludeCase{"display/x.cpp", "#  include <X11/Xlib.h>", false},
                      IncludeCase{"gfx/x.cpp", "#include <xcb/xcb.h>", false},
                      IncludeCase{"data/w.cpp", "#include <windows.h>", false},
                      IncludeCase{"platform/qt/window.cpp", "#include <QWidget>", true},
                      IncludeCase{"platform/qt/keys.cpp", "#include <xcb/xcb.h>", true},
                      IncludeCase{"platform/web/host.cpp", "#include <emscripten.h>", true},
                      IncludeCase{"core/queue.h", "#include <queue>", true}));

}  // namespace
