// Unpacking a 1 MiB entry of text-like and picture-like bytes, measured
// beside a plain copy of the same size; the last line gives the ratio.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "data/pack_archive.h"
#include "tools/quil-pack/pack_stream.h"

namespace {

constexpr std::size_t kSize = 1 << 20;

// Half text made of a small vocabulary, half 8-bit picture rows: gradient
// bands, flat areas and a little noise.
std::vector<std::uint8_t> MixedInput() {
    const char* words[] = {"palette", "disc",  "wave", "the",   "screen", "texture", "of",
                           "map",     "depth", "and",  "frame", "tick",   "scene"};
    // The fixed seed and the plain remainders, in place of library distributions, give the same
    // bytes on every run, so the packed size stays comparable between runs.
    std::mt19937 random(1996);
    std::vector<std::uint8_t> bytes;
    while (bytes.size() < kSize / 2) {
        const std::string word = words[random() % 13];
        bytes.insert(bytes.end(), word.begin(), word.end());
        bytes.push_back(random() % 11 == 0 ? '\n' : ' ');
    }
    // The last word may overshoot the half, so it is cut here and the picture rows begin at byte
    // 524288 exactly.
    bytes.resize(kSize / 2);
    // The inner size check ends the last row early: 524288 bytes make 1638 rows of 320 and one of
    // 128.
    for (std::size_t y = 0; bytes.size() < kSize; ++y)
        for (std::size_t x = 0; x < 320 && bytes.size() < kSize; ++x) {
            const double r = std::hypot(double(x) - 160, double(y % 200) - 100);
            // The disc recurs every 200 rows, but the bands use the full y and so shift between
            // pictures. At x 100, y 70 the distance is about 67, outside the disc, and the pixel
            // is 10 + (10 + 10) % 32 = 30.
            std::uint8_t pixel = r < 40 ? 200 : std::uint8_t(10 + (x / 10 + y / 7) % 32);
            if (random() % 16 == 0) pixel = std::uint8_t(random() % 236 + 10);
            bytes.push_back(pixel);
        }
    return bytes;
}

const std::vector<std::uint8_t>& Input() {
    static const std::vector<std::uint8_t> input = MixedInput();
    return input;
}

// Packed once, on the first call; BM_Unpack calls this before its loop, so packing is never timed.
const std::vector<std::uint8_t>& Packed() {
    static const std::vector<std::uint8_t> packed = PackStream(Input());
    return packed;
}

void BM_Unpack(benchmark::State& state) {
    const std::vector<std::uint8_t>& packed = Packed();
    std::vector<std::uint8_t> output(kSize);
    for (auto _ : state) {
        const bool intact =
            Unpack(packed.data(), std::uint32_t(packed.size()), output.data(), kSize);
        benchmark::DoNotOptimize(intact);
        benchmark::ClobberMemory();
    }
    // Compared after the loop, outside the timing; this checks the bytes left by the last pass.
    if (output != Input()) state.SkipWithError("unpacked bytes differ from the input");
    // Counts unpacked bytes, not packed ones, so the rate can be set beside that of BM_Memcpy.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kSize));
    state.counters["packed_percent"] = 100.0 * double(packed.size()) / double(kSize);
}
BENCHMARK(BM_Unpack);

void BM_Memcpy(benchmark::State& state) {
    const std::vector<std::uint8_t>& input = Input();
    std::vector<std::uint8_t> output(kSize);
    for (auto _ : state) {
        std::memcpy(output.data(), input.data(), kSize);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kSize));
}
BENCHMARK(BM_Memcpy);

// The console report, then the time of one unpack over one copy.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Single runs have an empty aggregate name and are stored first; the median, reported after
    // them, overwrites their value under the same function name.
    void ReportRuns(const std::vector<Run>& runs) override {
        // With repetitions the median stands for the benchmark.
        for (const Run& run : runs)
            if (!run.error_occurred &&
                (run.aggregate_name.empty() || run.aggregate_name == "median"))
                m_seconds[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        // A filter may leave out either benchmark, and then no ratio is printed. Both times use
        // the same default unit, so it cancels out.
        if (m_seconds.count("BM_Unpack") && m_seconds.count("BM_Memcpy"))
            std::printf("unpack/memcpy time ratio: %.2f\n",
                        m_seconds["BM_Unpack"] / m_seconds["BM_Memcpy"]);
    }

private:
    std::map<std::string, double> m_seconds;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
