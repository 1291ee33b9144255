// The program's command line: --help and --version are answered, arguments
// it cannot take are refused with a hint and status 2, before any window;
// the framework's flags and Qt's options go on to those.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/start_options.h"
#include "tests/support/build_folder.h"

namespace {

// Ends every refusal: the in-process test expects standard error to be the offending line, this
// hint and a final newline, with nothing before or after.
constexpr char kHint[] = "Try 'quil --help' for more information.";
// Only the first line of the help is compared with this, so text below it can change freely, while
// a switch added to the usage line must be added here too.
constexpr char kUsageLine[] =
    "Usage: quil [--window] [--loop] [--bright-up] [--wait-vsync] [--high-speed] [--nec]";

// One table feeds two tests: rows with status 0 or 2 run both through AnswerCommandLine and
// through the built program, rows with -1 only through the function.
struct Case {
    std::vector<std::string> arguments;
    int status;             // -1: the program starts
    const char* firstLine;  // of standard output for status 0, of standard error for 2
};

// Order matters within a row: the first argument that settles the outcome wins. So --version
// before --help prints the version, and --bogus before --help is refused, while /nologo is passed
// over. After "--" even --help counts as a plain argument.
const Case kCases[] = {
    {{"--help"}, 0, kUsageLine},
    {{"-h"}, 0, kUsageLine},
    {{"--version"}, 0, "quil " QUIL_TEST_VERSION},
    {{"/nologo", "--help"}, 0, kUsageLine},
    {{"--version", "--help"}, 0, "quil " QUIL_TEST_VERSION},
    {{"--bogus"}, 2, "quil: unrecognized option '--bogus'"},
    {{"-v"}, 2, "quil: invalid option -- 'v'"},
    {{"-help"}, 2, "quil: unrecognized option '-help'"},
    {{"--help=x"}, 2, "quil: option '--help' doesn't allow an argument"},
    {{"--loop=1"}, 2, "quil: option '--loop' doesn't allow an argument"},
    {{"--window=yes"}, 2, "quil: option '--window' doesn't allow an argument"},
    {{"-loop"}, 2, "quil: unrecognized option '-loop'"},
    {{"foo.txt"}, 2, "quil: unexpected argument 'foo.txt' (quil opens no files)"},
    {{"/tmp/foo.txt"}, 2, "quil: unexpected argument '/tmp/foo.txt' (quil opens no files)"},
    {{"--", "--help"}, 2, "quil: unexpected argument '--help' (quil opens no files)"},
    {{"-platform"}, 2, "quil: option '-platform' requires an argument"},
    {{"/nologo", "--bogus", "--help"}, 2, "quil: unrecognized option '--bogus'"},
    {{}, -1, ""},
    // The framework's flags, letter case free and with - or /, and Qt's options.
    {{"/nologo"}, -1, ""},
    {{"-NOLOGO", "/Embedding"}, -1, ""},
    {{"-platform", "xcb", "--style=Fusion", "-reverse"}, -1, ""},
    // Printing takes file names, and fails in the framework as before.
    {{"/p", "foo.txt"}, -1, ""},
    {{"/pt", "foo.txt", "printer", "driver", "port"}, -1, ""},
};

// Text without a newline comes back whole, since find then gives npos; empty output gives an empty
// string and fails the comparison instead of throwing.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

std::string Shown(const std::vector<std::string>& arguments) {
    std::string shown;
    for (const std::string& argument : arguments) shown += " " + argument;
    return arguments.empty() ? "(none)" : shown;
}

TEST(CommandLineTest, EachArgumentListIsAnsweredRefusedOrPassedOn) {
    for (const Case& c : kCases) {
        std::ostringstream out;
        std::ostringstream err;
        StartOptions start;
        // An empty optional means that the program should go on and start; a value is the exit
        // status to end with.
        const auto status = AnswerCommandLine(c.arguments, out, err, start);
        SCOPED_TRACE(Shown(c.arguments));
        if (c.status < 0) {
            EXPECT_FALSE(status.has_value());
            // Joining the streams checks with one comparison that a passed-on list prints nothing
            // on either.
            EXPECT_EQ(out.str() + err.str(), "");
            continue;
        }
        // Must be an ASSERT, because the next line dereferences the optional.
        ASSERT_TRUE(status.has_value());
        EXPECT_EQ(*status, c.status);
        if (c.status == 0) {
            EXPECT_EQ(FirstLine(out.str()), c.firstLine);
            EXPECT_EQ(err.str(), "");
        } else {
            EXPECT_EQ(err.str(), std::string(c.firstLine) + "\n" + kHint + "\n");
            EXPECT_EQ(out.str(), "");
        }
    }
}

TEST(CommandLineTest, TheStartSwitchesAreReadInAnyOrderAndDefaultToAllOff) {
    struct StartCase {
        std::vector<std::string> arguments;
        StartOptions start;
    };
    // Each row names just the switches it expects on; the others keep the defaults of
    // StartOptions. Designated initializers must follow declaration order, the arguments need not:
    // --nec before --loop still sets both.
    const StartCase cases[] = {
        {{}, {}},
        {{"--window"}, {.window = true}},
        {{"--nec", "/nologo", "--loop"}, {.loop = true, .nec = true}},
        {{"--bright-up", "--high-speed", "--wait-vsync", "--window"},
         {.window = true, .brightUp = true, .waitVSync = true, .highSpeed = true}},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(Shown(c.arguments));
        std::ostringstream out;
        std::ostringstream err;
        StartOptions start;
        // The refusal text is streamed after the call has filled err, so a failure shows why the
        // list was turned down.
        EXPECT_FALSE(AnswerCommandLine(c.arguments, out, err, start).has_value()) << err.str();
        // Comparing field by field lets a failure name the switch; a new switch needs its own line
        // here.
        EXPECT_EQ(start.window, c.start.window);
        EXPECT_EQ(start.loop, c.start.loop);
        EXPECT_EQ(start.brightUp, c.start.brightUp);
        EXPECT_EQ(start.waitVSync, c.start.waitVSync);
        EXPECT_EQ(start.highSpeed, c.start.highSpeed);
        EXPECT_EQ(start.nec, c.start.nec);
    }
}

// The program itself answers without a display: every case that does not
// start it, with no DISPLAY, WAYLAND_DISPLAY or Qt platform to open.
TEST(CommandLineTest, TheProgramAnswersWithoutOpeningADisplay) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM goes too, or a platform inherited from the test run, such as offscreen,
    // could let a window open unnoticed.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(name);
    for (const Case& c : kCases) {
        // These rows would start the application instead of exiting with a status to compare.
        if (c.status < 0) continue;
        SCOPED_TRACE(Shown(c.arguments));
        QStringList arguments;
        for (const std::string& argument : c.arguments)
            arguments << QString::fromStdString(argument);
        QProcess process;
        process.setProcessEnvironment(environment);
        // The list reaches the program without a shell, so each argument arrives as written.
        process.start(BinaryDir() + "/quil", arguments);
        // False after 60 seconds or when the program could not be started; either way there is no
        // exit code worth reading.
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), c.status);
        // Reads the stream that the status calls for; that the other stays empty is checked
        // in-process.
        const std::string shown =
            (c.status == 0 ? process.readAllStandardOutput() : process.readAllStandardError())
                .toStdString();
        EXPECT_EQ(FirstLine(shown), c.firstLine);
    }
}

TEST(CommandLineTest, TheUsageNamesTheKeysTheEnvironmentAndTheDataPlaces) {
    std::ostringstream out;
    std::ostringstream err;
    StartOptions start;
    AnswerCommandLine({"--help"}, out, err, start);
    // Plain substring searches, so order and layout of the help are free; EXPECT reports each
    // missing part in one run.
    for (const char* part :
         {"--window", "--loop", "--bright-up", "--wait-vsync", "--high-speed", "--nec", "F2, Space",
          "F4", "F9", "F11", "Esc", "QT_QPA_PLATFORM", "QUIL_SCALE", "QUIL_SYSTEM", "XDG_DATA_DIRS",
          "quil.dat", "../share/quil", "DAT/", "/usr/share/doc/quil/quil.html"})
        EXPECT_NE(out.str().find(part), std::string::npos) << part;
}

}  // namespace
