// Start-up of the program, from process start to the first present: runs of
// `quil-render --frames 1` (pack, fonts, title scene, main window with menu,
// toolbar and status line, full screen, one frame written to a discarded
// file, shut-down), against the start-up of a bare Qt program on the same
// platform: this program run again with a private flag, which makes a
// QApplication, shows an empty QMainWindow, processes events until it is
// exposed and exits. Both run one right after the other in each iteration,
// so that the machine's changing load hits both alike; the counter ratio is
// the program's time over the bare window's.
//
// quil-render must have been built beside the bench folder.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <QWindow>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

namespace {

using Seconds = std::chrono::duration<double>;

constexpr char kBareWindowFlag[] = "--bare-window-start-up";

std::filesystem::path Self() { return std::filesystem::canonical("/proc/self/exe"); }

// The build folder: the benchmark lives in its bench folder.
std::filesystem::path BuildFolder() { return Self().parent_path().parent_path(); }

std::filesystem::path QuilRender() { return BuildFolder() / "quil-render"; }

// Wall time of one run of program in the build folder; error set when it
// failed or its last line of output is not expected (when given).
Seconds TimeRun(const std::filesystem::path& program, const QStringList& args,
                const std::string& expected, std::string* error) {
    QProcess process;
    process.setWorkingDirectory(QString::fromStdString(BuildFolder().string()));
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const auto start = std::chrono::steady_clock::now();
    process.start(QString::fromStdString(program.string()), args);
    const bool finished = process.waitForFinished(-1);
    const Seconds spent = std::chrono::steady_clock::now() - start;
    const std::string output = process.readAllStandardOutput().trimmed().toStdString();
    if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 ||
        output != expected)
        *error = program.filename().string() + " failed: " + output;
    return spent;
}

void BM_StartUp(benchmark::State& state) {
    QTemporaryDir folder;
    const std::filesystem::path discarded =
        std::filesystem::path(folder.path().toStdString()) / "discarded.raw";
    std::filesystem::create_symlink("/dev/null", discarded);
    const QStringList firstFrame = {"--frames", "1", "--out",
                                    QString::fromStdString(discarded.string())};
    Seconds program{}, bare{};
    for (auto _ : state) {
        std::string error;
        const Seconds spent =
            TimeRun(QuilRender(), firstFrame, "frames 1 ticks 1 scenes title", &error);
        bare += TimeRun(Self(), {kBareWindowFlag}, "", &error);
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.SetIterationTime(spent.count());
        program += spent;
    }
    const double iterations = double(state.iterations());
    state.counters["bare_ms"] = bare.count() * 1000 / iterations;
    state.counters["ratio"] = program.count() / bare.count();
    char label[100];
    std::snprintf(label, sizeof label, "%.2f times a bare Qt window's start-up",
                  program.count() / bare.count());
    state.SetLabel(label);
}
BENCHMARK(BM_StartUp)
    ->Name("StartUpToFirstPresent")
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The reference run: an empty main window on the screen, then the end. Like
// quil-render, it keeps only Qt's serious messages.
int ShowBareWindow(char* program) {
    qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            if (type == QtCriticalMsg || type == QtFatalMsg)
                std::cerr << qPrintable(qFormatLogMessage(type, context, text)) << '\n';
        });
    int qtArgc = 1;
    QApplication application(qtArgc, &program);
    QMainWindow window;
    window.show();
    while (!window.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (argc == 2 && std::strcmp(argv[1], kBareWindowFlag) == 0) return ShowBareWindow(argv[0]);
    if (!std::filesystem::exists(QuilRender())) {
        std::cerr << "startup_bench: " << QuilRender().string()
                  << " is missing; build the quil-render target first\n";
        return 1;
    }
    int qtArgc = 1;
    QCoreApplication application(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
