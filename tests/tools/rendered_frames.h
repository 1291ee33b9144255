// Reading the frames the headless renderer records: raw files of 64000
// palette indices (top row first) followed by 256 RGB triples per frame, and
// what the program's screens look like in them.
#pragma once

#include <QByteArray>
#include <QRgb>
#include <algorithm>
#include <array>
#include <cstdint>
#include <set>
#include <vector>

#include "tools/quil-render/captured_frame.h"

namespace rendered {

constexpr int kWidth = 320;
constexpr int kHeight = 200;
constexpr int kPixels = kWidth * kHeight;
constexpr int kRawFrameBytes = kPixels + 768;

struct Frame {
    const std::uint8_t* indices;
    const std::uint8_t* palette;

    static Frame Of(const CapturedFrame& frame) {
        return {frame.indices.data(), frame.palette.data()};
    }
    int Index(int x, int y) const { return indices[y * kWidth + x]; }
    std::array<int, 3> Colour(int index) const {
        const std::uint8_t* c = palette + 3 * index;
        return {c[0], c[1], c[2]};
    }
    QRgb Rgb(int x, int y) const {
        const auto c = Colour(Index(x, y));
        return qRgb(c[0], c[1], c[2]);
    }
    bool SamePaletteAs(const Frame& other) const {
        return std::equal(palette, palette + 768, other.palette);
    }
    bool SamePixelsAs(const Frame& other) const {
        return std::equal(indices, indices + kPixels, other.indices);
    }
    // The picture as red, green, blue bytes, top row first.
    QByteArray RgbBytes() const {
        QByteArray rgb(3 * kPixels, 0);
        for (int pixel = 0; pixel < kPixels; ++pixel)
            for (int c = 0; c < 3; ++c) rgb[3 * pixel + c] = char(palette[3 * indices[pixel] + c]);
        return rgb;
    }
};

inline std::vector<Frame> FramesOf(const QByteArray& raw) {
    std::vector<Frame> frames;
    for (qsizetype at = 0; at + kRawFrameBytes <= raw.size(); at += kRawFrameBytes) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(raw.constData() + at);
        frames.push_back({bytes, bytes + kPixels});
    }
    return frames;
}

// The background colour of row y of the title and ending screens: 10 on the
// bottom row rising to 19 ten rows up, then 20 rising to 41 on the top row.
inline int GradientIndex(int y) {
    if (y >= kHeight - 10) return 10 + (kHeight - 1 - y);
    const int k = kHeight - 11 - y;
    return 20 + 22 * k / (kHeight - 10);
}

// Rows whose right end (columns 305 on: no text reaches them) is the title
// gradient: all 200 on the title and ending screens, few in the tunnel.
inline int GradientRows(const Frame& frame) {
    int rows = 0;
    for (int y = 0; y < kHeight; ++y) {
        bool plain = true;
        for (int x = 305; x < kWidth; ++x) plain = plain && frame.Index(x, y) == GradientIndex(y);
        rows += plain;
    }
    return rows;
}

// The pixels of colour 7 in the bottom-left character cell: the glyph of the
// tick count the frame clock prints (the scenes never draw colour 7 there).
inline std::set<int> TickCountGlyph(const Frame& frame) {
    std::set<int> pixels;
    for (int y = kHeight - 8; y < kHeight; ++y)
        for (int x = 0; x < 8; ++x)
            if (frame.Index(x, y) == 7) pixels.insert(y * kWidth + x);
    return pixels;
}

}  // namespace rendered
