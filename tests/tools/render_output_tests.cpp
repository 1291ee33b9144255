// What quil-render does to the files it writes, run as a program: a file
// appears whole or not at all (a temporary name renamed into place), the old
// file stays when a run fails, links are replaced and FIFOs and devices
// written through, signals end a recording that still plays, size limits,
// full disks and closed standard streams fail with the system's reason, and
// each format refuses the scales it cannot take.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>

#include "tests/support/xvfb.h"
#include "tests/tools/render_process.h"
#include "tests/tools/rendered_frames.h"
#include "tools/quil-render/interruption.h"
#include "tools/quil-render/render_command.h"

namespace {

using rendered::kRawFrameBytes;

// Everything in the folder, hidden names included, by name.
QStringList FolderEntries(const QString& folder) {
    // Hidden lets names with a leading dot through, such as a leftover .quil-render-*, and System
    // lets FIFOs and dangling links through. Without the two, the tests that compare the whole
    // folder would miss them. Sorting by name allows comparison with a literal list.
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The temporary files quil-render keeps its output under until it is complete.
QStringList TemporaryFiles(const QString& folder) {
    return QDir(folder).entryList({".quil-render-*"}, QDir::Files | QDir::Hidden | QDir::System);
}

// What ffmpeg reports decoding the file (nothing for a whole file) and the
// number of frames ffprobe counts in it.
struct Decoded {
    QString errors;
    // Stays -1 when ffprobe does not finish, so it can never equal a real count.
    int frames = -1;
};

// Decodes the whole file into ffmpeg's null output, then has ffprobe count the frames in a second
// pass. Callers expect errors to be empty and frames to be the number they asked for or were told.
Decoded Decode(const QString& path) {
    Decoded decoded;
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-v", "error", "-i", path, "-f", "null", "-"});
    // Not starting, running past two minutes and a non-zero exit all leave this text, so a failure
    // shows in errors even if ffmpeg itself printed nothing.
    if (!ffmpeg.waitForFinished(120000) || ffmpeg.exitCode() != 0) decoded.errors = "ffmpeg failed";
    decoded.errors += QString::fromLocal8Bit(ffmpeg.readAllStandardError());
    QProcess probe;
    // With -count_frames the frames are decoded and counted, not taken from what the container
    // claims. The csv=p=0 form prints the bare number, which toInt can read once the newline is
    // trimmed.
    probe.start("ffprobe", {"-v", "error", "-count_frames", "-select_streams", "v:0",
                            "-show_entries", "stream=nb_read_frames", "-of", "csv=p=0", path});
    if (probe.waitForFinished(120000))
        decoded.frames = QString::fromLocal8Bit(probe.readAllStandardOutput()).trimmed().toInt();
    return decoded;
}

// The frame count of a closing line "... wrote NAME: N frames, T s".
int ReportedFrames(const QString& err) {
    // For example "...: 12 frames, 0.2 s" at the end of a line gives 12. Text without such a line
    // gives -1, which fails the caller's check for more than one frame.
    const QRegularExpressionMatch match =
        QRegularExpression(": (\\d+) frames, [0-9.]+ s\\n").match(err);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// A run that the test interrupts.
class RunningRender {
public:
    // A program that cannot be started is not reported here; the process is then not running and
    // WaitFor returns false.
    RunningRender(const QStringList& args, const QProcessEnvironment& environment =
                                               QProcessEnvironment::systemEnvironment()) {
        m_process.setWorkingDirectory(BinaryDir());
        m_process.setProcessEnvironment(environment);
        m_process.start(BinaryDir() + "/quil-render", QStringList{"--key", "0:space"} + args);
        m_process.waitForStarted();
    }

    // An ASSERT that fails leaves the test with the program still recording, and an endless run
    // would not stop by itself. kill() sends SIGKILL, which the program cannot catch, so the wait
    // after it is short.
    ~RunningRender() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    // Waits until what ready says has been written.
    bool WaitFor(const std::function<bool()>& ready) {
        // The wait also stops when the program has ended, so a run that dies early fails the test
        // at once and not after 60 seconds; the last Running() turns that case into false.
        // qWaitFor handles events meanwhile, which is how QProcess learns that its child has
        // ended.
        return QTest::qWaitFor([&] { return ready() || !Running(); }, 60000) && Running();
    }

    bool Running() const { return m_process.state() == QProcess::Running; }
    qint64 Pid() const { return m_process.processId(); }
    void Send(int signal) { ::kill(pid_t(m_process.processId()), signal); }

    bool Finish() { return m_process.waitForFinished(120000); }
    // QProcess calls death by a signal a CrashExit. A program that catches the signal and exits
    // with 130 itself counts as a normal exit, and only then does Status() mean anything.
    bool EndedBySignal() const { return m_process.exitStatus() == QProcess::CrashExit; }
    int Status() const { return m_process.exitCode(); }
    // Reading empties the buffer, so a test that needs the text more than once keeps its own copy.
    QString Err() { return QString::fromLocal8Bit(m_process.readAllStandardError()); }

private:
    QProcess m_process;
};

// A run that does not end by itself: the main scene played again and again.
const QStringList kEndless = {"--option", "loop", "--frames", "100000000"};

// True once the unfinished file that the process writes in the folder (with
// no name, or a hidden one) has more than bytes in it.
std::function<bool()> UnfinishedFileHas(qint64 pid, const QString& folder, qint64 bytes = 0) {
    return [pid, folder, bytes] {
        const QString open = QString("/proc/%1/fd").arg(pid);
        for (const QString& fd : QDir(open).entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
            const QString path = open + "/" + fd;
            if (QFile::symLinkTarget(path).startsWith(folder + "/") &&
                QFileInfo(path).size() > bytes)
                return true;
        }
        return false;
    };
}

// Enough bytes for several frames, also after the encoders' look-ahead.
constexpr qint64 kSeveralFrames = 256 * 1024;

// Runs a shell command line, ${RENDER} standing for the program; the output
// is that of the shell.
RenderResult Shell(const QString& script, const QString& workDir = BinaryDir()) {
    // The status is set only when the shell exits normally, so a timeout or death by a signal
    // leaves the default of RenderResult. Scripts that start the program with exec hand over its
    // own exit code, with no shell in between.
    QProcess shell;
    shell.setWorkingDirectory(workDir);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("RENDER", BinaryDir() + "/quil-render");
    shell.setProcessEnvironment(environment);
    shell.start("bash", {"-c", script});
    RenderResult run;
    if (!shell.waitForFinished(300000)) return run;
    if (shell.exitStatus() == QProcess::NormalExit) run.status = shell.exitCode();
    run.out = QString::fromLocal8Bit(shell.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(shell.readAllStandardError());
    return run;
}

// A folder whose quil.dat is no pack: the program fails before its first frame.
class DamagedData {
public:
    // The folder serves as the working directory of a run, where the program looks for its data.
    // It is deleted together with this object, which therefore has to outlive the runs that use
    // it.
    DamagedData() {
        QFile notAPack(m_dir.filePath("quil.dat"));
        if (notAPack.open(QIODevice::WriteOnly)) notAPack.write("no pack here");
    }
    QString Path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

// GoogleTest builds a new fixture for each test, so every test starts with an empty folder of its
// own. The comparisons of whole folder listings depend on that.
class RenderOutputTest : public ::testing::Test {
protected:
    QString Out(const QString& name) const { return m_dir.filePath(name); }

    // A file of the given bytes in the output folder.
    void MakeFile(const QString& name, const QByteArray& bytes) {
        QFile file(Out(name));
        // An ASSERT in a helper returns from the helper only; the test is marked as failed but
        // goes on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir m_dir;
};

TEST_F(RenderOutputTest, TheFirstSignalFinishesAFileThatPlaysAndExitsWithTheSignalsCode) {
    struct Case {
        const char* name;
        int signal;
    };
    const Case cases[] = {
        {"s.mp4", SIGINT},  {"s.mkv", SIGTERM}, {"s.webm", SIGINT},
        {"s.raw", SIGTERM}, {"s.y4m", SIGINT},  {"p%05d.png", SIGTERM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = Out(QString::number(&c - cases));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString out = folder + "/" + c.name;
        const bool png = out.endsWith(".png");
        RunningRender render(kEndless + QStringList{"--out", out});
        ASSERT_TRUE(render.WaitFor(
            png ? std::function<bool()>([&] { return QFile::exists(folder + "/p00002.png"); })
                : UnfinishedFileHas(render.Pid(), folder, kSeveralFrames)));
        render.Send(c.signal);
        ASSERT_TRUE(render.Finish());
        ASSERT_FALSE(render.EndedBySignal());
        EXPECT_EQ(render.Status(), 128 + c.signal);
        const QString err = render.Err();
        EXPECT_TRUE(err.startsWith(QString("quil-render: stopped by ") +
                                   (c.signal == SIGINT ? "SIGINT" : "SIGTERM") + "; wrote "))
            << err.toStdString();
        const int frames = ReportedFrames(err);
        ASSERT_GT(frames, 1) << err.toStdString();
        EXPECT_TRUE(TemporaryFiles(folder).isEmpty());
        if (png) {
            // Every frame's file is a whole picture, and there are no more.
            EXPECT_EQ(FolderEntries(folder).size(), frames);
            for (int n = 0; n < frames; ++n)
                EXPECT_FALSE(
                    QImage(folder + QString("/p%1.png").arg(n, 5, 10, QChar('0'))).isNull())
                    << n;
        } else if (out.endsWith(".raw")) {
            EXPECT_EQ(QFileInfo(out).size(), qint64(frames) * kRawFrameBytes);
        } else {
            const Decoded decoded = Decode(out);
            EXPECT_EQ(decoded.errors, "");
            EXPECT_EQ(decoded.frames, frames);
        }
    }
}

// The signals that would end the process by default (a closed terminal,
// a quit key, a timer) end a recording as SIGTERM does.
TEST_F(RenderOutputTest, HangUpQuitUserAndAlarmSignalsFinishTheFileAsTermDoes) {
    for (const int signal : {SIGHUP, SIGQUIT, SIGUSR1, SIGALRM}) {
        const QString name = QString("SIG") + sigabbrev_np(signal);
        SCOPED_TRACE(name.toStdString());
        const QString folder = Out(name);
        ASSERT_TRUE(QDir().mkpath(folder));
        RunningRender render(kEndless + QStringList{"--out", folder + "/s.mkv"});
        ASSERT_TRUE(render.WaitFor(UnfinishedFileHas(render.Pid(), folder, kSeveralFrames)));
        render.Send(signal);
        ASSERT_TRUE(render.Finish());
        ASSERT_FALSE(render.EndedBySignal());
        EXPECT_EQ(render.Status(), 128 + signal);
        const QString err = render.Err();
        EXPECT_TRUE(err.startsWith("quil-render: stopped by " + name + "; wrote "))
            << err.toStdString();
        const Decoded decoded = Decode(folder + "/s.mkv");
        EXPECT_EQ(decoded.errors, "");
        EXPECT_EQ(decoded.frames, ReportedFrames(err));
        EXPECT_EQ(FolderEntries(folder), QStringList{"s.mkv"});
    }
}

// A run killed outright leaves no file behind (its file had no name); the
// hidden file of a run that died where files must have names is removed by
// the next run in the folder, and that of a live process stays.
TEST_F(RenderOutputTest, AKilledRunLeavesNothingAndTheNextRunRemovesADeadRunsFile) {
    {
        RunningRender render(kEndless + QStringList{"--out", Out("k.mkv")});
        ASSERT_TRUE(render.WaitFor(UnfinishedFileHas(render.Pid(), m_dir.path(), kSeveralFrames)));
        render.Send(SIGKILL);
        ASSERT_TRUE(render.Finish());
        EXPECT_TRUE(render.EndedBySignal());
    }
    EXPECT_EQ(FolderEntries(m_dir.path()), QStringList{});

    // A process id that is surely gone: a child's, waited for.
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ASSERT_GT(child, 0);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    const QString dead = QString(".quil-render-%1-0").arg(child);
    const QString live = QString(".quil-render-%1-0").arg(::getpid());
    MakeFile(dead, "left by a killed run");
    MakeFile(live, "a live run's");
    const RenderResult run = Render({"--frames", "2", "--out", Out("k.raw")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(FolderEntries(m_dir.path()), QStringList({live, "k.raw"}));
}

// The replaced file's mode (and, where the user may give it, its owner) stay.
TEST_F(RenderOutputTest, AReplacedFileKeepsItsModeAndOwner) {
    MakeFile("own.raw", "the old file");
    const QByteArray path = Out("own.raw").toLocal8Bit();
    ASSERT_EQ(::chmod(path.constData(), 0640), 0);
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(path.constData(), 65534, 65534), 0);
    }
    struct stat before;
    ASSERT_EQ(::stat(path.constData(), &before), 0);
    const RenderResult run = Render({"--frames", "2", "--out", Out("own.raw")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    struct stat after;
    ASSERT_EQ(::stat(path.constData(), &after), 0);
    EXPECT_EQ(after.st_size, 2 * kRawFrameBytes);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
}

// A name the folder cannot hold fails before the first frame is made.
TEST_F(RenderOutputTest, ANameTooLongFailsAtOnce) {
    const QString name = Out(QString(300, 'n') + ".mkv");
    const RenderResult run = Render({"--key", "0:space", "--out", name});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "quil-render: cannot write " + name + ": File name too long\n");
}

// Waiting for a FIFO's reader, the run ends at the first SIGINT.
TEST_F(RenderOutputTest, TheFirstSignalEndsTheWaitForAFifosReader) {
    const QString fifo = Out("nobody.raw");
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    RunningRender render({"--frames", "3", "--out", fifo});
    QTest::qWait(500);
    render.Send(SIGINT);
    ASSERT_TRUE(render.Finish());
    ASSERT_FALSE(render.EndedBySignal());
    EXPECT_EQ(render.Status(), 128 + SIGINT);
    EXPECT_EQ(render.Err(),
              "quil-render: stopped by SIGINT before the first frame; nothing written\n");
}

TEST_F(RenderOutputTest, ASecondSignalEndsAtOnceLeavingTheOldFileAsItWas) {
    MakeFile("keep.mkv", "the old file");
    for (const auto& [first, second] : {std::pair{SIGINT, SIGTERM}, std::pair{SIGTERM, SIGINT}}) {
        RunningRender render(kEndless + QStringList{"--out", Out("keep.mkv")});
        ASSERT_TRUE(render.WaitFor(UnfinishedFileHas(render.Pid(), m_dir.path())));
        render.Send(first);
        render.Send(second);
        ASSERT_TRUE(render.Finish());
        EXPECT_TRUE(render.EndedBySignal());
        EXPECT_EQ(ReadAll(Out("keep.mkv")), "the old file");
        EXPECT_EQ(FolderEntries(m_dir.path()), QStringList{"keep.mkv"});
    }
}

// In process, so that the signal surely comes before the first frame.
TEST_F(RenderOutputTest, ASignalBeforeTheFirstFrameLeavesTheOldFileAsItWas) {
    MakeFile("keep.mkv", "the old file");
    CatchInterruptions();
    std::raise(SIGTERM);
    std::ostringstream out, err;
    const int status = RunRenderCommand({"--frames", "5", "--out", Out("keep.mkv").toStdString()},
                                        out, err, false);
    EXPECT_EQ(status, 128 + SIGTERM);
    EXPECT_EQ(err.str(),
              "quil-render: stopped by SIGTERM before the first frame; nothing written\n");
    EXPECT_EQ(ReadAll(Out("keep.mkv")), "the old file");
    EXPECT_EQ(FolderEntries(m_dir.path()), QStringList{"keep.mkv"});
}

TEST_F(RenderOutputTest, ASignalIgnoredFromTheStartStaysIgnored) {
    // As a shell starts a background job: SIGINT ignored.
    QProcess shell;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("RENDER", BinaryDir() + "/quil-render");
    shell.setProcessEnvironment(environment);
    shell.setWorkingDirectory(BinaryDir());
    const QStringList script = {"-c", "trap '' INT; exec \"$RENDER\" \"$@\"", "bash", "--key",
                                "0:space"};
    shell.start("bash", script + kEndless + QStringList{"--out", Out("job.raw")});
    ASSERT_TRUE(shell.waitForStarted());
    ASSERT_TRUE(
        QTest::qWaitFor(UnfinishedFileHas(shell.processId(), m_dir.path(), kSeveralFrames), 60000));
    ::kill(pid_t(shell.processId()), SIGINT);
    QTest::qWait(300);
    EXPECT_EQ(shell.state(), QProcess::Running);
    ::kill(pid_t(shell.processId()), SIGTERM);
    ASSERT_TRUE(shell.waitForFinished(120000));
    EXPECT_EQ(shell.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(shell.exitCode(), 128 + SIGTERM);
    EXPECT_EQ(QFileInfo(Out("job.raw")).size() % kRawFrameBytes, 0);
}

TEST_F(RenderOutputTest, ItRunsOffscreenWhateverTheDesktopsPlatformIs) {
    const RenderResult reference = Render({"--frames", "3", "--out", Out("reference.raw")});
    ASSERT_EQ(reference.status, 0) << reference.err.toStdString();
    for (const char* platform : {"xcb", "wayland", "wayland;xcb", "bogus"}) {
        SCOPED_TRACE(platform);
        QProcess process;
        process.setWorkingDirectory(BinaryDir());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", platform);
        environment.remove("DISPLAY");
        environment.remove("WAYLAND_DISPLAY");
        process.setProcessEnvironment(environment);
        process.start(BinaryDir() + "/quil-render", {"--frames", "3", "--out", Out("x.raw")});
        ASSERT_TRUE(process.waitForFinished(120000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        EXPECT_TRUE(ReadAll(Out("x.raw")) == ReadAll(Out("reference.raw")));
    }

    // Asked for an X server that goes away during the run, it never used it.
    QProcess xvfb;
    const QString display = StartXvfb(xvfb, "640x480x24", 20000);
    if (display.isEmpty()) GTEST_SKIP() << "Xvfb did not start";
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert("DISPLAY", display);
    RunningRender render({"--frames", "2000", "--out", Out("lost.raw")}, environment);
    ASSERT_TRUE(render.WaitFor(UnfinishedFileHas(render.Pid(), m_dir.path())));
    xvfb.kill();
    xvfb.waitForFinished();
    ASSERT_TRUE(render.Finish());
    EXPECT_FALSE(render.EndedBySignal());
    EXPECT_EQ(render.Status(), 0) << render.Err().toStdString();
    EXPECT_EQ(QFileInfo(Out("lost.raw")).size(), 2000 * kRawFrameBytes);
}

TEST_F(RenderOutputTest, AFailedRunLeavesTheOldFileAndALinkItsTarget) {
    const RenderResult good = Render({"--frames", "5", "--out", Out("good.mkv")});
    ASSERT_EQ(good.status, 0) << good.err.toStdString();
    const QByteArray goodBytes = ReadAll(Out("good.mkv"));
    MakeFile("target.raw", "the link's target");
    ASSERT_TRUE(QFile::link(Out("target.raw"), Out("link.raw")));

    // The program fails before its first frame: nothing is replaced.
    const DamagedData damaged;
    for (const char* name : {"good.mkv", "link.raw"}) {
        SCOPED_TRACE(name);
        // A failure in the program gives status 1; outputs that cannot be written and refused
        // arguments give 2 in the other tests.
        const RenderResult failed = Render({"--frames", "5", "--out", Out(name)}, damaged.Path());
        EXPECT_EQ(failed.status, 1);
    }
    EXPECT_TRUE(ReadAll(Out("good.mkv")) == goodBytes);
    EXPECT_EQ(QFileInfo(Out("link.raw")).symLinkTarget(), Out("target.raw"));
    EXPECT_EQ(ReadAll(Out("target.raw")), "the link's target");

    // A run that succeeds replaces the link itself; its target stays.
    const RenderResult replaced = Render({"--frames", "2", "--out", Out("link.raw")});
    ASSERT_EQ(replaced.status, 0) << replaced.err.toStdString();
    // Renaming a temporary file over the name puts a regular file where the link was. Opening the
    // name for writing would have followed the link and changed target.raw.
    EXPECT_FALSE(QFileInfo(Out("link.raw")).isSymLink());
    EXPECT_EQ(QFileInfo(Out("link.raw")).size(), 2 * kRawFrameBytes);
    EXPECT_EQ(ReadAll(Out("target.raw")), "the link's target");
    EXPECT_EQ(FolderEntries(m_dir.path()), QStringList({"good.mkv", "link.raw", "target.raw"}));
}

TEST_F(RenderOutputTest, AFifoIsWrittenThroughAndNeverRemoved) {
    const DamagedData damaged;
    // Kept apart from the output folder, whose listing at the end must show the FIFOs alone.
    const QTemporaryDir received;
    struct Case {
        const char* name;
        QString workDir;
        int status;
        qint64 bytes;  // what the reader gets
    };
    const Case cases[] = {
        {"pipe.raw", BinaryDir(), 0, 3 * kRawFrameBytes},
        {"pipe.y4m", damaged.Path(), 1, 60},  // the stream's header, then the program fails
        {"pipe.mp4", BinaryDir(), 2, 0},      // MP4 goes back into its file
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString fifo = Out(c.name);
        ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
        QProcess reader;
        reader.setStandardOutputFile(received.filePath(c.name));
        // Opening a FIFO for writing normally waits for a reader, so cat has to be started before
        // the render.
        reader.start("cat", {fifo});
        const RenderResult run = Render({"--frames", "3", "--out", fifo}, c.workDir);
        // cat itself waits in open until a writer comes and ends when the last writer closes. The
        // refused MP4 run must therefore open the FIFO too, or this wait would time out.
        ASSERT_TRUE(reader.waitForFinished(60000));
        EXPECT_EQ(run.status, c.status) << run.err.toStdString();
        if (c.status == 2) {
            EXPECT_EQ(run.err, "quil-render: cannot write " + fifo +
                                   ": MP4 needs a file it can go back into, not a pipe\n");
        }
        EXPECT_EQ(QFileInfo(received.filePath(c.name)).size(), c.bytes);
        // lstat looks at the name itself, so a regular file or a link put in place of the FIFO
        // would show.
        struct stat status;
        ASSERT_EQ(::lstat(fifo.toLocal8Bit().constData(), &status), 0);
        EXPECT_TRUE(S_ISFIFO(status.st_mode));
    }
    EXPECT_EQ(FolderEntries(m_dir.path()), QStringList({"pipe.mp4", "pipe.raw", "pipe.y4m"}));
}

TEST_F(RenderOutputTest, TwoRunsAtOnceLeaveOneWholeFile) {
    // Different lengths and seeds, so that bytes of the one in the other show.
    QProcess first, second;
    for (auto [process, frames, seed] :
         {std::tuple{&first, "600", "1"}, std::tuple{&second, "400", "2"}}) {
        // start() does not wait for the program to finish, so the two runs overlap while writing
        // to the same name.
        process->setWorkingDirectory(BinaryDir());
        process->start(BinaryDir() + "/quil-render", {"--key", "0:space", "--frames", frames,
                                                      "--seed", seed, "--out", Out("c.mkv")});
    }
    for (QProcess* process : {&first, &second}) {
        ASSERT_TRUE(process->waitForFinished(120000));
        EXPECT_EQ(process->exitCode(), 0) << process->readAllStandardError().toStdString();
    }
    const Decoded decoded = Decode(Out("c.mkv"));
    EXPECT_EQ(decoded.errors, "");
    // Whichever run renames last wins, so either length is right. Any other count, or a decoding
    // error, would mean that the two outputs were mixed.
    EXPECT_TRUE(decoded.frames == 600 || decoded.frames == 400) << decoded.frames;
    EXPECT_EQ(FolderEntries(m_dir.path()), QStringList{"c.mkv"});
}

TEST_F(RenderOutputTest, AFileSizeLimitFailsTheRunWithItsReasonAndRemovesThePartial) {
    MakeFile("old.raw", "the old file");
    // ulimit -f counts 1024-byte blocks in bash: three raw frames and a bit.
    for (const char* name : {"old.raw", "new.raw", "new.mkv"}) {
        SCOPED_TRACE(name);
        // 200 blocks make 204800 bytes. The limit holds across exec. Writing past it raises
        // SIGXFSZ, which kills a program by default, so the expected status 2 also shows that
        // quil-render outlives that signal and gets the error from its write.
        const RenderResult run =
            Shell(QString("ulimit -f 200; exec \"$RENDER\" --frames 20 --out '%1'").arg(Out(name)));
        EXPECT_EQ(run.status, 2) << run.err.toStdString();
        // One line in all: no messages from the encoder or the container come along with the
        // reason.
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.startsWith("quil-render: cannot write ")) << run.err.toStdString();
        EXPECT_TRUE(run.err.endsWith(Out(name) + ": File too large\n")) << run.err.toStdString();
    }
    EXPECT_EQ(ReadAll(Out("old.raw")), "the old file");
    EXPECT_EQ(FolderEntries(m_dir.path()), QStringList{"old.raw"});
}

// The mount covers the test's folder only inside the namespace and goes away with it. The script
// changes into "$PWD" again after mounting, because its current directory is still the one
// underneath.
TEST_F(RenderOutputTest, PngFramesOntoAFullDiskLeaveOnlyWholeFrames) {
    // A small memory file system of the run's own, in a mount namespace of
    // its own; the listing afterwards comes from inside it.
    const RenderResult run = Shell(
        "unshare -m bash -c 'mount -t tmpfs -o size=40k none \"$PWD\" || exit 77; "
        "cd \"$PWD\"; \"$RENDER\" --frames 40 --scale 2 --out \"$PWD/p%03d.png\" >/dev/null; "
        "echo status $?; "
        "for f in p*.png .quil*; do [ -e \"$f\" ] && echo \"$f\" $(stat -c %s \"$f\"); done'",
        m_dir.path());
    // Status 77 is the script's own mark for a failed mount; 1 with no output means that unshare
    // failed. Status 1 with output is no reason to skip: when nothing matches .quil*, the pattern
    // stays as it is, the last test in the loop is false, and the script ends with 1.
    if (run.status == 77 || (run.status == 1 && run.out.isEmpty()))
        GTEST_SKIP() << "no tmpfs can be mounted here (needs root or user namespaces): "
                     << run.err.toStdString();
    // The first line is the program's status; each further one is a file name and its size, such
    // as "p000.png 1234".
    const QStringList lines = run.out.trimmed().split('\n');
    ASSERT_FALSE(lines.isEmpty());
    ASSERT_EQ(lines.first(), "status 2") << run.out.toStdString() << run.err.toStdString();
    // One line naming the frame's file and the reason.
    const QRegularExpressionMatch failed =
        QRegularExpression("^quil-render: cannot write frame (\\d+) to " +
                           QRegularExpression::escape(m_dir.path()) +
                           "/p(\\d{3})\\.png: No space left on device\\n$")
            .match(run.err);
    ASSERT_TRUE(failed.hasMatch()) << run.err.toStdString();
    const int frame = failed.captured(1).toInt();
    // The number in the message and the padded one in the file name must agree: frame 7 goes with
    // p007.
    EXPECT_EQ(failed.captured(2).toInt(), frame);
    ASSERT_GT(frame, 0);
    // The frames before it are there, of full size; the failed one is not.
    EXPECT_EQ(lines.size(), 1 + frame) << run.out.toStdString();
    // If frame 3 fails, the lines are the status and p000 to p002, four in all. A leftover
    // temporary file would be listed as well and break the count above.
    for (int n = 1; n < lines.size(); ++n) {
        EXPECT_TRUE(lines[n].startsWith(QString("p%1.png ").arg(n - 1, 3, 10, QChar('0'))))
            << lines[n].toStdString();
        EXPECT_GT(lines[n].section(' ', 1).toInt(), 0);
    }
}

TEST_F(RenderOutputTest, AClosedStandardOutputFailsTheStream) {
    const RenderResult run = Shell("exec \"$RENDER\" --frames 3 --out - >&-");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "quil-render: cannot write standard output: Bad file descriptor\n");
    // Closed standard input and error do not matter to a file.
    const RenderResult file =
        Shell(QString("exec \"$RENDER\" --frames 3 --out '%1' <&- 2>&-").arg(Out("x.raw")));
    EXPECT_EQ(file.status, 0);
    EXPECT_EQ(QFileInfo(Out("x.raw")).size(), 3 * kRawFrameBytes);
    // A closed standard output loses the summary: the run fails, its file
    // written all the same.
    const RenderResult summary =
        Shell(QString("exec \"$RENDER\" --frames 3 --out '%1' >&-").arg(Out("y.raw")));
    EXPECT_EQ(summary.status, 2);
    EXPECT_TRUE(
        summary.err.endsWith("quil-render: cannot write standard output: Bad file descriptor\n"))
        << summary.err.toStdString();
    EXPECT_EQ(QFileInfo(Out("y.raw")).size(), 3 * kRawFrameBytes);
}

TEST_F(RenderOutputTest, UnwritableOutputsSayWhy) {
    ASSERT_TRUE(QDir().mkpath(Out("folder.mkv")));
    MakeFile("a-file", "");
    struct Case {
        QString out;
        QString line;
    };
    // The reasons are the system's texts for EISDIR, ENOENT and ENOTDIR. For PNG the line names
    // the missing folder, not the pattern of the frames.
    const Case cases[] = {
        {Out("folder.mkv"), "cannot write " + Out("folder.mkv") + ": Is a directory"},
        {Out("missing/x.mp4"),
         "cannot write " + Out("missing/x.mp4") + ": No such file or directory"},
        {Out("a-file/x.raw"), "cannot write " + Out("a-file/x.raw") + ": Not a directory"},
        {Out("missing/f%03d.png"),
         "cannot write " + Out("missing") + ": No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.out.toStdString());
        const RenderResult run = Render({"--frames", "2", "--out", c.out});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, "quil-render: " + c.line + "\n");
    }
}

TEST_F(RenderOutputTest, AReadOnlyFolderSaysPermissionDenied) {
    // Permission bits do not hold root back, so the run would succeed and the test would fail for
    // no reason.
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into a read-only folder";
    ASSERT_TRUE(QDir().mkpath(Out("read-only")));
    // Mode 0500 lets the program enter the folder but not create anything in it, not even a
    // temporary file. The folder stays empty, so it can still be removed with its parent
    // afterwards.
    ASSERT_TRUE(QFile::setPermissions(Out("read-only"), QFile::ReadOwner | QFile::ExeOwner));
    const RenderResult run = Render({"--frames", "2", "--out", Out("read-only/x.y4m")});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err,
              "quil-render: cannot write " + Out("read-only/x.y4m") + ": Permission denied\n");
}

TEST_F(RenderOutputTest, EachFormatRefusesTheScalesItCannotTake) {
    struct Case {
        QStringList args;
        const char* line;
    };
    // Several cases ask for one more than the limit, such as 21 where .mkv ends at 20 or 51 where
    // .y4m ends at 50, and so pin the limit from above. The limit depends on the format and also
    // on the aspect: .mkv drops from 20 to 3 at 4:3.
    const Case cases[] = {
        {{"--scale", "36", "--out", "x.mkv"}, "--scale takes a factor from 1 to 20 for .mkv: 36"},
        {{"--scale", "21", "--out", "x.mkv"}, "--scale takes a factor from 1 to 20 for .mkv: 21"},
        {{"--aspect", "4:3", "--scale", "7", "--out", "x.mkv"},
         "--scale takes a factor from 1 to 3 for .mkv with --aspect 4:3: 7"},
        {{"--scale", "50", "--out", "x.webm"}, "--scale takes a factor from 1 to 23 for .webm: 50"},
        {{"--scale", "19", "--out", "x.mp4"}, "--scale takes a factor from 1 to 18 for .mp4: 19"},
        {{"--scale", "51", "--out", "x.y4m"}, "--scale takes a factor from 1 to 50: 51"},
        {{"--aspect", "4:3", "--scale", "11", "--out", "f%03d.png"},
         "--scale takes a factor from 1 to 10 for PNG with --aspect 4:3: 11"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        // One frame, should a scale be taken after all.
        const RenderResult run = Render(QStringList{"--frames", "1"} + c.args, m_dir.path());
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, QString("quil-render: ") + c.line +
                               "\nTry 'quil-render --help' for more information.\n");
    }
    // The names are relative and the runs work in this folder, so a file created before the
    // refusal would be found here.
    EXPECT_TRUE(FolderEntries(m_dir.path()).isEmpty());
}

}  // namespace
