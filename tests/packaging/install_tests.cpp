// The programs installed into a fresh prefix find their data from anywhere,
// and the installed desktop entry, metainfo and manual pages pass Debian's
// validators.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "platform/win/install_folders.h"
#include "tests/support/build_folder.h"

namespace {

// Limit in milliseconds for each wait that expects the process to end: the installation, the
// programs run to their end, the demo after its kill, and the validators.
constexpr int kToolTimeoutMs = 120000;
// Long enough for the sanitized program to start and show its first frame.
constexpr int kRunMs = 5000;

// What RunToEnd hands back. The status stays -1 unless the process ended normally, so a timeout, a
// failed start or a crash cannot pass for the exit codes 0 and 1 that the tests expect.
struct Finished {
    int status = -1;
    QString out;
    QString err;
};

// The prefix is shared by the whole suite, while m_work is new for each test because gtest builds
// a fixture object per test. A test that changes something under the prefix must put it back
// before it ends.
class InstallTest : public ::testing::Test {
protected:
    // One installation for all tests of the program.
    static void SetUpTestSuite() {
        // Held by pointer so that TearDownTestSuite decides when the folder goes, since it has to
        // outlive the fixture objects of the single tests.
        thePrefix = new QTemporaryDir;
        QProcess install;
        install.start(QStringLiteral(QUIL_CMAKE_COMMAND),
                      {"--install", BinaryDir(), "--prefix", thePrefix->path()});
        // The outcome is only stored here. SetUp asserts it, so after a failed installation each
        // test reports that instead of a list of absent files.
        theInstalled = install.waitForFinished(kToolTimeoutMs) &&
                       install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0;
    }

    static void TearDownTestSuite() {
        // Destroying the QTemporaryDir also removes the installed tree from the disk.
        delete thePrefix;
        thePrefix = nullptr;
    }

    // A failed assertion here keeps the test body from running.
    void SetUp() override {
        ASSERT_TRUE(theInstalled) << "cmake --install failed";
        ASSERT_TRUE(m_work.isValid());
        // "run" becomes the working directory and "data" the empty data folder. Output such as
        // x.raw goes beside them into m_work, so both stay empty of the tests' own files.
        QDir(m_work.path()).mkdir("run");
        QDir(m_work.path()).mkdir("data");
    }

    // Joins the path, given relative to the prefix, without checking that the file exists.
    static QString Installed(const QString& path) { return thePrefix->filePath(path); }

    // A process in a fresh folder far from the build, with empty data
    // folders, so the installed files are the only ones to find.
    void Prepare(QProcess& process) const {
        process.setWorkingDirectory(m_work.filePath("run"));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_DATA_HOME", m_work.filePath("data"));
        // Without this variable the search falls back to the system's share folders, where a copy
        // of the package installed on the machine could hide a broken lookup.
        environment.insert("XDG_DATA_DIRS", m_work.filePath("data"));
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        process.setProcessEnvironment(environment);
    }

    // Runs a program in the environment of Prepare and collects its result. On a timeout it
    // returns the untouched Finished, with status -1 and empty texts, and the QProcess destructor
    // kills what still runs.
    Finished RunToEnd(const QString& program, const QStringList& args) const {
        QProcess process;
        Prepare(process);
        process.start(program, args);
        Finished run;
        if (!process.waitForFinished(kToolTimeoutMs)) return run;
        // An exit code means something only after a normal exit. After a crash the status stays
        // -1, but the output is still read below for the failure message.
        if (process.exitStatus() == QProcess::NormalExit) run.status = process.exitCode();
        run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
        run.err = QString::fromLocal8Bit(process.readAllStandardError());
        return run;
    }

    // Runs the installed demo for a while and ends it; what it wrote on
    // standard error, and whether it was still running at the end.
    std::pair<bool, QString> RunDemoForAWhile() const {
        QProcess process;
        Prepare(process);
        process.start(Installed("bin/quil"), {});
        const bool ended = process.waitForFinished(kRunMs);
        if (!ended) {
            process.kill();
            // kill only sends the signal; this second wait lets the process end and gathers the
            // rest of its standard error before it is read.
            process.waitForFinished(kToolTimeoutMs);
        }
        return {!ended, QString::fromLocal8Bit(process.readAllStandardError())};
    }

    static QTemporaryDir* thePrefix;
    static bool theInstalled;
    QTemporaryDir m_work;
};

QTemporaryDir* InstallTest::thePrefix = nullptr;
bool InstallTest::theInstalled = false;

TEST_F(InstallTest, EveryFileIsInstalledWhereTheDesktopLooks) {
    const QString id = QStringLiteral(QUIL_TEST_APP_ID);
    QStringList files = {"bin/quil",
                         "bin/quil-render",
                         "bin/quil-pack",
                         "share/quil/quil.dat",
                         "share/doc/quil/quil.html",
                         "share/applications/" + id + ".desktop",
                         "share/metainfo/" + id + ".metainfo.xml",
                         "share/man/man6/quil.6.gz",
                         "share/man/man1/quil-render.1.gz",
                         "share/man/man1/quil-pack.1.gz"};
    // %1 stands twice in the pattern and both places take the first argument: size 16 gives
    // share/icons/hicolor/16x16/apps/ and then the id with .png.
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        files << QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(id);
    for (const QString& file : files)
        EXPECT_TRUE(QFile::exists(Installed(file))) << file.toStdString();
}

TEST_F(InstallTest, TheInstalledProgramFindsItsHelpPageAmongTheDocuments) {
    // The search runs inside the test process, with the installed bin folder as its starting
    // point; no program is started.
    const InstallFolders folders = {Installed("bin").toStdString(), {}};
    EXPECT_EQ(QString::fromStdString(FindHelpFile(folders, "quil")),
              QDir::cleanPath(Installed("share/doc/quil/quil.html")));
}

TEST_F(InstallTest, TheInstalledRendererFindsItsPackFromAnywhere) {
    const Finished run = RunToEnd(Installed("bin/quil-render"),
                                  {"--frames", "2", "--out", m_work.filePath("x.raw")});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    // The blank after the 2 keeps a count such as 20 from matching.
    EXPECT_TRUE(run.out.contains("frames 2 ")) << run.out.toStdString();
}

TEST_F(InstallTest, TheInstalledDemoFindsItsPackFromAnywhere) {
    // Running on is not proof enough by itself, so the standard error must also be free of the
    // load error.
    const auto [running, err] = RunDemoForAWhile();
    EXPECT_TRUE(running) << err.toStdString();
    EXPECT_FALSE(err.contains("load error.")) << err.toStdString();
}

// The renderer prints the box that the demo shows.
TEST_F(InstallTest, AnInstalledProgramWithoutItsPackSaysWhereItLooked) {
    const QString pack = Installed("share/quil/quil.dat");
    ASSERT_TRUE(QFile::rename(pack, pack + ".away"));
    const Finished run = RunToEnd(Installed("bin/quil-render"),
                                  {"--frames", "2", "--out", m_work.filePath("x.raw")});
    ASSERT_TRUE(QFile::rename(pack + ".away", pack));
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains("quil.dat\nload error.\n\nquil.dat was looked for in:\n"))
        << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("\n" + QDir::cleanPath(Installed("share/quil")) + "\n"))
        << run.err.toStdString();
}

TEST_F(InstallTest, TheVersionAndUsageNeedNoDisplay) {
    const Finished version = RunToEnd(Installed("bin/quil"), {"--version"});
    EXPECT_EQ(version.status, 0);
    // Compares the entire output, line break included; the literals join at compile time, so
    // QUIL_TEST_VERSION has to be a string literal.
    EXPECT_EQ(version.out, "quil " QUIL_TEST_VERSION "\n");
    const Finished help = RunToEnd(Installed("bin/quil"), {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.startsWith("Usage: quil")) << help.out.toStdString();
}

TEST_F(InstallTest, TheDesktopEntryMetainfoAndManualPagesPassTheValidators) {
    const QString id = QStringLiteral(QUIL_TEST_APP_ID);
    struct Check {
        const char* tool;
        QStringList args;
    };
    const Check checks[] = {
        {"desktop-file-validate", {Installed("share/applications/" + id + ".desktop")}},
        {"appstreamcli",
         {"validate", "--pedantic", "--no-net",
          Installed("share/metainfo/" + id + ".metainfo.xml")}},
        {"man", {"--warnings", "-l", Installed("share/man/man6/quil.6.gz")}},
        {"man", {"--warnings", "-l", Installed("share/man/man1/quil-render.1.gz")}},
        {"man", {"--warnings", "-l", Installed("share/man/man1/quil-pack.1.gz")}},
    };
    for (const Check& check : checks) {
        if (QStandardPaths::findExecutable(check.tool).isEmpty())
            GTEST_SKIP() << check.tool
                         << " is missing; scripts/setup-debian.sh --tests installs it";
    }
    for (const Check& check : checks) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // man's warnings name lines it cannot fit; a fixed width keeps them steady.
        environment.insert("MANWIDTH", "80");
        environment.insert("LC_ALL", "C.UTF-8");
        process.setProcessEnvironment(environment);
        process.start(check.tool, check.args);
        ASSERT_TRUE(process.waitForFinished(kToolTimeoutMs)) << check.tool;
        const QString err = QString::fromLocal8Bit(process.readAllStandardError());
        const QString out = QString::fromLocal8Bit(process.readAllStandardOutput());
        const std::string shown = check.args.last().toStdString();
        EXPECT_EQ(process.exitCode(), 0) << shown << "\n" << err.toStdString() << out.toStdString();
        // man prints its warnings on standard error but exits 0 all the same.
        if (QString(check.tool) == "man") {
            EXPECT_EQ(err, "") << shown;
        }
        // Pedantic, the metainfo has nothing to warn of: no placeholder
        // address (the one note left is that the id's domain is no real one).
        if (QString(check.tool) == "appstreamcli") {
            for (const QString& line : out.split('\n', Qt::SkipEmptyParts))
                EXPECT_FALSE(line.startsWith("W:") || line.startsWith("E:")) << line.toStdString();
        }
        // desktop-file-validate reports hints on standard output.
        if (QString(check.tool) == "desktop-file-validate") {
            EXPECT_EQ(out, "") << shown;
        }
    }
}

}  // namespace
