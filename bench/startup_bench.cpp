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
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

#include "bench/build_folder.h"
#include "platform/qt/serious_messages.h"

namespace {

constexpr char kBareWindowFlag[] = "--bare-window-start-up";

std::filesystem::path Self() { return std::filesystem::canonical("/proc/self/exe"); }

void BM_StartUp(benchmark::State& state) {
    const DiscardedRawOutput discarded;
    const QStringList firstFrame = {"--frames", "1", "--out",
                                    QString::fromStdString(discarded.Path())};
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
    KeepOnlySeriousQtMessages();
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
