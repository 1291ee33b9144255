// One whole frame of the running program (a pass of the idle loop: waiting
// messages, then DoFrame with one tick of the main scene, its drawing and the
// present to the full-screen display) against the 16 ms tick it must fit in,
// and the same frame read back as the headless renderer records it.
//
// Run from the build's bench folder: the program finds quil.dat in the build
// folder above it.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "tools/quil-render/headless_run.h"

namespace {

constexpr double kTickSeconds = 0.016;
// A whole main scene: every phase weighs as it does in the demo.
constexpr int kMainSceneTicks = 4428;

HeadlessRun* theRun = nullptr;

void RunMainSceneFrames(benchmark::State& state, bool recording) {
    theRun->SetRecording(recording);
    for (auto _ : state) {
        if (theRun->RunFrame() != HeadlessRun::FrameResult::Shown) {
            state.SkipWithError("the program stopped presenting");
            break;
        }
        // The ending screen follows the main scene: start it again.
        if (theRun->LastFrameWasEnding()) theRun->PressStart();
    }
    // Seconds per frame over the tick's 16 ms (a plain fraction; the library
    // prints the inverted rate with an "s").
    state.counters["of_tick"] =
        benchmark::Counter(double(state.iterations()) * kTickSeconds,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_WholeFrame(benchmark::State& state) { RunMainSceneFrames(state, false); }
void BM_WholeFrameRecorded(benchmark::State& state) { RunMainSceneFrames(state, true); }

BENCHMARK(BM_WholeFrame)->Iterations(kMainSceneTicks)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeFrameRecorded)
    ->Iterations(kMainSceneTicks)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The framework reads the Qt command line as the program's own.
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    benchmark::Initialize(&argc, argv);

    HeadlessRun run(RenderOptions{});
    if (!run.StartUp(std::cerr)) return 1;
    theRun = &run;
    run.PressStart();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    run.ShutDown();
    return 0;
}
