#include "scenes/depth_wave.h"

#include "gfx/sine_table.h"

namespace {

// One hump of the four-hump wave, entries 0..32; the hump is symmetric.
constexpr std::int16_t kHump4[33] = {
    1408,  1180,  969,   772,   589,   418,   259,   110,   -28,   -158,  -278,
    -391,  -495,  -593,  -683,  -767,  -845,  -917,  -983,  -1043, -1099, -1149,
    -1195, -1235, -1271, -1303, -1330, -1353, -1371, -1386, -1396, -1402, -1404};

// The first hump of the three-hump wave up to its middle, entries 0..85.
constexpr std::int16_t kHump3[86] = {
    1408,  1019,  665,   343,   48,    -222,  -471,  -701,  -913,  -1109, -1290, -1459,
    -1616, -1762, -1898, -2024, -2142, -2252, -2355, -2451, -2540, -2623, -2701, -2773,
    -2841, -2903, -2961, -3014, -3064, -3109, -3151, -3189, -3223, -3254, -3282, -3306,
    -3328, -3346, -3361, -3373, -3382, -3388, -3392, -3392, -3390, -3385, -3376, -3365,
    -3351, -3334, -3314, -3290, -3264, -3234, -3201, -3164, -3123, -3079, -3031, -2979,
    -2923, -2862, -2796, -2726, -2650, -2569, -2481, -2388, -2287, -2180, -2064, -1941,
    -1808, -1666, -1513, -1348, -1171, -980,  -773,  -550,  -308,  -45,   242,   555,
    897,   1274};

constexpr std::array<std::int16_t, 256> MakeBumpTable4() {
    std::array<std::int16_t, 256> table{};
    for (int k = 0; k < 256; ++k) {
        const int j = k % 64;
        table[k] = kHump4[j <= 32 ? j : 64 - j];
    }
    return table;
}

constexpr std::array<std::int16_t, 256> MakeBumpTable3() {
    std::array<std::int16_t, 256> table{};
    for (int k = 0; k <= 85; ++k) table[k] = kHump3[k];
    for (int k = 86; k <= 170; ++k) table[k] = table[170 - k];
    for (int k = 171; k < 256; ++k) table[k] = table[k - 170];
    return table;
}

// Lowers an amplitude by one unless it is already 0.
void LowerToZero(std::int16_t& amplitude) {
    if (amplitude != 0) --amplitude;
}

void Turn(std::int32_t& offset, int steps) { offset = (offset + steps) & 255; }

}  // namespace

const std::array<std::int16_t, 256> BumpTable4 = MakeBumpTable4();
const std::array<std::int16_t, 256> BumpTable3 = MakeBumpTable3();

void DepthWave::Reset() {
    m_phase = 0;
    m_offset1 = 0;
    m_offset2 = 0;
    m_amp1 = 128;
    m_amp2 = 0;
    for (int i = 0; i < 512; ++i) m_wave1[i] = std::int16_t(SineTable[(i + 128) % 256]);
}

void DepthWave::SetPhase(int phase) {
    m_ticks = 0;
    m_phase = phase;
    switch (phase) {
    case 6:
        for (int i = 0; i < 512; ++i) m_wave1[i] = std::int16_t(SineTable[4 * (i % 64)]);
        m_amp1 = 0;
        break;
    case 8:
    case 17:
        for (int i = 0; i < 512; ++i) m_wave2[i] = BumpTable4[i % 256];
        m_amp2 = 0;
        break;
    case 10:
        for (int i = 0; i < 512; ++i) m_wave1[i] = BumpTable3[i % 256];
        m_amp1 = 0;
        break;
    case 13:
        // A triangle from 0 down to -4096 and back, 64 entries a period.
        for (int i = 0; i < 512; ++i) {
            const int t = i % 64 < 32 ? i % 64 : 64 - i % 64;
            m_wave2[i] = std::int16_t(-128 * t);
        }
        m_amp2 = 0;
        break;
    case 14:
        for (int i = 0; i < 512; ++i) m_wave1[i] = std::int16_t(SineTable[2 * (i % 128)]);
        m_amp1 = 0;
        break;
    case 15:
        for (int i = 0; i < 512; ++i) m_wave2[i] = BumpTable3[i % 64];
        m_amp2 = 0;
        break;
    case 16:
        for (int i = 0; i < 512; ++i) m_wave1[i] = std::int16_t(SineTable[(3 * i) % 256]);
        m_amp1 = 0;
        break;
    default:
        break;
    }
}

int DepthWave::Step() {
    // Odd-tick rules run at half speed: a full ramp of 128 takes 256 ticks.
    const bool odd = (m_ticks & 1) != 0;
    int finished = 0;
    switch (m_phase) {
    case 1:
        --m_amp1;
        finished = m_amp1 == 0;
        break;
    case 6:
        if (odd) {
            ++m_amp1;
            Turn(m_offset1, 1);
            finished = m_amp1 == 128;
        }
        break;
    case 7:
        if (odd) Turn(m_offset1, 1);
        break;
    case 8:
        if (odd) {
            LowerToZero(m_amp1);
            ++m_amp2;
            Turn(m_offset1, 1);
            finished = m_amp2 == 128;
        }
        Turn(m_offset2, 1);
        break;
    case 9:
        if (odd) Turn(m_offset1, 1);
        Turn(m_offset2, 1);
        break;
    case 10:
        if (odd) {
            LowerToZero(m_amp2);
            ++m_amp1;
            Turn(m_offset1, -1);
            finished = m_amp1 == 128;
        }
        Turn(m_offset2, 1);
        break;
    case 11:
    case 12:
        if (odd) Turn(m_offset1, -1);
        Turn(m_offset2, 1);
        break;
    case 13:
        if (odd) Turn(m_offset1, -1);
        LowerToZero(m_amp1);
        ++m_amp2;
        Turn(m_offset2, -2);
        finished = m_amp2 == 128;
        break;
    case 14:
        LowerToZero(m_amp2);
        ++m_amp1;
        Turn(m_offset1, -2);
        Turn(m_offset2, -2);
        finished = m_amp1 == 128;
        break;
    case 15:
        LowerToZero(m_amp1);
        ++m_amp2;
        Turn(m_offset1, -2);
        Turn(m_offset2, 2);
        finished = m_amp2 == 128;
        break;
    case 16:
        LowerToZero(m_amp2);
        ++m_amp1;
        Turn(m_offset1, 2);
        Turn(m_offset2, 2);
        finished = m_amp1 == 128;
        break;
    case 17:
        LowerToZero(m_amp1);
        ++m_amp2;
        Turn(m_offset1, 2);
        Turn(m_offset2, 1);
        finished = m_amp2 == 128;
        break;
    case 18:
        Turn(m_offset1, 2);
        Turn(m_offset2, 1);
        break;
    case 19:
        if (odd) {
            LowerToZero(m_amp1);
            LowerToZero(m_amp2);
        }
        Turn(m_offset1, 2);
        Turn(m_offset2, 1);
        break;
    default:
        break;
    }
    ++m_ticks;
    return finished;
}

void DepthWave::Compute(std::int32_t* profile) const {
    if (m_phase == 5) {
        // The whole profile breathes once along a sine period over the phase's
        // 512 ticks; the angle wraps at a whole turn.
        int v = 128 - (SineTable[(m_ticks / 2) & 255] >> 5);
        if (v >= 255) v = 255;
        for (int i = 0; i < 256; ++i) profile[i] = v;
        return;
    }
    // A silent wave contributes nothing to the sum, so one formula covers the
    // cases of either or both amplitudes being 0.
    for (int i = 0; i < 256; ++i) {
        const std::int32_t w1 = m_wave1[m_offset1 + i];
        const std::int32_t w2 = m_wave2[m_offset2 + i];
        profile[i] = ((w2 * m_amp2 + w1 * m_amp1) >> 12) + 128;
    }
}
