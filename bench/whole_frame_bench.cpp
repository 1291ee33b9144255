// The cost of one whole frame of the running program (a pass of the idle
// loop: waiting messages, then DoFrame with one tick of the scene, its
// drawing, the tick number and the present to the full-screen display).
//
// Programme: a whole quil-render process run of the programme at 62.5
// frames a second (title, 4428 main-scene frames, 125 ending frames; start-up
// and shut-down included), writing raw frames to a discarded file, against as
// many bare RenderScreenMap calls in this process right after it. It gives
// the cost per frame outside the renderer, in ms and in renderer calls, and
// the whole frame's share of the 16 ms tick, which should stay under 5%.
//
// InProcess: frames of the main scene, started again at each end, driven by a
// headless run in this process, bare and as the headless renderer records
// them, against the tick (counter of_tick) and against one renderer call as
// Programme measured it in this run.
//
// quil-render must have been built beside the bench folder.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "data/data_file.h"
#include "platform/resource_strings.h"
#include "scenes/depth_wave.h"
#include "scenes/screen_map.h"
#include "tools/quil-render/headless_run.h"

namespace {

using Seconds = std::chrono::duration<double>;

constexpr double kTickSeconds = 0.016;
constexpr double kTargetShareOfTick = 0.05;
constexpr int kPixels = 320 * 200;
constexpr int kProfiles = 64;
constexpr UINT kMapFileString = 61505;  // "DAT\NELSCRN.MAP"
// A whole main scene: every phase weighs as it does in the demo.
constexpr int kMainSceneFrames = 4428;
// In this process Space starts the main scene again on each ending screen,
// which stands for one frame: a cycle is 4429 frames of 16 ms. (The Options
// dialog's LOOP box would take the activation from the full-screen window,
// whose pages then stay lost in the headless run and show nothing.)
constexpr std::int64_t kCycleMs = (kMainSceneFrames + 1) * 16;
constexpr int kMainSceneCycles = 50;
// The programme as quil-render plays it through: the main scene, then two
// seconds of the ending screen.
constexpr int kProgrammeFrames = kMainSceneFrames + 125;
constexpr char kProgrammeSummary[] = "frames 4553 ticks 4553 scenes title,main,ending";

// The build folder: the benchmark lives in its bench folder.
std::filesystem::path BuildFolder() {
    return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path();
}

std::filesystem::path QuilRender() { return BuildFolder() / "quil-render"; }

// The real screen map from the pack, the depth table, a texture and depth
// profiles that move from frame to frame as in the bump-wave phases.
struct RenderInputs {
    std::vector<std::uint8_t> map = std::vector<std::uint8_t>(kScreenMapBytes);
    std::vector<std::uint8_t> depthTable = std::vector<std::uint8_t>(kDepthTableBytes);
    std::vector<std::uint8_t> texture = std::vector<std::uint8_t>(65536);
    std::int32_t profiles[kProfiles][256];
    int rowOffsets[kProfiles];
    std::vector<std::uint8_t> frame = std::vector<std::uint8_t>(kPixels);
    ScreenMapRows rows;
    int next = 0;

    // False when the map cannot be read whole.
    bool Load() {
        std::vector<std::uint8_t> coded(kScreenMapCodedBytes);
        DataFile file;
        if (!file.Open(LoadResourceString(kMapFileString).c_str(), CFile::modeRead) ||
            file.Read(coded.data(), kScreenMapCodedBytes) != UINT(kScreenMapCodedBytes))
            return false;
        DecodeScreenMap(coded.data(), map.data());
        BuildDepthTable(depthTable.data());
        for (int i = 0; i < 65536; ++i)
            texture[i] = std::uint8_t(10 + ((i >> 8) + (i & 255) / 4) % 16);
        DepthWave wave;
        wave.Reset();
        wave.SetPhase(8);
        for (int n = 0; n < kProfiles; ++n) {
            for (int tick = 0; tick < 3; ++tick) wave.Step();
            wave.Compute(profiles[n]);
            rowOffsets[n] = n * 5;
        }
        return true;
    }

    Seconds RenderFrames(int frames) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < frames; ++i) {
            RenderScreenMap(frame.data(), map.data(), depthTable.data(), profiles[next],
                            rowOffsets[next], texture.data(), kPixels, rows);
            benchmark::DoNotOptimize(frame.data());
            benchmark::ClobberMemory();
            next = (next + 1) % kProfiles;
        }
        return std::chrono::steady_clock::now() - start;
    }
};

RenderInputs theInputs;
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
    QTemporaryDir folder;
    const std::filesystem::path discarded =
        std::filesystem::path(folder.path().toStdString()) / "discarded.raw";
    std::filesystem::create_symlink("/dev/null", discarded);
    const QStringList args = {"--fps",   "62.5",  "--key",
                              "0:space", "--out", QString::fromStdString(discarded.string())};
    Seconds programme{}, renderer{};
    for (auto _ : state) {
        QProcess process;
        process.setWorkingDirectory(QString::fromStdString(BuildFolder().string()));
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const auto start = std::chrono::steady_clock::now();
        process.start(QString::fromStdString(QuilRender().string()), args);
        const bool finished = process.waitForFinished(-1);
        const Seconds spent = std::chrono::steady_clock::now() - start;
        const std::string summary = process.readAllStandardOutput().trimmed().toStdString();
        if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 ||
            summary != kProgrammeSummary) {
            state.SkipWithError(
                ("quil-render did not play the programme through: " + summary).c_str());
            return;
        }
        state.SetIterationTime(spent.count());
        programme += spent;
        renderer += theInputs.RenderFrames(kProgrammeFrames);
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
    RenderOptions options;
    options.fps = {125, 2};
    options.keys = {{0, RenderKey::Space}};
    for (int cycle = 1; cycle <= kMainSceneCycles; ++cycle)
        options.keys.push_back({cycle * kCycleMs, RenderKey::Space});
    HeadlessRun run(options, std::cerr);
    if (!run.StartUp() || !theInputs.Load()) {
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
