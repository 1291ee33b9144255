// The renderer against a plain one-pixel-a-turn loop over the same screen
// map, profiles and texture, and one whole tick plus frame of the main scene.
//
// The map is DAT\NELSCRN.MAP as the program finds it when run from the build
// folder (the DAT folder or quil.dat there), or the file named by the
// environment variable QUIL_MAP; without one of them the benchmark stops with
// an error rather than timing something else.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/resources/resource_tables.h"
#include "bench/build_folder.h"
#include "bench/render_inputs.h"
#include "data/data_file.h"
#include "data/pack_archive.h"
#include "display/screen_manager.h"
#include "gfx/sine_table.h"
#include "platform/win/resource_strings.h"
#include "scenes/demo_scene.h"
#include "scenes/screen_map.h"

namespace {

constexpr int kPixels = 320 * 200;

// The straightforward form of the renderer's rule.
__attribute__((noinline)) void RenderOnePixelATurn(std::uint8_t* destination,
                                                   const std::uint8_t* map,
                                                   const std::uint8_t* depthTable,
                                                   const std::int32_t* profile, int rowOffset,
                                                   const std::uint8_t* texture, int pixelCount) {
    for (int i = 0; i < pixelCount; ++i) {
        const unsigned u = map[2 * i];
        const unsigned d = map[2 * i + 1];
        const unsigned w = unsigned(profile[u]) & 255;
        const unsigned v = (depthTable[w * 256 + d] + unsigned(rowOffset)) & 255;
        destination[i] = texture[v * 256 + u];
    }
}

// The renderer as the main scene calls it, with tables kept by the caller.
void RenderWithSceneTables(std::uint8_t* destination, const std::uint8_t* map,
                           const std::uint8_t* depthTable, const std::int32_t* profile,
                           int rowOffset, const std::uint8_t* texture, int pixelCount) {
    static ScreenMapRows rows;
    RenderScreenMap(destination, map, depthTable, profile, rowOffset, texture, pixelCount, rows);
}

// Opens the pack of the build folder, so that `DataFile` finds what the
// program finds there. Called once.
void OpenBuildData() {
    static const bool opened = [] {
        std::filesystem::current_path(BuildFolder());
        thePackArchive.Open(LoadResourceString(61500).c_str(), CFile::modeRead);
        return true;
    }();
    (void)opened;
}

struct MapSource {
    std::vector<std::uint8_t> coded;
    std::string from;
};

MapSource LoadCodedMap() {
    MapSource source{std::vector<std::uint8_t>(kScreenMapCodedBytes), {}};
    if (const char* path = std::getenv("QUIL_MAP")) {
        std::ifstream in(path, std::ios::binary);
        in.read(reinterpret_cast<char*>(source.coded.data()), kScreenMapCodedBytes);
        if (in.gcount() == kScreenMapCodedBytes) {
            source.from = path;
            return source;
        }
    }
    OpenBuildData();
    DataFile file;
    if (file.Open(LoadResourceString(61505).c_str(), CFile::modeRead) &&
        file.Read(source.coded.data(), kScreenMapCodedBytes) == UINT(kScreenMapCodedBytes)) {
        source.from = file.m_source == 1 ? "quil.dat" : "DAT folder";
        return source;
    }
    std::cerr << "render_bench: " << LoadResourceString(61505)
              << " is in neither the DAT folder nor quil.dat of " << BuildFolder().string()
              << " (build quil.dat first), and QUIL_MAP names no map\n";
    std::exit(1);
}

// The renderer's inputs and where the map came from.
struct LoadedInputs {
    LoadedInputs() : LoadedInputs(LoadCodedMap()) {}
    explicit LoadedInputs(const MapSource& source) : inputs(source.coded), from(source.from) {}
    RenderInputs inputs;
    std::string from;
};

const LoadedInputs& Inputs() {
    static const LoadedInputs loaded;
    return loaded;
}

template <auto render>
void BM_Render(benchmark::State& state) {
    const LoadedInputs& loaded = Inputs();
    const RenderInputs& in = loaded.inputs;
    std::vector<std::uint8_t> frame(kPixels);
    int n = 0;
    for (auto _ : state) {
        render(frame.data(), in.map.data(), in.depthTable.data(), in.profiles[n], in.rowOffsets[n],
               in.texture.data(), kPixels);
        benchmark::DoNotOptimize(frame.data());
        benchmark::ClobberMemory();
        n = (n + 1) % RenderInputs::kProfiles;
    }
    state.SetItemsProcessed(state.iterations() * kPixels);
    state.SetLabel("map: " + loaded.from);
}
BENCHMARK(BM_Render<RenderOnePixelATurn>)->Name("RenderReference");
BENCHMARK(BM_Render<RenderWithSceneTables>)->Name("RenderScreenMap");

// Both loops on the same frame, one right after the other, so that the
// machine's changing load hits both alike; the counter is the reference's
// time over the renderer's.
void BM_RenderSpeedup(benchmark::State& state) {
    const LoadedInputs& loaded = Inputs();
    const RenderInputs& in = loaded.inputs;
    std::vector<std::uint8_t> frame(kPixels);
    std::chrono::steady_clock::duration reference{}, renderer{};
    int n = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        RenderOnePixelATurn(frame.data(), in.map.data(), in.depthTable.data(), in.profiles[n],
                            in.rowOffsets[n], in.texture.data(), kPixels);
        benchmark::ClobberMemory();
        const auto middle = std::chrono::steady_clock::now();
        RenderWithSceneTables(frame.data(), in.map.data(), in.depthTable.data(), in.profiles[n],
                              in.rowOffsets[n], in.texture.data(), kPixels);
        benchmark::ClobberMemory();
        const auto end = std::chrono::steady_clock::now();
        reference += middle - start;
        renderer += end - middle;
        n = (n + 1) % RenderInputs::kProfiles;
    }
    state.counters["speedup"] = double(reference.count()) / double(renderer.count());
    state.SetLabel("map: " + loaded.from);
}
BENCHMARK(BM_RenderSpeedup);

// One tick and one frame of the main scene, over the whole programme.
void BM_SceneStepAndDraw(benchmark::State& state) {
    OpenBuildData();
    theScreenManager.PrepareTables(1);
    static DemoScene scene;
    if (scene.Init() != 0) {
        state.SkipWithError("the main scene's data files are not in the build folder");
        return;
    }
    scene.Resize(320, 200);
    std::vector<std::uint8_t> frame(kPixels);
    FrameBuffer& buffer = theScreenManager.m_frameBuffer;
    const FrameBuffer saved = buffer;
    buffer.pixels = frame.data();
    buffer.pitch = 320;
    buffer.height = 200;
    // Timed by hand as well, to give the share of the 16 ms tick.
    std::chrono::steady_clock::duration spent{};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        scene.Step(0);
        scene.Draw();
        benchmark::ClobberMemory();
        spent += std::chrono::steady_clock::now() - start;
        if (scene.m_phase > scene.m_lastPhase) {
            state.PauseTiming();
            scene.Init();
            state.ResumeTiming();
        }
    }
    buffer = saved;
    const double tickShare =
        std::chrono::duration<double>(spent).count() / double(state.iterations()) / 0.016;
    state.SetLabel("share of the 16 ms tick: " + std::to_string(tickShare));
}
BENCHMARK(BM_SceneStepAndDraw);

}  // namespace

int main(int argc, char** argv) {
    // The file names and messages are resource strings.
    RegisterResources(QuilResources());
    // The inputs are read before any benchmark changes the current directory.
    Inputs();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
