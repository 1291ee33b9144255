// The vertical metrics of the title face the page serves, read from the
// face's own tables (head, hhea) as the desktop's font engine reads them.
// It needs nothing of the browser, so that a native fuzzer runs it too.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

struct FaceMetrics {
    int unitsPerEm;
    int ascender;   // above the baseline, font units
    int descender;  // below it, negative
    int lineGap;
};

// The metrics of a TrueType or OpenType face, or nothing with the reason in
// error when its tables are missing, cut short or out of the ranges a face
// that can be drawn has.
std::optional<FaceMetrics> ReadFaceMetrics(std::span<const std::uint8_t> face, std::string* error);

// The metrics at pixelSize, rounded to whole pixels as the desktop rounds them.
struct FacePixelMetrics {
    int ascent;
    int descent;
    int leading;  // the line gap below the descent
};
FacePixelMetrics PixelMetricsOf(const FaceMetrics& metrics, int pixelSize);
