#include "tools/quil-assets/tunnel_map.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kCentreX = 159.5;
constexpr double kCentreY = 99.5;
constexpr double kPixelAspect = 1.2;
constexpr int kLargestDistance = 255;

double Radius(double dx, double dy) { return std::hypot(dx, dy * kPixelAspect); }

}  // namespace

MapCode TunnelCode(int x, int y) {
    const double dx = x - kCentreX;
    const double dy = y - kCentreY;
    // atan2 gives (-pi, 0) above the centre, so u runs over 128..255 there.
    const double turns = std::atan2(dy * kPixelAspect, dx) / (2.0 * std::numbers::pi);
    const int u = int(std::floor(turns * 256.0)) & 255;
    // The corners get the largest code, so the whole range of the depth
    // table is used.
    const double scale = kLargestDistance / Radius(kCentreX, kCentreY);
    const long d = std::clamp(std::lround(Radius(dx, dy) * scale), 1L, long(kLargestDistance));
    return {std::uint8_t(u), std::uint8_t(d)};
}

std::vector<std::uint8_t> BuildScreenMapFile() {
    std::vector<std::uint8_t> file;
    file.reserve(kMapFileSize);
    for (int y = 0; y < kMapHalfHeight; ++y) {
        MapCode left{};
        for (int x = 0; x < kMapWidth; ++x) {
            const MapCode code = TunnelCode(x, y);
            file.push_back(std::uint8_t(code.u - left.u));
            file.push_back(std::uint8_t(code.d - left.d));
            left = code;
        }
    }
    return file;
}
