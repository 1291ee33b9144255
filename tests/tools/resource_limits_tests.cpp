// Every program under a limit on its address space or on its processes
// ends with a status of its own (0, or 1 with its line) or runs; none waits
// for ever on a thread it could not make, none dies by a signal.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

#include "tests/support/build_folder.h"
#include "tests/support/xvfb.h"

namespace {

struct Program {
    const char* name;
    QStringList args;  // {OUT} is the output's path
    bool display;      // runs on the test's X server
};

// Which one of a program's outcomes happened.
enum class Outcome { EndedWithStatus, Runs, DiedBySignal, Hangs };

const char* Named(Outcome outcome) {
    switch (outcome) {
        case Outcome::EndedWithStatus:
            return "ended with its status";
        case Outcome::Runs:
            return "runs";
        case Outcome::DiedBySignal:
            return "died by a signal";
        case Outcome::Hangs:
            return "hangs";
    }
    return "";
}

// The processor time the process used, in clock ticks, or none once gone.
std::optional<long> ProcessorTicks(qint64 pid) {
    QFile stat(QString("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return std::nullopt;
    // The fields after the command's name, which ends at the last ')'.
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13) return std::nullopt;
    return fields[11].toLong() + fields[12].toLong();
}

class ResourceLimitsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_display = StartXvfb(m_xvfb, "640x480x24", 30000);
        ASSERT_FALSE(m_display.isEmpty()) << "Xvfb did not start";
    }

    void TearDown() override {
        m_xvfb.kill();
        m_xvfb.waitForFinished();
    }

    // Runs the program under the shell command prefix: a program that ends
    // within the first seconds must end with 0 or 1; one that still runs
    // must be using the processor (a program waiting for ever uses none).
    Outcome Run(const Program& program, const QString& prefix, QString& output) {
        QProcess process;
        process.setWorkingDirectory(BinaryDir());
        process.setProcessChannelMode(QProcess::MergedChannels);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", m_display);
        // The leak check at exit makes a thread of its own.
        environment.insert("ASAN_OPTIONS", "detect_leaks=0");
        if (!program.display) environment.remove("DISPLAY");
        process.setProcessEnvironment(environment);
        QStringList args;
        for (const QString& arg : program.args)
            args << QString(arg).replace("{OUT}", m_dir.filePath("out.mkv"));
        process.start("bash", QStringList{"-c", prefix + " exec \"$0\" \"$@\"",
                                          BinaryDir() + "/" + program.name} +
                                  args);
        if (!process.waitForStarted(10000)) return Outcome::Hangs;
        // The renderer and the pack tool end by themselves.
        const int endsWithin = program.display ? 3000 : 60000;
        std::optional<long> before;
        Outcome outcome = Outcome::Hangs;
        if (!process.waitForFinished(endsWithin)) {
            before = ProcessorTicks(process.processId());
            QTest::qWait(1000);
            const std::optional<long> after = ProcessorTicks(process.processId());
            if (program.display && before && after && *after > *before) outcome = Outcome::Runs;
            process.terminate();
            if (!process.waitForFinished(5000)) process.kill();
            process.waitForFinished();
        } else if (process.exitStatus() == QProcess::CrashExit) {
            outcome = Outcome::DiedBySignal;
        } else if (process.exitCode() == 0 || process.exitCode() == 1) {
            outcome = Outcome::EndedWithStatus;
        } else {
            outcome = Outcome::DiedBySignal;  // the shell's 128 + N
        }
        output = QString::fromLocal8Bit(process.readAll()).left(2000);
        return outcome;
    }

    const std::vector<Program> m_programs = {
        {"quil", {}, true},
        {"quil-saver", {"--root"}, true},
        {"quil-render", {"--frames", "20", "--out", "{OUT}"}, false},
        {"quil-pack", {"list", "quil.dat"}, false},
    };

    QTemporaryDir m_dir;
    QProcess m_xvfb;
    QString m_display;
};

TEST_F(ResourceLimitsTest, UnderAnAddressSpaceLimitEveryProgramEndsOrRuns) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer needs an unlimited address space";
#else
    for (const int limit : {300000, 350000, 400000, 500000, 610000}) {  // KiB
        for (const Program& program : m_programs) {
            QString output;
            const Outcome outcome = Run(program, QString("ulimit -v %1;").arg(limit), output);
            EXPECT_TRUE(outcome == Outcome::EndedWithStatus || outcome == Outcome::Runs)
                << program.name << " under " << limit << " KiB " << Named(outcome) << ":\n"
                << output.toStdString();
        }
    }
#endif
}

// A pids controller of cgroup v1 limits the tasks (threads included) of the
// processes in it; without one to write to, the test is skipped.
TEST_F(ResourceLimitsTest, UnderAProcessLimitEveryProgramEndsOrRuns) {
    const QString controller = "/sys/fs/cgroup/pids";
    const QString group = QString("%1/quil-test-%2").arg(controller).arg(::getpid());
    if (!QFile::exists(controller + "/cgroup.procs") || !QDir().mkdir(group))
        GTEST_SKIP() << "no cgroup pids controller to write to";
    for (const int limit : {1, 2, 3, 4, 8, 14}) {
        QFile max(group + "/pids.max");
        ASSERT_TRUE(max.open(QIODevice::WriteOnly));
        ASSERT_GT(max.write(QByteArray::number(limit)), 0);
        max.close();
        for (const Program& program : m_programs) {
            QString output;
            const Outcome outcome =
                Run(program, QString("echo $$ > %1/cgroup.procs;").arg(group), output);
            EXPECT_TRUE(outcome == Outcome::EndedWithStatus || outcome == Outcome::Runs)
                << program.name << " with at most " << limit << " tasks " << Named(outcome) << ":\n"
                << output.toStdString();
        }
    }
    QDir().rmdir(group);
}

}  // namespace
