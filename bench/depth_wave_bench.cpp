// The depth wave's tick rule against its per-frame profile, in one run: a
// tick of every phase of the programme, and the profile a frame computes.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "scenes/depth_wave.h"

namespace {

// Phases 0 to 19 of the main scene, each for 256 ticks.
constexpr int kPhases = 20;
constexpr int kTicksPerPhase = 256;

void BM_DepthWaveStep(benchmark::State& state) {
    DepthWave wave;
    wave.Reset();
    for (auto _ : state) {
        int finished = 0;
        for (int phase = 0; phase < kPhases; ++phase) {
            // The phase alone: SetPhase's table refills are not the tick's cost.
            wave.m_phase = phase;
            wave.m_ticks = 0;
            for (int tick = 0; tick < kTicksPerPhase; ++tick) finished += wave.Step();
        }
        benchmark::DoNotOptimize(finished);
        benchmark::DoNotOptimize(wave.m_offset1);
    }
    state.SetItemsProcessed(state.iterations() * kPhases * kTicksPerPhase);
}

// The reference: one frame's profile, as many times as there are ticks above.
void BM_DepthWaveCompute(benchmark::State& state) {
    DepthWave wave;
    wave.Reset();
    wave.SetPhase(8);
    for (int tick = 0; tick < 100; ++tick) wave.Step();
    std::int32_t profile[256];
    for (auto _ : state) {
        for (int n = 0; n < kPhases * kTicksPerPhase / 256; ++n) {
            wave.Compute(profile);
            benchmark::DoNotOptimize(profile);
        }
    }
    state.SetItemsProcessed(state.iterations() * kPhases * kTicksPerPhase / 256);
}

}  // namespace

BENCHMARK(BM_DepthWaveStep);
BENCHMARK(BM_DepthWaveCompute);
BENCHMARK_MAIN();
