// Where the benchmarks find the build's programs and data, and how they time
// a run of one of its programs.
#pragma once

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <chrono>
#include <filesystem>
#include <string>

using Seconds = std::chrono::duration<double>;

// The build folder: the benchmarks live in its bench folder.
inline std::filesystem::path BuildFolder() {
    return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path();
}

inline std::filesystem::path QuilRender() { return BuildFolder() / "quil-render"; }

// Wall time of one run of program in the build folder, its errors passed
// through; error set when it failed or its last line of output is not
// expected (when given).
inline Seconds TimeRun(const std::filesystem::path& program, const QStringList& args,
                       const std::string& expected, std::string* error) {
    QProcess process;
    process.setWorkingDirectory(QString::fromStdString(BuildFolder().string()));
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const auto start = std::chrono::steady_clock::now();
    process.start(QString::fromStdString(program.string()), args);
    const bool finished = process.waitForFinished(-1);
    const Seconds spent = std::chrono::steady_clock::now() - start;
    const std::string output = QString::fromLocal8Bit(process.readAllStandardOutput())
                                   .trimmed()
                                   .section('\n', -1)
                                   .toStdString();
    if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 ||
        (!expected.empty() && output != expected))
        *error = program.filename().string() + " failed: " + output;
    return spent;
}

// A raw frame output that writes nowhere: a link to /dev/null in a
// temporary folder, as long as the object lives.
class DiscardedRawOutput {
public:
    DiscardedRawOutput() { std::filesystem::create_symlink("/dev/null", Path()); }
    std::string Path() const {
        return (std::filesystem::path(m_folder.path().toStdString()) / "discarded.raw").string();
    }

private:
    QTemporaryDir m_folder;
};
