// The cost of one whole frame of the running program (a pass of the idle
// loop: waiting messages, then `DoFrame` with one tick of the scene, its
// drawing, the tick number and the present to the full-screen display).
//
// Programme: a whole quil-render process run of the programme at 62.5
// frames a second (title, 4428 main-scene frames, 125 ending frames; start-up
// and shut-down included), writing raw frames to a discarded file, against as
// many bare `RenderScreenMap` calls in this process right after it. It gives
// the cost per frame outside the renderer, in ms and in renderer calls, and
// the whole frame's share of the 16 ms tick, which should stay under 5%.
//
// `InProcess`: frames of the main scene, repeating with LOOP, driven by a
// headless run in this process, bare and as the headless renderer records
// them, against the tick (counter of_tick) and against one renderer call as
// Programme measured it in this run.
//
// quil-render must have been built beside the bench folder.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "bench/build_folder.h"
#include "bench/looping_main_scene.h"
#include "bench/render_inputs.h"
#include "data/data_file.h"
#include "platform/win/resource_strings.h"
#include "scenes/screen_map.h"
#include "tools/quil-render/headless_run.h"

namespace {

constexpr double kTickSeconds = 0.016;
constexpr double kTargetShareOfTick = 0.05;
constexpr int kPixels = 320 * 200;
constexpr UINT kMapFileString = 61505;  // "DAT\NELSCRN.MAP"
// A whole main scene: every phase weighs as it does in the demo.
constexpr int kMainSceneFrames = 4428;
// The programme as quil-render plays it through: the main scene, then two
// seconds of the ending screen.
constexpr int kProgrammeFrames = kMainSceneFrames + 125;
constexpr char kProgrammeSummary[] = "frames 4553 ticks 4553 scenes title,main,ending";

// The real screen map from the pack, rendered frame after frame.
class Renderer {
public:
    // False when the map cannot be read whole.
    bool Load() {
        std::vector<std::uint8_t> coded(kScreenMapCodedBytes);
        DataFile file;
        if (!file.Open(LoadResourceString(kMapFileString).c_str(), CFile::modeRead) ||
            file.Read(coded.data(), kScreenMapCodedBytes) != UINT(kScreenMapCodedBytes))
            return false;
        m_inputs = std::make_unique<RenderInputs>(coded);
        return true;
    }

    Seconds RenderFrames(int frames) {
        const RenderInputs& in = *m_inputs;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < frames; ++i) {
            RenderScreenMap(m_frame.data(), in.map.data(), in.depthTable.data(),
                            in.profiles[m_next], in.rowOffsets[m_next], in.texture.data(), kPixels,
                            m_rows);
            benchmark::DoNotOptimize(m_frame.data());
            benchmark::ClobberMemory();
            m_next = (m_next + 1) % RenderInputs::kProfiles;
        }
        return std::chrono::steady_clock::now() - start;
    }

private:
    std::unique_ptr<RenderInputs> m_inputs;
    std::vector<std::uint8_t> m_frame = std::vector<std::uint8_t>(kPixels);
    ScreenMapRows m_rows;
    int m_next = 0;
};

Renderer theRenderer;
HeadlessRun* theRun = nullptr;
// One renderer call, as last measured in this run (0 until then).
double theRenderSeconds = 0;

template <typename... Values>
std::string Formatted(const char* format, Values... values) {
    char text[200];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

void BM_Programme(benchmark::State& state) {
    const DiscardedRawOutput discarded;
    const QStringList args = {"--fps",   "62.5",  "--key",
                              "0:space", "--out", QString::fromStdString(discarded.Path())};
    Seconds programme{}, renderer{};
    for (auto _ : state) {
        std::string error;
        const Seconds spent = TimeRun(QuilRender(), args, kProgrammeSummary, &error);
        if (!error.empty()) {
            state.SkipWithError(("the programme was not played through: " + error).c_str());
            return;
        }
        state.SetIterationTime(spent.count());
        programme += spent;
        renderer += theRenderer.RenderFrames(kProgrammeFrames);
    }
    const double frame = programme.count() / double(state.iterations() * kProgrammeFrames);
    const double render = renderer.count() / double(state.iterations() * kProgrammeFrames);
    theRenderSeconds = render;
    const double outside = frame - render;
    state.counters["frame_ms"] = frame * 1000;
    state.counters["render_ms"] = render * 1000;
    state.counters["outside_ms"] = outside * 1000;
    state.counters["outside_renders"] = outside / render;
    state.counters["of_tick"] = frame / kTickSeconds;
    state.SetLabel(
        Formatted("frame %.3f ms = %.2f%% of the tick (target under %.0f%%: %s); "
                  "outside the renderer %.3f ms = %.1f renderer calls",
                  frame * 1000, 100 * frame / kTickSeconds, 100 * kTargetShareOfTick,
                  frame < kTargetShareOfTick * kTickSeconds ? "met" : "missed", outside * 1000,
                  outside / render));
}
BENCHMARK(BM_Programme)
    ->Name("Programme")
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

void RunMainSceneFrames(benchmark::State& state, bool recording) {
    theRun->SetRecording(recording);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (theRun->NextFrame() != HeadlessRun::FrameResult::Shown) {
            state.SkipWithError("the program stopped presenting");
            return;
        }
    }
    const Seconds spent = std::chrono::steady_clock::now() - start;
    const double frame = spent.count() / double(state.iterations());
    state.counters["of_tick"] = frame / kTickSeconds;
    std::string label = Formatted("%.2f%% of the tick", 100 * frame / kTickSeconds);
    if (theRenderSeconds > 0) label += Formatted(", %.1f renderer calls", frame / theRenderSeconds);
    state.SetLabel(label);
}

void BM_InProcess(benchmark::State& state) { RunMainSceneFrames(state, false); }
void BM_InProcessRecorded(benchmark::State& state) { RunMainSceneFrames(state, true); }

BENCHMARK(BM_InProcess)
    ->Name("InProcess")
    ->Iterations(kMainSceneFrames)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InProcessRecorded)
    ->Name("InProcessRecorded")
    ->Iterations(kMainSceneFrames)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (!std::filesystem::exists(QuilRender())) {
        std::cerr << "whole_frame_bench: " << QuilRender().string()
                  << " is missing; build the quil-render target first\n";
        return 1;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The framework reads the Qt command line as the program's own.
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    benchmark::Initialize(&argc, argv);

    // The program finds quil.dat in the build folder.
    std::filesystem::current_path(BuildFolder());
    HeadlessRun run(LoopingMainScene(), std::cerr);
    if (!run.StartUp() || !theRenderer.Load()) {
        std::cerr << "whole_frame_bench: the program did not start from " << BuildFolder().string()
                  << '\n';
        return 1;
    }
    theRun = &run;
    // The main scene's first frame loads its files; the frames timed run on.
    run.NextFrame();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    run.ShutDown();
    return 0;
}
