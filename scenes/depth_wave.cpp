#include "scenes/depth_wave.h"

#include <iterator>

#include "gfx/sine_table.h"

namespace {

// One hump of the four-hump wave, entries 0..32; the hump is symmetric.
constexpr std::int16_t kHump4[33] = {1408,  1180,  969,   772,   589,   418,   259,   110,   -28,
                                     -158,  -278,  -391,  -495,  -593,  -683,  -767,  -845,  -917,
                                     -983,  -1043, -1099, -1149, -1195, -1235, -1271, -1303, -1330,
                                     -1353, -1371, -1386, -1396, -1402, -1404};

// The first hump of the three-hump wave up to its middle, entries 0..85.
constexpr std::int16_t kHump3[86] = {
    1408,  1019,  665,   343,   48,    -222,  -471,  -701,  -913,  -1109, -1290, -1459, -1616,
    -1762, -1898, -2024, -2142, -2252, -2355, -2451, -2540, -2623, -2701, -2773, -2841, -2903,
    -2961, -3014, -3064, -3109, -3151, -3189, -3223, -3254, -3282, -3306, -3328, -3346, -3361,
    -3373, -3382, -3388, -3392, -3392, -3390, -3385, -3376, -3365, -3351, -3334, -3314, -3290,
    -3264, -3234, -3201, -3164, -3123, -3079, -3031, -2979, -2923, -2862, -2796, -2726, -2650,
    -2569, -2481, -2388, -2287, -2180, -2064, -1941, -1808, -1666, -1513, -1348, -1171, -980,
    -773,  -550,  -308,  -45,   242,   555,   897,   1274};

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

void Turn(std::int32_t& offset, int steps) { offset = (offset + steps) & 255; }

// What one tick changes: amplitude steps (+1 raises, -1 lowers unless 0) and
// offset turns, each wrapping modulo 256.
struct WaveChanges {
    std::int8_t amp1, amp2, offset1, offset2;
};

// The tick rule of one phase of the main scene.
struct StepRule {
    WaveChanges oddTicks;   // on odd ticks only
    WaveChanges everyTick;  // on every tick
    // The phase finishes on the tick its watched amplitude (1 or 2; 0 none)
    // has just been changed to finishedAt.
    std::int8_t finishedAmp;
    std::int16_t finishedAt;
    // Lowers even below 0 (phase 1, which finishes at 0 first).
    bool plainLowering;
};

constexpr WaveChanges kNone = {0, 0, 0, 0};

// Indexed by phase; phases 0, 2 to 5 and 20 (or any other) change nothing.
// Columns: odd ticks {amp1, amp2, offset1, offset2}, every tick {the same},
// watched amplitude, its target, plain lowering.
constexpr StepRule kStepRules[] = {
    /*  0 */ {kNone, kNone, 0, 0, false},
    /*  1 */ {kNone, {-1, 0, 0, 0}, 1, 0, true},
    /*  2 */ {kNone, kNone, 0, 0, false},
    /*  3 */ {kNone, kNone, 0, 0, false},
    /*  4 */ {kNone, kNone, 0, 0, false},
    /*  5 */ {kNone, kNone, 0, 0, false},
    /*  6 */ {{+1, 0, +1, 0}, kNone, 1, 128, false},
    /*  7 */ {{0, 0, +1, 0}, kNone, 0, 0, false},
    /*  8 */ {{-1, +1, +1, 0}, {0, 0, 0, +1}, 2, 128, false},
    /*  9 */ {{0, 0, +1, 0}, {0, 0, 0, +1}, 0, 0, false},
    /* 10 */ {{+1, -1, -1, 0}, {0, 0, 0, +1}, 1, 128, false},
    /* 11 */ {{0, 0, -1, 0}, {0, 0, 0, +1}, 0, 0, false},
    /* 12 */ {{0, 0, -1, 0}, {0, 0, 0, +1}, 0, 0, false},
    /* 13 */ {{0, 0, -1, 0}, {-1, +1, 0, -2}, 2, 128, false},
    /* 14 */ {kNone, {+1, -1, -2, -2}, 1, 128, false},
    /* 15 */ {kNone, {-1, +1, -2, +2}, 2, 128, false},
    /* 16 */ {kNone, {+1, -1, +2, +2}, 1, 128, false},
    /* 17 */ {kNone, {-1, +1, +2, +1}, 2, 128, false},
    /* 18 */ {kNone, {0, 0, +2, +1}, 0, 0, false},
    /* 19 */ {{-1, -1, 0, 0}, {0, 0, +2, +1}, 0, 0, false},
};

// Steps one amplitude by delta; 1 when it is the rule's watched amplitude
// (which) and has just reached the target.
int StepAmplitude(std::int16_t& amplitude, int delta, int which, const StepRule& rule) {
    if (delta == 0) return 0;
    if (delta > 0 || rule.plainLowering || amplitude != 0)
        amplitude = std::int16_t(amplitude + delta);
    return rule.finishedAmp == which && amplitude == rule.finishedAt ? 1 : 0;
}

// Applies one set of changes; 1 when the phase finished with them.
int ApplyChanges(DepthWave& wave, const WaveChanges& changes, const StepRule& rule) {
    const int finished = StepAmplitude(wave.m_amp1, changes.amp1, 1, rule) |
                         StepAmplitude(wave.m_amp2, changes.amp2, 2, rule);
    Turn(wave.m_offset1, changes.offset1);
    Turn(wave.m_offset2, changes.offset2);
    return finished;
}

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
    int finished = 0;
    if (m_phase >= 0 && m_phase < int(std::size(kStepRules))) {
        const StepRule& rule = kStepRules[m_phase];
        // Odd-tick changes run at half speed: a full ramp of 128 takes 256 ticks.
        if ((m_ticks & 1) != 0) finished |= ApplyChanges(*this, rule.oddTicks, rule);
        finished |= ApplyChanges(*this, rule.everyTick, rule);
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
