// Everything one frame of the screen-map renderer reads: the decoded map, the
// depth table, a striped texture, and depth profiles with row offsets that
// move from frame to frame as in the bump-wave phases.
#pragma once

#include <cstdint>
#include <vector>

#include "scenes/depth_wave.h"
#include "scenes/screen_map.h"

struct RenderInputs {
    static constexpr int kProfiles = 64;

    // From a screen map in its coded file form.
    explicit RenderInputs(const std::vector<std::uint8_t>& codedMap)
        : map(kScreenMapBytes), depthTable(kDepthTableBytes), texture(65536) {
        DecodeScreenMap(codedMap.data(), map.data());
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
    }

    std::vector<std::uint8_t> map, depthTable, texture;
    std::int32_t profiles[kProfiles][256];
    int rowOffsets[kProfiles];
};
