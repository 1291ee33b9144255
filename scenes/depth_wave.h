// The main scene's depth profile: two wave tables blended by their
// amplitudes and read from turning offsets, one value per column code.
#pragma once

#include <array>
#include <cstdint>

// Four equal humps, 64 entries each.
extern const std::array<std::int16_t, 256> BumpTable4;
// Three humps, 85 and 86 entries wide.
extern const std::array<std::int16_t, 256> BumpTable3;

class DepthWave {
public:
    // Wave 1 becomes the negated sine at full amplitude, wave 2 silent.
    void Reset();
    // Starts a phase of the main scene: restarts the tick count and loads the
    // phase's wave table with its amplitude at 0.
    void SetPhase(int phase);
    // One tick; 1 on the tick in which the phase's amplitude ramp completes.
    int Step();
    // The 256 profile values of this frame; the renderer reads their low 8 bits.
    void Compute(std::int32_t* profile) const;

    std::int32_t m_phase = 0;
    std::int32_t m_ticks = 0;
    std::int32_t m_offset1 = 0;  // 0..255
    std::int32_t m_offset2 = 0;  // 0..255
    std::int16_t m_amp1 = 0;     // 128 is full strength
    std::int16_t m_amp2 = 0;
    // 512 entries, so that offset + 255 never needs wrapping; sines scaled by 4096.
    std::int16_t m_wave1[512] = {};
    std::int16_t m_wave2[512] = {};
};
