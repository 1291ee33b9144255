// The main scene checked tick by tick against a second, deliberately plain
// model of the same rules: the programme of phases, the scroll, the depth
// wave, the discs and their texture, the rendered frame and the palette. The
// model shares no code with the scene: its tables are built here from their
// definitions, wrapping is done with explicit modulo, shifts of signed values
// with floor division. Both draw from `rand()`, so each runs in its own pass
// after srand with the same seed; the scene's pass records what the model's
// pass then compares.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data/pack_archive.h"
#include "display/screen_manager.h"
#include "platform/win/message_box.h"
#include "scenes/demo_scene.h"
#include "tests/scenes/scene_files.h"
#include "tests/support/counted_new.h"

// Every allocation of the test program is counted, so that a tick or a frame
// that allocates is caught.
namespace {
long allocationCount = 0;
}  // namespace

// Runs as part of an allocation, so it must not allocate itself. It stands outside the unnamed
// namespace so that the code behind counted_new.h can link to it.
void CountAllocation(std::size_t) { ++allocationCount; }

namespace {

using scene_files::DataFolder;

// ---------------------------------------------------------------------------
// The model.

int Mod(int value, int modulus) { return ((value % modulus) + modulus) % modulus; }
// Division in C++ rounds towards zero, so a negative inexact quotient is lowered by 1: -1 by 64
// gives 0 and then -1, as an arithmetic shift by 6 would. The divisor must be positive.
int FloorDiv(int value, int divisor) {
    const int q = value / divisor;
    return (value % divisor != 0 && value < 0) ? q - 1 : q;
}

struct Tables {
    // One and a half periods, so that S can be read a quarter turn further on, as in theta + 64,
    // without wrapping.
    int sine[384];
    std::uint8_t disc[256][256];  // disc[r][k] for k = 0..r
    int bump4[256];
    int bump3[256];
    std::uint8_t depth[256][256];  // depth[w][d]
};

const Tables& ModelTables() {
    static const Tables* tables = [] {
        auto* t = new Tables{};
        for (int i = 0; i < 384; ++i) {
            // Truncation goes towards zero, so entries 1 and 129 are 100 and -100. The clamp below
            // only touches the quarter points, where 4096 becomes 4095.
            const int v =
                int(std::trunc(4096.0 * std::sin(2.0 * 3.14159265358979323846 * i / 256)));
            t->sine[i] = v > 4095 ? 4095 : (v < -4095 ? -4095 : v);
        }
        t->disc[0][0] = 0;
        for (int r = 1; r < 256; ++r) {
            // Walks one eighth of the circle in integers and writes each point twice, as the
            // half-widths of two rows counted from the top. While y stays the same, the growing x
            // overwrites the same row, so its widest value remains. Radius 8 gives 2, 4, 5, 6, 7,
            // 7, 8, 8, 8 for rows 0 to 8.
            int x = 0, y = r, e = r / 2;
            while (true) {
                t->disc[r][r - y] = std::uint8_t(x);
                t->disc[r][r - x] = std::uint8_t(y);
                x = x + 1;
                if (e >= x) {
                    e = e - x;
                } else {
                    e = e - x + y;
                    y = y - 1;
                }
                if (!(x <= y)) break;
            }
        }
        const int v4[33] = {1408,  1180,  969,   772,   589,   418,   259,   110,   -28,
                            -158,  -278,  -391,  -495,  -593,  -683,  -767,  -845,  -917,
                            -983,  -1043, -1099, -1149, -1195, -1235, -1271, -1303, -1330,
                            -1353, -1371, -1386, -1396, -1402, -1404};
        int v[64];
        for (int j = 0; j <= 32; ++j) v[j] = v4[j];
        // The second half mirrors the first around 32: entry 33 takes 31, which is -1402, and 63
        // takes 1, which is 1180. Four copies then fill the 256 entries.
        for (int j = 33; j <= 63; ++j) v[j] = v[64 - j];
        for (int k = 0; k < 256; ++k) t->bump4[k] = v[k % 64];
        const int b3[86] = {1408,  1019,  665,   343,   48,    -222,  -471,  -701,  -913,  -1109,
                            -1290, -1459, -1616, -1762, -1898, -2024, -2142, -2252, -2355, -2451,
                            -2540, -2623, -2701, -2773, -2841, -2903, -2961, -3014, -3064, -3109,
                            -3151, -3189, -3223, -3254, -3282, -3306, -3328, -3346, -3361, -3373,
                            -3382, -3388, -3392, -3392, -3390, -3385, -3376, -3365, -3351, -3334,
                            -3314, -3290, -3264, -3234, -3201, -3164, -3123, -3079, -3031, -2979,
                            -2923, -2862, -2796, -2726, -2650, -2569, -2481, -2388, -2287, -2180,
                            -2064, -1941, -1808, -1666, -1513, -1348, -1171, -980,  -773,  -550,
                            -308,  -45,   242,   555,   897,   1274};
        for (int k = 0; k <= 85; ++k) t->bump3[k] = b3[k];
        // One hump is 170 entries long. Entry 86 mirrors 84, 170 is back at entry 0 and 171
        // repeats entry 1, so the table breaks off in the middle of the second hump, at 1274 in
        // entry 255.
        for (int k = 86; k <= 170; ++k) t->bump3[k] = t->bump3[170 - k];
        for (int k = 171; k <= 255; ++k) t->bump3[k] = t->bump3[k - 170];
        for (int w = 0; w < 256; ++w) {
            // The quotient keeps only its low eight bits. Row 128 at distance 40 gives 5120 / 40 =
            // 128, and row 0 at distance 1 gives 2560, which wraps to 0. Distance 0 cannot be
            // divided by, so it is set to 0 apart.
            const int k = 2560 + 20 * w;
            t->depth[w][0] = 0;
            for (int d = 1; d < 256; ++d) t->depth[w][d] = std::uint8_t(Mod(k / d, 256));
        }
        return t;
    }();
    return *tables;
}

int S(int i) { return ModelTables().sine[i]; }

// Positions and speeds count 128ths of a texel. Positions are not wrapped when they change, only
// where a disc is stamped. The defaulted comparison takes in every field.
struct ModelDisc {
    int x = 0, y = 0, vx = 0, vy = 0, radius = 0, wobble = 0, wobbleRate = 0, colourTick = 0;
    bool operator==(const ModelDisc&) const = default;
};

// One change of the depth wave: an amplitude (target 'a' for amp1, 'b' for
// amp2) or an offset ('1', '2'), on odd ticks only or on every tick.
struct WaveChange {
    char target;
    int delta;
    bool oddOnly;
};
struct WaveRule {
    std::vector<WaveChange> changes;
    char finishedAmp = 0;  // 'a' or 'b', 0 for none
    int finishedAt = 0;
    bool plainLowering = false;  // phase 1 lowers without the "unless 0" guard
};

// A phase without an entry, such as 2 to 5, changes no amplitude and no offset. A raise from 0 to
// 128 lasts 128 ticks, or 256 where it acts on odd ticks only.
const std::map<int, WaveRule>& WaveRules() {
    static const std::map<int, WaveRule> rules = {
        {1, {{{'a', -1, false}}, 'a', 0, true}},
        {6, {{{'a', +1, true}, {'1', +1, true}}, 'a', 128}},
        {7, {{{'1', +1, true}}}},
        {8, {{{'a', -1, true}, {'b', +1, true}, {'1', +1, true}, {'2', +1, false}}, 'b', 128}},
        {9, {{{'1', +1, true}, {'2', +1, false}}}},
        {10, {{{'b', -1, true}, {'a', +1, true}, {'1', -1, true}, {'2', +1, false}}, 'a', 128}},
        {11, {{{'1', -1, true}, {'2', +1, false}}}},
        {12, {{{'1', -1, true}, {'2', +1, false}}}},
        {13, {{{'1', -1, true}, {'a', -1, false}, {'b', +1, false}, {'2', -2, false}}, 'b', 128}},
        {14, {{{'b', -1, false}, {'a', +1, false}, {'1', -2, false}, {'2', -2, false}}, 'a', 128}},
        {15, {{{'a', -1, false}, {'b', +1, false}, {'1', -2, false}, {'2', +2, false}}, 'b', 128}},
        {16, {{{'b', -1, false}, {'a', +1, false}, {'1', +2, false}, {'2', +2, false}}, 'a', 128}},
        {17, {{{'a', -1, false}, {'b', +1, false}, {'1', +2, false}, {'2', +1, false}}, 'b', 128}},
        {18, {{{'1', +2, false}, {'2', +1, false}}}},
        {19, {{{'a', -1, true}, {'b', -1, true}, {'1', +2, false}, {'2', +1, false}}}},
    };
    return rules;
}

// Holds the state of the scroll, the wave and the discs, which Step advances in a fixed order.
// Init must come first, after srand, and starts a new run on the same object. Only Init and phase
// 4 draw from rand(), in disc order, so the draws line up with the scene's as long as both make
// the same calls in the same order.
class Model {
public:
    // Scene.
    int phase = 0, countdown = 0, lastPhase = 19;
    // scrollPos counts 64ths of a texture row, so a speed of 64 moves one row per tick. It is
    // wrapped only when a frame is rendered.
    int scrollPos = 0, scrollSpeed = 0, easeTicks = 0;
    // Depth wave.
    int wavePhase = 0, waveTicks = 0, offset1 = 0, offset2 = 0;
    std::int16_t amp1 = 0, amp2 = 0;
    // Twice 256 entries, so that an offset of up to 255 plus an index of up to 255 stays inside.
    int wave1[512] = {}, wave2[512] = {};
    // Disc texture.
    int discPhase = 0, discTicks = 0, turnA = 0, turnB = 0, turnDelay = 0;
    ModelDisc discs[16];
    std::vector<std::uint8_t> texture = std::vector<std::uint8_t>(65536);
    // Screen map, decoded from the coded file bytes.
    std::vector<std::uint8_t> map = std::vector<std::uint8_t>(128000);

    // The coded bytes hold the upper 100 rows, each with 320 pairs of texture column and distance.
    // The first pair of a row is plain, and each later byte is added to the decoded one two places
    // before it, modulo 256: column codes 10, 5, 250 decode to 10, 15, 9. The input needs at least
    // 64000 bytes.
    explicit Model(const std::vector<std::uint8_t>& codedMap) {
        for (int row = 0; row < 100; ++row) {
            for (int k = 0; k < 640; ++k) {
                const int stored = codedMap[row * 640 + k];
                map[row * 640 + k] =
                    std::uint8_t(k < 2 ? stored : Mod(map[row * 640 + k - 2] + stored, 256));
            }
        }
        for (int j = 0; j < 100; ++j) {
            for (int e = 0; e < 320; ++e) {
                // The lower half mirrors the upper: row 199 - j takes the distances of row j
                // unchanged and its columns as 255 - u, so 100 becomes 155.
                map[(199 - j) * 640 + 2 * e] = std::uint8_t(255 - map[j * 640 + 2 * e]);
                map[(199 - j) * 640 + 2 * e + 1] = map[j * 640 + 2 * e + 1];
            }
        }
    }

    // A countdown of 1 makes the first Step end phase 0. What Init leaves alone is part of the
    // rule as well: easeTicks, waveTicks and the turn counters keep their values from the run
    // before, and the comparison covers them.
    void Init() {
        phase = 0;
        countdown = 1;
        scrollPos = 0;
        scrollSpeed = 0;
        // Depth wave reset.
        wavePhase = 0;
        offset1 = offset2 = 0;
        amp1 = 128;
        amp2 = 0;
        for (int i = 0; i < 512; ++i) wave1[i] = S(Mod(i + 128, 256));
        // Disc texture init.
        discPhase = 0;
        discTicks = 0;
        for (int i = 0; i < 16; ++i) {
            ModelDisc& d = discs[i];
            // Columns are 2048 / 128 = 16 texels apart and rows 4096 / 128 = 32, so discs i and i
            // + 8 share a row, 128 columns from each other.
            d.x = Mod(i, 16) * 2048;
            d.y = Mod(i, 8) * 4096;
            d.vx = d.vy = 0;
            d.wobble = d.wobbleRate = 0;
            d.radius = 8;
            d.colourTick = Mod(std::rand(), 416);
        }
        for (int r = 0; r < 256; ++r) PaintStripeRow(r);
    }

    void Step() {
        // All three parts run on every Step, even after one has finished, since each advances its
        // own counters. A finished part sets the countdown to 1, so the phase ends in this same
        // Step, and the parts see the new phase only from the next one.
        if (DiscStep() != 0) countdown = 1;
        if (WaveStep() != 0) countdown = 1;
        if (ScrollStep() != 0) countdown = 1;
        countdown = countdown - 1;
        if (countdown != 0) return;
        const int old = phase;
        phase = old + 1;
        if (old >= 19) {
            // The phase stays one past the last, and the countdown is left at 0. Further Steps
            // take it to -1, -2 and so on, so it does not come back to 0.
            phase = lastPhase + 1;
        } else {
            // 6000 is a limit that is not reached: those phases end when a part reports that it
            // has finished. The other counts are the real lengths, such as 180 for phase 2. A
            // phase missing here would make at() throw.
            static const std::map<int, int> durations = {
                {1, 6000},  {2, 180},   {3, 360},   {4, 600},   {5, 512},   {6, 6000},  {7, 180},
                {8, 6000},  {9, 180},   {10, 6000}, {11, 120},  {12, 6000}, {13, 6000}, {14, 6000},
                {15, 6000}, {16, 6000}, {17, 6000}, {18, 6000}, {19, 6000}};
            countdown = durations.at(phase);
            if (phase == 3) scrollSpeed = 64;
            if (phase == 12) easeTicks = 0;
        }
        WaveSetPhase(phase);
        DiscSetPhase(phase);
    }

    int ScrollStep() {
        int finished = 0;
        if (phase == 2) {
            if (scrollSpeed < 64) scrollSpeed += 1;
        } else if (phase == 12) {
            easeTicks += 1;
            // The rise follows half a wave of the sine. On tick 1 it is (4095 - 4094) / 128, which
            // gives 0; on tick 129, the last, it is (4095 + 4094) / 128 = 63, and the speed is
            // 127.
            scrollSpeed = 64 + FloorDiv(S(64) - S(64 + easeTicks), 128);
            if (easeTicks > 128) finished = 1;
        } else if (phase == 18 || phase == 19) {
            // 6000 divides by 5, so the first tick of each of these phases already slows the
            // scroll. Phase 18 makes 54 cuts in its 269 ticks, and phase 19 makes the remaining 73
            // by tick 361.
            if (Mod(countdown, 5) == 0) {
                scrollSpeed -= 1;
                if (scrollSpeed == 0) finished = 1;
            }
        }
        scrollPos += scrollSpeed;
        return finished;
    }

    // Enters a phase: the tick count restarts, and at most one of the two tables is replaced.
    // Offsets are kept, so the other wave goes on without a jump.
    void WaveSetPhase(int p) {
        waveTicks = 0;
        wavePhase = p;
        for (int i = 0; i < 512; ++i) {
            switch (p) {
                case 6:
                    wave1[i] = S(4 * Mod(i, 64));
                    break;
                case 8:
                    wave2[i] = ModelTables().bump4[Mod(i, 256)];
                    break;
                case 10:
                    wave1[i] = ModelTables().bump3[Mod(i, 256)];
                    break;
                case 13: {
                    // A triangle with a period of 64: t rises to 32 and falls again, so index 40
                    // has t = 24 and the value -3072.
                    const int t = Mod(i, 64) < 32 ? Mod(i, 64) : 64 - Mod(i, 64);
                    wave2[i] = -128 * t;
                    break;
                }
                case 14:
                    wave1[i] = S(2 * Mod(i, 128));
                    break;
                case 15:
                    // Takes only the first 64 entries of a table whose hump is 170 long, so the
                    // shape jumps at each multiple of 64.
                    wave2[i] = ModelTables().bump3[Mod(i, 64)];
                    break;
                case 16:
                    wave1[i] = S(Mod(3 * i, 256));
                    break;
                case 17:
                    wave2[i] = ModelTables().bump4[Mod(i, 256)];
                    break;
                default:
                    break;
            }
        }
        // These are the phases that load this wave's table, so a new shape starts silent.
        if (p == 6 || p == 10 || p == 14 || p == 16) amp1 = 0;
        if (p == 8 || p == 13 || p == 15 || p == 17) amp2 = 0;
    }

    int WaveStep() {
        int finished = 0;
        // Taken before the counter goes up, so the first tick of a phase is number 0 and even.
        const bool odd = Mod(waveTicks, 2) == 1;
        const auto rule = WaveRules().find(wavePhase);
        if (rule != WaveRules().end()) {
            for (const WaveChange& change : rule->second.changes) {
                if (change.oddOnly && !odd) continue;
                if (change.target == '1') offset1 = Mod(offset1 + change.delta, 256);
                if (change.target == '2') offset2 = Mod(offset2 + change.delta, 256);
                if (change.target == 'a' || change.target == 'b') {
                    std::int16_t& amp = change.target == 'a' ? amp1 : amp2;
                    // An amplitude already at 0 is left there and cannot report the end of the
                    // phase. Phase 1 starts from 128 and ends on reaching 0, so it does without
                    // this check.
                    if (change.delta < 0 && amp == 0 && !rule->second.plainLowering) continue;
                    amp = std::int16_t(amp + change.delta);
                    if (rule->second.finishedAmp == change.target && amp == rule->second.finishedAt)
                        finished = 1;
                }
            }
        }
        waveTicks += 1;
        return finished;
    }

    void Profile(std::int32_t* profile) const {
        if (wavePhase == 5) {
            // Phase 5 moves all 256 entries together. With the sine at -4095 the quotient rounds
            // down to -128 and gives 256, which is why the cap is needed; with 4095 it is 127, so
            // the lowest value is 1.
            int v = 128 - FloorDiv(S(waveTicks / 2), 32);
            if (v >= 255) v = 255;
            for (int i = 0; i < 256; ++i) profile[i] = v;
            return;
        }
        for (int i = 0; i < 256; ++i) {
            const int w1 = wave1[offset1 + i];
            const int w2 = wave2[offset2 + i];
            if (amp1 != 0 && amp2 != 0) {
                // The products are added before the single division, so rounding happens once. A
                // wave with amplitude 0 would add nothing here, so the cases below agree with this
                // one.
                profile[i] = FloorDiv(w2 * amp2 + w1 * amp1, 4096) + 128;
            } else if (amp1 != 0) {
                profile[i] = FloorDiv(w1 * amp1, 4096) + 128;
            } else if (amp2 != 0) {
                profile[i] = FloorDiv(w2 * amp2, 4096) + 128;
            } else {
                profile[i] = 128;
            }
        }
    }

    // Only phases 5, 6 and 18 change a disc or a turn counter on entry. Phase 6 stops the wobble
    // but keeps its angle, so the discs hold the sideways shift they have; phases 5 and 18 restart
    // both turns.
    void DiscSetPhase(int p) {
        discPhase = p;
        if (p == 5) {
            turnA = turnB = turnDelay = 0;
            for (ModelDisc& d : discs) d.vy = 160;
        }
        if (p == 6)
            for (ModelDisc& d : discs) d.wobbleRate = 0;
        if (p == 18) turnA = turnB = turnDelay = 0;
    }

    int DiscStep() {
        // Counts from Init, not from the start of the phase, and the row repaint of phase 19
        // depends on it.
        discTicks += 1;
        int result = 0;
        if (discPhase == 3) {
            if (discs[0].vy < 160) {
                const int speed = discs[0].vy + 1;
                for (ModelDisc& d : discs) d.vy = speed;
            }
        } else if (discPhase == 4) {
            for (ModelDisc& d : discs) {
                // A disc that has its rate draws no more numbers, so the draws per tick become
                // fewer as discs start. One draw more or less would shift all that follow.
                if (d.wobbleRate != 0) continue;
                if (Mod(std::rand(), 16) == 0) d.wobbleRate = Mod(std::rand(), 4) + 1;
            }
        } else if (discPhase == 5 || discPhase == 18) {
            result = Turn();
        } else if (discPhase == 19) {
            if (discs[0].vy > 0) {
                const int speed = discs[0].vy - 1;
                for (ModelDisc& d : discs) d.vy = speed;
            }
            // The repaint comes before the stamping below, so in the same tick the discs still lie
            // on top of the fresh stripes.
            if (Mod(discTicks, 2) == 0) {
                const int r = Mod(discTicks / 2, 64);
                PaintStripeRow(r);
                PaintStripeRow(r + 64);
                PaintStripeRow(r + 128);
                PaintStripeRow(r + 192);
            }
        }
        for (ModelDisc& d : discs) {
            d.colourTick = d.colourTick + 1 == 416 ? 0 : d.colourTick + 1;
            d.y += d.vy;
            d.x += d.vx;
            d.wobble += d.wobbleRate;
            // The sine of the wobble shifts the column by -16 to 15 texels, as -4095 / 256 rounds
            // down to -16. Later discs paint over earlier ones, and older stamps stay in the
            // texture as a trail.
            StampDisc(Mod(FloorDiv(d.y, 128), 256),
                      Mod(FloorDiv(S(Mod(d.wobble, 256)), 256) + FloorDiv(d.x, 128), 256), d.radius,
                      std::uint8_t(FloorDiv(d.colourTick, 2) + 26));
        }
        return result;
    }

    // Turns the direction by a quarter circle in 256 ticks, one angle step every 4 ticks. In phase
    // 5 the speed goes from (0, 160) to (159, 0), in phase 18 from sideways back to (0, 159).
    // Discs 0 to 7 start at once, discs 8 to 15 after the delay.
    int Turn() {
        const auto s = [](int theta) { return FloorDiv(S(theta) * 160, 4096); };
        const auto c = [](int theta) { return FloorDiv(S(theta + 64) * 160, 4096); };
        const auto steer = [&](int first, int theta) {
            for (int i = first; i < first + 8; ++i) {
                discs[i].vx = discPhase == 5 ? s(theta) : c(theta);
                discs[i].vy = discPhase == 5 ? c(theta) : s(theta);
            }
        };
        turnA += 1;
        if (turnA <= 256) steer(0, FloorDiv(turnA, 4));
        // 160 a tick passes 2048 on the 13th tick, with 2080. That tick still returns here, so the
        // second group starts on the 14th.
        if (turnDelay < 2048) {
            turnDelay += 160;
            return 0;
        }
        turnB += 1;
        if (turnB <= 256) {
            steer(8, FloorDiv(turnB, 4));
            // Angle 64 reads the sine at 128, which is 0, so phase 18 ends on tick 13 + 256 = 269.
            // Phase 5 reports no end and lasts its 512 ticks.
            if (discPhase == 18 && discs[8].vx == 0) return 1;
        }
        return 0;
    }

    void PaintStripeRow(int r) {
        for (int k = 0; k < 64; ++k)
            for (int j = 0; j < 4; ++j)
                texture[Mod(r, 256) * 256 + 4 * k + j] = std::uint8_t(10 + Mod(r + k, 16));
    }

    // Paints rows in pairs from the edges inwards and the centre row once. Half-width h covers 2h
    // + 1 columns, so with radius 8 the disc is 17 rows high and its top row 5 columns wide. Each
    // texel is wrapped by itself at the edges.
    void StampDisc(int cy, int cx, int r, std::uint8_t colour) {
        const auto span = [&](int row, int h) {
            for (int col = cx - h; col <= cx + h; ++col)
                texture[Mod(row, 256) * 256 + Mod(col, 256)] = colour;
        };
        for (int k = 0; k <= r - 1; ++k) {
            const int h = ModelTables().disc[r][k];
            span(cy - r + k, h);
            span(cy + r - k, h);
        }
        span(cy, ModelTables().disc[r][r]);
    }

    void Render(std::uint8_t* frame) const {
        std::int32_t profile[256];
        Profile(profile);
        const int rowOffset = FloorDiv(scrollPos, 64);
        for (int i = 0; i < 64000; ++i) {
            const int u = map[2 * i], d = map[2 * i + 1];
            const int w = Mod(profile[u], 256);
            // The depth table turns wave height and distance into a row, and the scroll is added
            // to it. With height 128, distance 40 and a scroll of 1275 that is 128 + 19 = 147; the
            // column u is used as it is.
            const int v = Mod(ModelTables().depth[w][d] + Mod(rowOffset, 256), 256);
            frame[i] = texture[v * 256 + u];
        }
    }
};

// The scene palette and the working palette the model derives from the
// palette picture's file bytes and the manager's palette before the first
// Init.
struct ModelPalettes {
    PALETTEENTRY scene[256];
    PALETTEENTRY working[256];
};

// Reads a little-endian number of up to 4 bytes, highest byte first: the bytes 44 and 1 give 1 *
// 256 + 44 = 300. The bytes must lie inside the vector.
std::uint32_t Le(const std::vector<std::uint8_t>& bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[at + i];
    return value;
}

bool Same(const PALETTEENTRY& a, const PALETTEENTRY& b) {
    return a.peRed == b.peRed && a.peGreen == b.peGreen && a.peBlue == b.peBlue;
}

void ModelUnique(PALETTEENTRY* palette, int n) {
    const auto taken = [&](const PALETTEENTRY& colour) {
        for (int i = 0; i < 256; ++i)
            if (i != n && Same(palette[i], colour)) return true;
        return false;
    };
    if (!taken(palette[n])) return;
    const auto add = [](int c, int offset) {
        return BYTE(c + offset > 255 ? 255 - offset : c + offset);
    };
    for (int k = 1;; ++k) {
        // k is read as digits of base 8, the lowest for blue, the next for red and the rest for
        // green, so k = 1 tries blue + 1, k = 8 red + 1 and k = 64 green + 1. Each try starts from
        // the original colour.
        const int d0 = k % 8, d1 = (k / 8) % 8, d2 = k / 64;
        PALETTEENTRY candidate = palette[n];
        candidate.peRed = add(palette[n].peRed, d1);
        candidate.peGreen = add(palette[n].peGreen, d2);
        candidate.peBlue = add(palette[n].peBlue, d0);
        if (!taken(candidate)) {
            palette[n] = candidate;
            return;
        }
    }
}

ModelPalettes ModelPalette(const std::vector<std::uint8_t>& bmp, const PALETTEENTRY* system) {
    // A BMP file keeps the position of its pixels at byte 10, the width at 18 and the height at
    // 22. The colour table follows the 54 bytes of headers, each entry as blue, green, red and a
    // spare byte.
    const int width = int(Le(bmp, 18, 4)), height = int(Le(bmp, 22, 4));
    const std::size_t pixelOffset = Le(bmp, 10, 4);
    std::vector<int> triples(768);
    for (int i = 0; i < 256; ++i) {
        triples[3 * i] = bmp[54 + 4 * i + 2];
        triples[3 * i + 1] = bmp[54 + 4 * i + 1];
        triples[3 * i + 2] = bmp[54 + 4 * i];
    }
    // BMP rows are padded to a multiple of 4 bytes, so a width of 5 takes 8, and the bottom row is
    // stored first. The padding columns stay 0 here and count as a used index below.
    const int stride = (width + 3) / 4 * 4;
    std::vector<int> pixels(std::size_t(stride) * height, 0);
    for (int j = 0; j < height; ++j)
        for (int x = 0; x < width; ++x)
            pixels[j * stride + x] = bmp[pixelOffset + (height - 1 - j) * stride + x];

    const int statics[21] = {0, 0, 0, 128, 0,   0, 0,   128, 0,   128, 128,
                             0, 0, 0, 128, 128, 0, 128, 0,   128, 128};
    // A picture whose first seven colours are these is taken to carry the system's colours
    // already, and is neither shifted nor compacted.
    const auto hasStatics = [&] {
        for (int i = 0; i < 21; ++i)
            if (triples[i] != statics[i]) return false;
        return true;
    };
    // The reader's colour shift.
    if (!hasStatics()) {
        // Colour i moves to i + 10, and 246 to 255 wrap to 0 to 9. The pixels move along, so each
        // still names its own colour.
        std::vector<int> rotated(768);
        for (int i = 0; i < 256; ++i)
            for (int c = 0; c < 3; ++c) rotated[3 * Mod(i + 10, 256) + c] = triples[3 * i + c];
        triples = rotated;
        for (int& p : pixels) p = Mod(p + 10, 256);
    }
    // Compaction.
    if (!pixels.empty() && !hasStatics()) {
        // Packs the colours that pixels use into the slots from 10 upwards, keeping their order,
        // with 0 to 9 last: used indexes 12, 20 and 3 go to slots 10, 11 and 12. Slots left over
        // become black.
        bool used[256] = {};
        for (int p : pixels) used[p] = true;
        std::vector<int> order;
        for (int v = 10; v <= 255; ++v) order.push_back(v);
        for (int v = 0; v <= 9; ++v) order.push_back(v);
        int oldOfNew[256];
        std::fill_n(oldOfNew, 256, -1);
        std::size_t next = 0;
        for (int old : order)
            if (used[old]) oldOfNew[order[next++]] = old;
        std::vector<int> compacted(768, 0);
        for (int index : order)
            if (oldOfNew[index] >= 0)
                for (int c = 0; c < 3; ++c)
                    compacted[3 * index + c] = triples[3 * oldOfNew[index] + c];
        triples = compacted;
    }
    ModelPalettes result;
    // Starting from the system's palette keeps entries 0 to 9 and 246 to 255, and the flags of all
    // entries, as they were.
    std::copy_n(system, 256, result.scene);
    for (int i = 10; i <= 245; ++i) {
        result.scene[i].peRed = BYTE(triples[3 * i]);
        result.scene[i].peGreen = BYTE(triples[3 * i + 1]);
        result.scene[i].peBlue = BYTE(triples[3 * i + 2]);
    }
    std::copy_n(result.scene, 256, result.working);
    // Goes downwards, and each change is seen by the entries that follow, so another direction
    // could give other colours.
    for (int n = 245; n >= 10; --n) ModelUnique(result.working, n);
    return result;
}

// ---------------------------------------------------------------------------
// What is compared.

struct TickState {
    int phase, countdown, scrollPos, scrollSpeed, easeTicks;
    int wavePhase, waveTicks, offset1, offset2, amp1, amp2;
    int discPhase, discTicks, turnA, turnB, turnDelay;
    std::array<ModelDisc, 16> discs;
    std::array<std::int32_t, 256> profile;
    // Stands for the 65536 texels, which would be too much to keep for each of nearly 9000 states.
    std::uint64_t textureHash;
    bool operator==(const TickState&) const = default;
};

// FNV-1a over 64-bit words; count is a multiple of 8.
std::uint64_t Hash(const std::uint8_t* bytes, std::size_t count) {
    std::uint64_t h = 1469598103934665603ull;
    for (std::size_t i = 0; i < count; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + i, 8);
        h = (h ^ word) * 1099511628211ull;
    }
    return h;
}

// Compute runs afresh here, so the profile is compared at every tick, whether a frame is drawn or
// not.
TickState StateOf(DemoScene& scene) {
    TickState s{};
    s.phase = scene.m_phase;
    s.countdown = scene.m_countdown;
    s.scrollPos = scene.m_scrollPos;
    s.scrollSpeed = scene.m_scrollSpeed;
    s.easeTicks = scene.m_easeTicks;
    const DepthWave& w = scene.m_wave;
    s.wavePhase = w.m_phase;
    s.waveTicks = w.m_ticks;
    s.offset1 = w.m_offset1;
    s.offset2 = w.m_offset2;
    s.amp1 = w.m_amp1;
    s.amp2 = w.m_amp2;
    const DiscTexture& d = scene.m_discs;
    s.discPhase = d.m_phase;
    s.discTicks = d.m_ticks;
    s.turnA = d.m_turnTicksA;
    s.turnB = d.m_turnTicksB;
    s.turnDelay = d.m_turnDelay;
    for (int i = 0; i < 16; ++i) {
        const Disc& disc = d.m_discArray[i];
        s.discs[i] = {disc.m_x,      disc.m_y,      disc.m_vx,         disc.m_vy,
                      disc.m_radius, disc.m_wobble, disc.m_wobbleRate, disc.m_colourTick};
    }
    w.Compute(s.profile.data());
    s.textureHash = Hash(d.Texture(), 65536);
    return s;
}

TickState StateOf(const Model& m) {
    // Filled by position, so the order has to match the members of TickState, and a new member
    // needs its value in the same place.
    TickState s{m.phase,
                m.countdown,
                m.scrollPos,
                m.scrollSpeed,
                m.easeTicks,
                m.wavePhase,
                m.waveTicks,
                m.offset1,
                m.offset2,
                m.amp1,
                m.amp2,
                m.discPhase,
                m.discTicks,
                m.turnA,
                m.turnB,
                m.turnDelay,
                {},
                {},
                0};
    for (int i = 0; i < 16; ++i) s.discs[i] = m.discs[i];
    m.Profile(s.profile.data());
    s.textureHash = Hash(m.texture.data(), 65536);
    return s;
}

std::string Describe(const TickState& s) {
    std::ostringstream out;
    out << "phase " << s.phase << " countdown " << s.countdown << " scroll " << s.scrollPos << "/"
        << s.scrollSpeed << " ease " << s.easeTicks << " wave " << s.wavePhase << " t"
        << s.waveTicks << " off " << s.offset1 << "," << s.offset2 << " amp " << s.amp1 << ","
        << s.amp2 << " discs " << s.discPhase << " t" << s.discTicks << " turn " << s.turnA << ","
        << s.turnB << "," << s.turnDelay << " disc0 (" << s.discs[0].x << "," << s.discs[0].y
        << " v " << s.discs[0].vx << "," << s.discs[0].vy << " wob " << s.discs[0].wobble << "+"
        << s.discs[0].wobbleRate << " col " << s.discs[0].colourTick << ")";
    for (int i = 0; i < 256; ++i)
        if (i % 64 == 0) out << " p[" << i << "]=" << s.profile[i];
    out << " texture " << std::hex << s.textureHash;
    return out.str();
}

// GoogleTest finds this function by its name and argument type when it prints a TickState in a
// failed comparison.
void PrintTo(const TickState& s, std::ostream* out) { *out << Describe(s); }

// The scene's record of one pass.
struct Recording {
    std::vector<TickState> states;                      // after Init and after every Step
    std::map<int, std::vector<std::uint8_t>> frames;    // by tick, at the sampled ticks
    std::map<int, std::vector<std::uint8_t>> textures;  // by tick, at the sampled ticks
};

// Two full programmes (the second as LOOP restarts it) and some Steps after
// the end, which a frame that runs several ticks can make.
constexpr int kStepsAfterEnd = 10;
constexpr int kStepsPerRun = 4428 + kStepsAfterEnd;

// Every 37th step, the step that changes the phase and the one after it.
bool Sampled(int step, int lastChange) { return step % 37 == 0 || step - lastChange <= 1; }

// No texel has this colour, 238: stripes use 10 to 25 and discs 26 to 233. A pixel that Draw
// leaves out therefore differs from the model.
constexpr std::uint8_t kCanary = 0xEE;

int FirstDifference(const std::uint8_t* a, const std::uint8_t* b, int count) {
    // Equal blocks return here, so the loop below is sure to meet a difference before count.
    if (std::memcmp(a, b, std::size_t(count)) == 0) return -1;
    int i = 0;
    while (a[i] == b[i]) ++i;
    return i;
}
constexpr int kGuardBytes = 64;

struct Inputs {
    std::vector<std::uint8_t> palettePicture;
    std::vector<std::uint8_t> codedMap;
    unsigned seed;
};

std::vector<std::uint8_t> PackEntry(PackArchive& pack, const std::string& name) {
    const int entry = pack.OpenEntry(name.c_str());
    EXPECT_GE(entry, 0) << name;
    if (entry < 0) return {};
    CFileStatus status;
    EXPECT_TRUE(pack.GetEntryStatus(entry, status));
    std::vector<std::uint8_t> bytes(std::size_t(status.m_size));
    EXPECT_EQ(pack.ReadEntry(entry, bytes.data(), UINT(bytes.size())), UINT(bytes.size()));
    pack.CloseEntry(entry);
    return bytes;
}

Inputs BuiltFiles() {
    PackArchive pack;
    const std::string path = std::string(std::getenv("QUIL_BINARY_DIR")) + "/quil.dat";
    EXPECT_TRUE(pack.Open(path.c_str(), CFile::modeRead)) << path;
    Inputs inputs{PackEntry(pack, "DAT\\NELPAL.BMP"), PackEntry(pack, "DAT\\NELSCRN.MAP"),
                  20240611u};
    pack.Close();
    return inputs;
}

// The test palette picture and a map of scrambled codes, so that codes of
// every kind occur, distance 0 and the smallest distances included.
Inputs FixtureFiles() {
    std::vector<std::uint8_t> coded(64000);
    std::uint32_t x = 12345;
    for (std::uint8_t& byte : coded) {
        // A generator of its own leaves the rand() sequence to the two passes. The unsigned
        // product wraps at 2^32, and the byte comes from bits 16 to 23, as the low bits of such a
        // sequence repeat quickly.
        x = x * 1103515245u + 12345u;
        byte = std::uint8_t(x >> 16);
    }
    return {scene_files::PalettePicture(), coded, 7u};
}

class ProgrammeReference : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        SetMessageBoxAnswerer([this](const std::string& text, UINT) {
            m_messages.push_back(text);
            return IDOK;
        });
        theScreenManager.PrepareTables(1);
        m_inputs = std::string(GetParam()) == "built" ? BuiltFiles() : FixtureFiles();
        // The model reads 64000 coded bytes, so a shorter map has to stop the test here.
        ASSERT_GE(m_inputs.codedMap.size(), 64000u);
        m_folder.Write("NELPAL.BMP", m_inputs.palettePicture);
        m_folder.Write("NELSCRN.MAP", m_inputs.codedMap);
    }
    void TearDown() override {
        // The pixels belonged to a vector inside RecordScene, and the answerer holds a pointer to
        // this fixture; neither may be used after the test.
        theScreenManager.m_frameBuffer.pixels = nullptr;
        SetMessageBoxAnswerer(nullptr);
    }

    // Runs the scene, recording its state after every Step and its frame and
    // texture at the sampled ticks.
    void RecordScene(Recording& out, long& allocationsWhileRunning) {
        // Seeded once for both runs, so the second goes on with the sequence where the first
        // stopped. The model's pass does the same.
        std::srand(m_inputs.seed);
        auto scene = std::make_unique<DemoScene>();
        std::vector<std::uint8_t> frame(64000 + kGuardBytes);
        theScreenManager.m_frameBuffer.pixels = frame.data();
        out.states.reserve(2 * (kStepsPerRun + 1));
        allocationsWhileRunning = 0;
        int tick = 0;
        for (int run = 0; run < 2; ++run) {
            ASSERT_EQ(scene->Init(), 0);
            scene->Resize(320, 200);
            // Only the first Init starts from the untouched system palette, which is what the
            // model's palettes are derived from.
            if (run == 0) std::copy_n(theScreenManager.m_palette, 256, m_workingAfterInit);
            if (run == 0) std::copy_n(scene->GetPalette(), 256, m_sceneAfterInit);
            int phaseBefore = -1;
            int lastChange = 0;
            for (int step = 0; step <= kStepsPerRun; ++step, ++tick) {
                // The argument stands for the catch-up flag of later ticks in a frame.
                const long before = allocationCount;
                if (step > 0) scene->Step(step % 3 == 0 ? 1 : 0);
                if (scene->m_phase != phaseBefore) lastChange = step;
                const bool sampled = Sampled(step, lastChange);
                if (sampled) {
                    std::fill(frame.begin(), frame.end(), kCanary);
                    scene->Draw();
                }
                // Closed before the state and the frame are stored, because storing them
                // allocates.
                allocationsWhileRunning += allocationCount - before;
                out.states.push_back(StateOf(*scene));
                if (sampled) {
                    out.frames[tick] = frame;
                    out.textures[tick].assign(scene->m_discs.Texture(),
                                              scene->m_discs.Texture() + 65536);
                }
                phaseBefore = scene->m_phase;
            }
        }
    }

    Inputs m_inputs;
    DataFolder m_folder;
    std::vector<std::string> m_messages;
    PALETTEENTRY m_workingAfterInit[256];
    PALETTEENTRY m_sceneAfterInit[256];
};

TEST_P(ProgrammeReference, SceneFollowsThePlainModelAtEveryTick) {
    PALETTEENTRY system[256];
    // Has to be copied before RecordScene, since Init puts the scene's colours into this palette.
    std::copy_n(theScreenManager.m_palette, 256, system);

    Recording recorded;
    long allocations = 0;
    RecordScene(recorded, allocations);
    // A failed ASSERT inside RecordScene leaves only that function, so the test has to stop
    // itself.
    if (HasFatalFailure()) return;
    EXPECT_TRUE(m_messages.empty()) << m_messages.front();
    EXPECT_EQ(allocations, 0) << "Step or Draw allocated";

    // The palettes.
    const ModelPalettes palettes = ModelPalette(m_inputs.palettePicture, system);
    for (int i = 0; i < 256; ++i) {
        const PALETTEENTRY& got = m_sceneAfterInit[i];
        const PALETTEENTRY& want = palettes.scene[i];
        EXPECT_TRUE(Same(got, want) && got.peFlags == want.peFlags)
            << "scene palette entry " << i << ": " << int(got.peRed) << "," << int(got.peGreen)
            << "," << int(got.peBlue) << " flags " << int(got.peFlags) << ", model "
            << int(want.peRed) << "," << int(want.peGreen) << "," << int(want.peBlue) << " flags "
            << int(want.peFlags);
        const PALETTEENTRY& sent = m_workingAfterInit[i];
        const PALETTEENTRY& unique = palettes.working[i];
        EXPECT_TRUE(Same(sent, unique) && sent.peFlags == unique.peFlags)
            << "working palette entry " << i << ": " << int(sent.peRed) << "," << int(sent.peGreen)
            << "," << int(sent.peBlue) << ", model " << int(unique.peRed) << ","
            << int(unique.peGreen) << "," << int(unique.peBlue);
    }

    // The model's pass, from the same seed.
    std::srand(m_inputs.seed);
    Model model(m_inputs.codedMap);
    std::vector<std::uint8_t> frame(64000);
    std::size_t tick = 0;
    std::set<int> phasesDrawn;  // phases in which a frame was compared
    for (int run = 0; run < 2; ++run) {
        model.Init();
        for (int step = 0; step <= kStepsPerRun; ++step, ++tick) {
            if (step > 0) model.Step();
            ASSERT_LT(tick, recorded.states.size());
            const TickState want = StateOf(model);
            ASSERT_EQ(recorded.states[tick], want) << "run " << run << " step " << step;
            const auto found = recorded.frames.find(int(tick));
            if (found == recorded.frames.end()) continue;
            model.Render(frame.data());
            const std::vector<std::uint8_t>& drawn = found->second;
            const int pixel = FirstDifference(drawn.data(), frame.data(), 64000);
            ASSERT_EQ(pixel, -1) << "run " << run << " step " << step << " pixel (row "
                                 << pixel / 320 << ", column " << pixel % 320 << "): scene "
                                 << int(drawn[pixel]) << ", model " << int(frame[pixel]);
            for (int i = 64000; i < 64000 + kGuardBytes; ++i)
                ASSERT_EQ(drawn[i], kCanary) << "drawn past the frame, step " << step;
            const std::vector<std::uint8_t>& texture = recorded.textures.at(int(tick));
            const int texel = FirstDifference(texture.data(), model.texture.data(), 65536);
            ASSERT_EQ(texel, -1) << "run " << run << " step " << step << " texel (row "
                                 << texel / 256 << ", column " << texel % 256 << "): scene "
                                 << int(texture[texel]) << ", model " << int(model.texture[texel]);
            phasesDrawn.insert(model.phase);
        }
        // The programme ends on its 4428th Step and stays ended.
        EXPECT_EQ(recorded.states[tick - 1 - kStepsAfterEnd].phase, 20);
        // tick is one past the state after step 4438, so taking off 2 + 10 gives step 4427, the
        // last one still in phase 19.
        EXPECT_EQ(recorded.states[tick - 2 - kStepsAfterEnd].phase, 19);
    }
    EXPECT_EQ(tick, recorded.states.size());
    EXPECT_EQ(phasesDrawn.size(), 21u);
}

// The strings choose the input files in SetUp and also become part of the test names, so they may
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(DataFiles, ProgrammeReference, ::testing::Values("built", "fixture"),
                         [](const auto& test) { return std::string(test.param); });

// A colliding entry whose next candidate would pass 255 in a component takes
// 255 minus the offset there.
TEST(MakeEntryUnique, ACandidatePastTheTopTakes255MinusTheOffset) {
    struct Case {
        std::array<int, 3> colour;
        std::vector<std::array<int, 3>> alsoTaken;
        std::array<int, 3> expected;
    };
    const Case cases[] = {
        // blue + 1 is taken, blue + 2 passes 255: 255 - 2.
        {{0, 0, 254}, {{0, 0, 255}}, {0, 0, 253}},
        // blue + 1 to + 5 are taken; + 6 passes 255: 255 - 6.
        {{3, 4, 250},
         {{3, 4, 251}, {3, 4, 252}, {3, 4, 253}, {3, 4, 254}, {3, 4, 255}},
         {3, 4, 249}},
    };
    for (const Case& c : cases) {
        PALETTEENTRY palette[256];
        // Distinct filler colours far from the ones under test.
        for (int i = 0; i < 256; ++i) palette[i] = {BYTE(i), 100, 100, 0};
        const PALETTEENTRY colour{BYTE(c.colour[0]), BYTE(c.colour[1]), BYTE(c.colour[2]), 0};
        palette[50] = colour;
        // Entries 50 and 60 share the colour, and only 60 is passed on to be moved, so 50 remains
        // as the entry it collides with.
        palette[60] = colour;
        int next = 70;
        for (const auto& taken : c.alsoTaken)
            palette[next++] = {BYTE(taken[0]), BYTE(taken[1]), BYTE(taken[2]), 0};
        ScreenManager::MakeEntryUnique(palette, 60);
        EXPECT_EQ((std::array<int, 3>{palette[60].peRed, palette[60].peGreen, palette[60].peBlue}),
                  c.expected)
            << c.colour[0] << "," << c.colour[1] << "," << c.colour[2];
    }
}

}  // namespace
