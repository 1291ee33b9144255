// The screen saver installed into a fresh prefix at the paths where Debian's
// screen savers find their hacks, with the right modes; its desktop entry
// and settings pass the checks and name the program and the options it
// takes, and the installed program finds its data from libexec.
#include <gtest/gtest.h>
#include <signal.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include "tests/support/build_folder.h"
#include "tests/support/xvfb.h"
#include "tools/quil-saver/saver_command.h"

namespace {

constexpr int kToolTimeoutMs = 120000;
// Long enough for the sanitized program to start and show its first frames.
constexpr int kRunMs = 5000;

// Mode 0755: everyone may read and run the program, only the owner may write it.
constexpr QFile::Permissions kProgramMode = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                            QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                            QFile::ExeOther;
// Mode 0644: as above without the right to run.
constexpr QFile::Permissions kFileMode =
    QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;

// These paths are relative to the install prefix; Installed() puts the prefix in front.
constexpr char kProgram[] = "libexec/xscreensaver/quil-saver";
constexpr char kSettings[] = "share/xscreensaver/config/quil-saver.xml";
constexpr char kEntry[] = "share/applications/screensavers/quil-saver.desktop";
constexpr char kManualPage[] = "share/man/man6/quil-saver.6.gz";

// The prefix is a member, so each test installs into a folder of its own, which is removed with
// the fixture. No test sees what another one did to the installed files.
class SaverInstallTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed ASSERT here keeps the test body from running, so the tests can rely on a
        // finished installation.
        ASSERT_TRUE(m_prefix.isValid());
        QProcess install;
        install.start(QStringLiteral(QUIL_CMAKE_COMMAND),
                      {"--install", BinaryDir(), "--prefix", m_prefix.path()});
        ASSERT_TRUE(install.waitForFinished(kToolTimeoutMs));
        ASSERT_EQ(install.exitCode(), 0) << install.readAllStandardError().toStdString();
    }

    QString Installed(const char* path) const { return m_prefix.filePath(path); }

    QTemporaryDir m_prefix;
};

TEST_F(SaverInstallTest, InstallsAtDebiansPathsWithTheirModes) {
    struct Case {
        const char* path;
        QFile::Permissions mode;
    };
    const Case cases[] = {
        {kProgram, kProgramMode},
        {kSettings, kFileMode},
        {kEntry, kFileMode},
        {kManualPage, kFileMode},
    };
    for (const Case& c : cases) {
        const QFileInfo file(Installed(c.path));
        EXPECT_TRUE(file.isFile()) << c.path;
        // On Unix, Qt also reports the rights of the user running the test as the User flags. They
        // depend on who runs it, so they are masked out; with them a plain 0644 file would not
        // equal kFileMode.
        EXPECT_EQ(file.permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
                  c.mode)
            << c.path;
    }
}

TEST_F(SaverInstallTest, TheEntryPassesTheValidatorAndRunsTheProgramOnTheRootWindow) {
    if (QStandardPaths::findExecutable("desktop-file-validate").isEmpty())
        GTEST_SKIP()
            << "desktop-file-validate is missing; scripts/setup-debian.sh --tests installs it";
    QProcess validate;
    validate.start("desktop-file-validate", {Installed(kEntry)});
    ASSERT_TRUE(validate.waitForFinished(kToolTimeoutMs));
    // Both channels are joined, so a complaint is found wherever the validator prints it.
    const QString said =
        QString::fromLocal8Bit(validate.readAllStandardOutput() + validate.readAllStandardError());
    EXPECT_EQ(validate.exitCode(), 0) << said.toStdString();
    // A screen saver's entry has no main category of the menus: the
    // validator's hint about that is what it should be.
    EXPECT_FALSE(said.contains("error:") || said.contains("warning:")) << said.toStdString();

    QFile entry(Installed(kEntry));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(entry.readAll()).split('\n');
    // Whole lines are compared, with the absolute path below this test's temporary prefix. An
    // entry that names a path of another prefix, or the bare program name, fails here.
    EXPECT_TRUE(lines.contains("Exec=" + Installed(kProgram) + " --root"));
    EXPECT_TRUE(lines.contains("TryExec=" + Installed(kProgram)));
    EXPECT_TRUE(lines.contains("Categories=Screensaver;"));
}

// Reads the settings in one pass, gathering the arguments by element name in document order, then
// hands them all to ParseSaverCommand. An option renamed in the settings alone, or in the parser
// alone, fails here.
TEST_F(SaverInstallTest, TheSettingsAreWellFormedAndNameTheCommandAndItsOptions) {
    QFile file(Installed(kSettings));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    // Moves to the root element, whose attributes must be read before the loop goes on to its
    // children.
    ASSERT_TRUE(xml.readNextStartElement());
    EXPECT_EQ(xml.name(), QStringLiteral("screensaver"));
    EXPECT_EQ(xml.attributes().value("name"), QStringLiteral("quil-saver"));
    EXPECT_EQ(xml.attributes().value("_label"), QStringLiteral("Quil"));
    QStringList command;
    QStringList options;
    QStringList choices;
    QString description;
    bool updater = false;
    // A syntax error also makes atEnd() true, so the loop ends on a broken file too; hasError()
    // below tells the two apart.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == QStringLiteral("command"))
            command << xml.attributes().value("arg").toString();
        if (xml.name() == QStringLiteral("boolean"))
            options << xml.attributes().value("arg-set").toString();
        if (xml.name() == QStringLiteral("option"))
            choices << xml.attributes().value("arg-set").toString();
        if (xml.name() == QStringLiteral("xscreensaver-updater")) updater = true;
        // readElementText() moves the reader on to the closing tag, and raises an error if the
        // description holds child elements.
        if (xml.name() == QStringLiteral("_description")) description = xml.readElementText();
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(command, QStringList{"--root"});
    EXPECT_EQ(options, QStringList({"--no-title", "--wait-vsync", "--bright-up"}));
    // The first choice passes no argument: a missing or empty arg-set reads as an empty string.
    EXPECT_EQ(choices, QStringList({"", "--fps 30", "--fps 20", "--fps 15"}));
    EXPECT_TRUE(updater);
    // The settings dialog takes the year from the last line of the text.
    EXPECT_TRUE(
        QRegularExpression("\\nWritten by [^;\\n]+; \\d{4}\\.\\s*$").match(description).hasMatch())
        << description.toStdString();
    // The program takes the command with every option.
    std::vector<std::string> args;
    // A choice such as "--fps 30" becomes two arguments, and the empty choice none. The result is
    // ten words: --root, the three switches and three times --fps with its number.
    for (const QString& arg : command + options + choices)
        for (const QString& word : arg.split(' ', Qt::SkipEmptyParts))
            args.push_back(word.toStdString());
    std::string error;
    const std::optional<SaverCommand> parsed = ParseSaverCommand(args, nullptr, error);
    ASSERT_TRUE(parsed) << error;
    EXPECT_TRUE(parsed->options.noTitle && parsed->options.waitVSync && parsed->options.brightUp);
    // The choices are passed one after another, 30, 20, 15, and the last one given counts.
    EXPECT_EQ(parsed->options.fps, 15);
}

// Runs the installed saver on a virtual display for kRunMs, then ends it by signal. It must still
// be running by then, leave with status 0 and have written nothing on standard error.
TEST_F(SaverInstallTest, TheInstalledProgramFindsItsPackFromLibexec) {
    if (QStandardPaths::findExecutable("Xvfb").isEmpty())
        GTEST_SKIP() << "Xvfb is missing; scripts/setup-debian.sh --tests installs it";
    QProcess xvfb;
    const QString display = StartXvfb(xvfb, "640x480x24", kToolTimeoutMs);
    ASSERT_FALSE(display.isEmpty());
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    QProcess saver;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", display);
    // The runtime and data folders all point to an empty folder, so no pack installed elsewhere on
    // the machine can stand in for the one below the prefix.
    environment.insert("XDG_RUNTIME_DIR", elsewhere.path());
    environment.insert("XDG_DATA_HOME", elsewhere.path());
    environment.insert("XDG_DATA_DIRS", elsewhere.path());
    // XScreenSaver names the window to draw in by this variable; one inherited from the caller's
    // session would belong to another display.
    environment.remove("XSCREENSAVER_WINDOW");
    // A leak report from AddressSanitizer would change the exit status and write on standard
    // error, and both are checked below. A build without the sanitizer ignores the variable.
    environment.insert("ASAN_OPTIONS", "detect_leaks=0");
    saver.setProcessEnvironment(environment);
    saver.setWorkingDirectory(elsewhere.path());
    saver.start(Installed(kProgram), {"--root"});
    // False means that the wait ran out with the program still running, which is the wanted
    // result; an early end shows what it said.
    EXPECT_FALSE(saver.waitForFinished(kRunMs)) << saver.readAllStandardError().toStdString();
    ::kill(pid_t(saver.processId()), SIGTERM);
    EXPECT_TRUE(saver.waitForFinished(kToolTimeoutMs));
    // The saver has to answer SIGTERM with an orderly exit of its own.
    EXPECT_EQ(saver.exitCode(), 0);
    EXPECT_EQ(saver.readAllStandardError(), QByteArray());
    // The display server goes last, since ending it earlier would cut the saver's connection and
    // spoil its exit status and output.
    xvfb.kill();
    xvfb.waitForFinished(kToolTimeoutMs);
}

}  // namespace
