// Resident memory of the running program over a long run: a headless run in
// this process with LOOP ticked and Space pressed at 0 plays 40000 frames of
// the main scene at 62.5 frames a second (about nine runs of it), recording
// each frame as quil-render does. The reference is the resident size after
// the first main-scene run (4428 frames), when every file, table and buffer
// has been made once; the end should lie within 1 MiB of it.
//
// Run it alone (no repetitions): the counters read the process from its
// start-up on.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "bench/build_folder.h"
#include "bench/looping_main_scene.h"
#include "tools/quil-render/headless_run.h"

namespace {

constexpr int kMainSceneFrames = 4428;
constexpr int kFrames = 40000;
constexpr std::int64_t kAllowedGrowthKiB = 1024;

HeadlessRun* theRun = nullptr;

std::int64_t ResidentKiB() {
    std::ifstream statm("/proc/self/statm");
    std::int64_t size = 0;
    std::int64_t resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE) / 1024;
}

void BM_LoopingRun(benchmark::State& state) {
    int frames = 0;
    std::int64_t afterFirstRun = 0;
    for (auto _ : state) {
        if (theRun->NextFrame() != HeadlessRun::FrameResult::Shown) {
            state.SkipWithError("the program stopped presenting");
            return;
        }
        if (++frames == kMainSceneFrames) afterFirstRun = ResidentKiB();
    }
    const std::int64_t atEnd = ResidentKiB();
    const std::int64_t growth = atEnd - afterFirstRun;
    state.counters["first_run_kib"] = double(afterFirstRun);
    state.counters["end_kib"] = double(atEnd);
    state.counters["growth_kib"] = double(growth);
    state.counters["end_over_first"] = double(atEnd) / double(afterFirstRun);
    char label[120];
    std::snprintf(label, sizeof label, "grew %lld KiB from frame %d to %d: %s 1 MiB",
                  static_cast<long long>(growth), kMainSceneFrames, frames,
                  growth <= kAllowedGrowthKiB ? "within" : "more than");
    state.SetLabel(label);
}
BENCHMARK(BM_LoopingRun)
    ->Name("LoopingRun")
    ->Iterations(kFrames)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The framework reads the Qt command line as the program's own.
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    benchmark::Initialize(&argc, argv);

    // The program finds quil.dat in the build folder, above the bench folder.
    std::filesystem::current_path(BuildFolder());
    HeadlessRun run(LoopingMainScene(), std::cerr);
    if (!run.StartUp()) return 1;
    theRun = &run;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    run.ShutDown();
    return 0;
}
