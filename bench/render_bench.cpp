// The renderer against a plain one-pixel-a-turn loop over the same screen
// map, profiles and texture, and one whole tick plus frame of the main scene.
//
// The map comes, in this order of preference, from the file named by the
// environment variable QUIL_MAP, from DAT\NELSCRN.MAP as the program finds it
// when run from the build folder (the DAT folder or quil.dat there), or from
// a tunnel computed here.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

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

// A tunnel: u the angle around the centre, d growing with the distance.
std::vector<std::uint8_t> TunnelCodedMap() {
    std::vector<std::uint8_t> coded(kScreenMapCodedBytes);
    for (int y = 0; y < 100; ++y) {
        std::uint8_t previous[2] = {};
        for (int x = 0; x < 320; ++x) {
            const double dx = x - 159.5;
            const double dy = (y - 99.5) * 1.2;
            const double angle = std::atan2(-dy, dx) / (2 * std::numbers::pi);
            const std::uint8_t codes[2] = {
                std::uint8_t(int(std::floor(angle * 256)) & 255),
                std::uint8_t(std::min(255.0, 1 + std::hypot(dx, dy) * 254 / 200))};
            for (int k = 0; k < 2; ++k) {
                coded[y * 640 + 2 * x + k] =
                    x == 0 ? codes[k] : std::uint8_t(codes[k] - previous[k]);
                previous[k] = codes[k];
            }
        }
    }
    return coded;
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
    return {TunnelCodedMap(), "computed tunnel"};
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
    // The inputs are read before any benchmark changes the current directory.
    Inputs();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
