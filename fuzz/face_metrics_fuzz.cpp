// Fuzzes the page's reader of the title face's tables: any bytes either give
// metrics by which text can be sized (a bounded line at the title's size) or
// a reason.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/seed_writer.h"
#include "platform/web/face_metrics.h"

namespace {

void Put(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value, int count) {
    for (int i = count - 1; i >= 0; --i, value >>= 8)
        bytes[at + std::size_t(i)] = std::uint8_t(value);
}

// A face of its table directory, head and hhea alone, with the metrics given.
std::vector<std::uint8_t> Face(int unitsPerEm, int ascender, int descender, int lineGap) {
    constexpr std::size_t kHead = 12 + 2 * 16;
    constexpr std::size_t kHhea = kHead + 54;
    std::vector<std::uint8_t> bytes(kHhea + 36);
    Put(bytes, 0, 0x00010000, 4);
    Put(bytes, 4, 2, 2);
    const char* tags[] = {"head", "hhea"};
    const std::size_t offsets[] = {kHead, kHhea};
    const std::size_t lengths[] = {54, 36};
    for (std::size_t i = 0; i < 2; ++i) {
        const std::size_t record = 12 + 16 * i;
        for (int c = 0; c < 4; ++c) bytes[record + std::size_t(c)] = std::uint8_t(tags[i][c]);
        Put(bytes, record + 8, std::uint32_t(offsets[i]), 4);
        Put(bytes, record + 12, std::uint32_t(lengths[i]), 4);
    }
    Put(bytes, kHead + 18, std::uint32_t(unitsPerEm), 2);
    Put(bytes, kHhea + 4, std::uint32_t(ascender), 2);
    Put(bytes, kHhea + 6, std::uint32_t(descender), 2);
    Put(bytes, kHhea + 8, std::uint32_t(lineGap), 2);
    return bytes;
}

fuzz::Seeds MakeSeeds() {
    return {
        {"serif.ttf", Face(2048, 1825, -443, 87)},
        {"extreme.ttf", Face(1, 32767, -32768, 0)},
        {"small-em.ttf", Face(16, 14, -2, 0)},
    };
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::WriteSeedsIfAsked(*argc, *argv, MakeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const auto metrics = ReadFaceMetrics(std::span(data, size), &error);
    if (!metrics) {
        if (error.empty()) std::abort();
        return 0;
    }
    // The title's size: its line stays within a few times the size.
    constexpr int kTitlePixels = 90;
    const FacePixelMetrics pixels = PixelMetricsOf(*metrics, kTitlePixels);
    if (pixels.ascent < 0 || pixels.descent < 0 ||
        pixels.ascent + pixels.descent + pixels.leading > 4 * kTitlePixels + 1)
        std::abort();
    return 0;
}
