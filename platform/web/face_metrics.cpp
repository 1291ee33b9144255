/*
 * Takes the em size and vertical metrics out of raw font bytes and scales them to pixels.
 * FindTable establishes that a table lies wholly inside the bytes, which lets ReadFaceMetrics read
 * its fields without further checks. The range checks there also keep unitsPerEm above zero, which
 * PixelMetricsOf needs for its division.
 */
#include "platform/web/face_metrics.h"

#include <cmath>
#include <cstddef>
#include <cstring>

namespace {

// The sfnt format stores its numbers big-endian.
std::uint32_t ReadBe(std::span<const std::uint8_t> bytes, std::size_t at, int count) {
    // Nothing is checked here: the caller must know that count bytes exist from at on. Bytes 03 E8
    // give 0x03E8 = 1000.
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i) value = (value << 8) | bytes[at + std::size_t(i)];
    return value;
}

// Narrowing to 16 bits brings the sign back: 0xFF38 is read as 65336 and becomes -200.
int ReadBeSigned16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return int(std::int16_t(std::uint16_t(ReadBe(bytes, at, 2))));
}

constexpr std::size_t kDirectoryHeader = 12;
constexpr std::size_t kTableRecord = 16;
constexpr std::size_t kHeadLength = 54;
constexpr std::size_t kHheaLength = 36;
// The em sizes the OpenType format allows.
constexpr int kSmallestEm = 16;
constexpr int kLargestEm = 16384;
// A line of a face that can be drawn is at most this many ems high.
constexpr int kTallestLineEms = 4;

// Where the table tag starts, if the face has it whole.
std::optional<std::size_t> FindTable(std::span<const std::uint8_t> face, const char* tag,
                                     std::size_t length) {
    const std::size_t count = ReadBe(face, 4, 2);
    // Ten tables need 12 + 10 * 16 = 172 bytes of directory.
    if (face.size() < kDirectoryHeader + count * kTableRecord) return std::nullopt;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t record = kDirectoryHeader + i * kTableRecord;
        if (std::memcmp(face.data() + record, tag, 4) != 0) continue;
        const std::size_t offset = ReadBe(face, record + 8, 4);
        // Compared by subtraction, because offset + length could wrap around where size_t has 32
        // bits.
        if (offset > face.size() || face.size() - offset < length) return std::nullopt;
        return offset;
    }
    return std::nullopt;
}

}  // namespace

std::optional<FaceMetrics> ReadFaceMetrics(std::span<const std::uint8_t> face, std::string* error) {
    if (face.size() < kDirectoryHeader) {
        *error = "it is not a font";
        return std::nullopt;
    }
    const auto head = FindTable(face, "head", kHeadLength);
    const auto hhea = FindTable(face, "hhea", kHheaLength);
    if (!head || !hhea) {
        *error = "its head or hhea table is missing or cut short";
        return std::nullopt;
    }
    const FaceMetrics metrics{int(ReadBe(face, *head + 18, 2)), ReadBeSigned16(face, *hhea + 4),
                              ReadBeSigned16(face, *hhea + 6), ReadBeSigned16(face, *hhea + 8)};
    if (metrics.unitsPerEm < kSmallestEm || metrics.unitsPerEm > kLargestEm) {
        *error = "its em of " + std::to_string(metrics.unitsPerEm) + " units is out of range";
        return std::nullopt;
    }
    // The descender is negative, so subtracting it adds its depth: 800 - (-200) + 90 = 1090 units,
    // within the 4000 allowed for an em of 1000.
    const int line = metrics.ascender - metrics.descender + metrics.lineGap;
    if (metrics.ascender < 0 || metrics.descender > 0 || metrics.lineGap < 0 ||
        line > kTallestLineEms * metrics.unitsPerEm) {
        *error = "its ascender, descender and line gap (" + std::to_string(metrics.ascender) +
                 ", " + std::to_string(metrics.descender) + ", " + std::to_string(metrics.lineGap) +
                 ") are out of range";
        return std::nullopt;
    }
    return metrics;
}

FacePixelMetrics PixelMetricsOf(const FaceMetrics& metrics, int pixelSize) {
    const auto scaled = [&](int units) {
        return int(std::lround(double(units) * pixelSize / metrics.unitsPerEm));
    };
    const int ascent = scaled(metrics.ascender);
    const int descent = scaled(-metrics.descender);
    // The whole line is rounded once and the leading takes what remains, so the three parts always
    // add up to it. With the em and metrics 1000, 800, -200 and 90 at 16 pixels, 12.8, 3.2 and
    // 17.44 round to 13, 3 and 17, leaving 1. Rounding can also make the leading -1 when the line
    // gap is 0.
    const int height = scaled(metrics.ascender - metrics.descender + metrics.lineGap);
    return {ascent, descent, height - ascent - descent};
}
