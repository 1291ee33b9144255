/*
 * Checks the depth wave by itself, along with the bump tables it loads. A test calls Reset, picks
 * a phase with SetPhase, advances with Step, which returns 1 on the tick that completes an
 * amplitude change, and reads a 256-entry profile from Compute. Two waves, each with a table, an
 * offset and an amplitude, are added into that profile around the flat value 128. Some tests set
 * amplitudes directly to reach a state without running the earlier phases.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "gfx/sine_table.h"
#include "scenes/depth_wave.h"

namespace {

struct Profile {
    std::int32_t values[256];
};

Profile ComputeProfile(const DepthWave& wave) {
    Profile profile{};
    wave.Compute(profile.values);
    return profile;
}

}  // namespace

TEST(BumpTables, FollowTheirHumps) {
    struct Case {
        const std::array<std::int16_t, 256>* table;
        int k;
        int value;
    };
    // BumpTable4 repeats a symmetric hump of 64 entries, so entry 63 equals entry 1 and 224 equals
    // 32. BumpTable3 has a period of 170: entry 86 mirrors 84, 169 mirrors 1, and 171 starts the
    // next hump.
    const Case cases[] = {
        {&BumpTable4, 0, 1408},    {&BumpTable4, 32, -1404}, {&BumpTable4, 33, -1402},
        {&BumpTable4, 63, 1180},   {&BumpTable4, 64, 1408},  {&BumpTable4, 255, 1180},
        {&BumpTable4, 224, -1404}, {&BumpTable3, 0, 1408},   {&BumpTable3, 43, -3392},
        {&BumpTable3, 85, 1274},   {&BumpTable3, 86, 897},   {&BumpTable3, 169, 1019},
        {&BumpTable3, 170, 1408},  {&BumpTable3, 171, 1019}, {&BumpTable3, 255, 1274}};
    for (const Case& c : cases)
        EXPECT_EQ((*c.table)[c.k], c.value)
            << (c.table == &BumpTable4 ? "BumpTable4[" : "BumpTable3[") << c.k << "]";
}

TEST(DepthWave, ResetGivesOneNegatedSinePeriod) {
    DepthWave wave;
    wave.Reset();
    const Profile profile = ComputeProfile(wave);
    struct Case {
        int i, value;
    };
    // The shift rounds down. At 64 the sine is -4095, which gives -128 and the value 0; at 1 it is
    // -100, which gives -4 and 124. The peak of 4095 gives only 127, so 192 holds 255.
    const Case cases[] = {{0, 128}, {64, 0}, {128, 128}, {192, 255}, {1, 124}};
    for (const Case& c : cases) EXPECT_EQ(profile.values[c.i], c.value) << "i=" << c.i;
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(profile.values[i], 128 + ((SineTable[(i + 128) % 256] * 128) >> 12)) << i;
}

TEST(DepthWave, PhaseOneFadesToFlatOnItsLastStep) {
    DepthWave wave;
    wave.Reset();
    wave.SetPhase(1);
    for (int step = 1; step < 128; ++step) ASSERT_EQ(wave.Step(), 0) << "step " << step;
    EXPECT_EQ(wave.Step(), 1);
    EXPECT_EQ(wave.m_amp1, 0);
    // Flat until phase 5, whatever the phases in between do.
    for (int phase = 2; phase <= 4; ++phase) {
        // Phases 2 to 4 load no wave and change no amplitude, so both amplitudes stay at 0.
        wave.SetPhase(phase);
        for (int step = 0; step < 50; ++step) EXPECT_EQ(wave.Step(), 0);
        const Profile profile = ComputeProfile(wave);
        for (int i = 0; i < 256; ++i) ASSERT_EQ(profile.values[i], 128) << "phase " << phase;
    }
}

TEST(DepthWave, PhaseFiveBreathesTheWholeProfile) {
    DepthWave wave;
    wave.Reset();
    wave.SetPhase(5);
    struct Case {
        int ticks, value;
    };
    // The value is 128 minus the sine at ticks / 2 divided by 32, rounded down and capped at 255.
    // At 128 ticks 4095 / 32 gives 127 and leaves 1; at 384 the result would be 256, so the cap
    // applies. The cases must stay in ascending order, since ticks only counts up.
    const Case cases[] = {{0, 128},   {1, 128},   {128, 1},  {256, 128},
                          {384, 255}, {390, 255}, {511, 132}};
    int ticks = 0;
    for (const Case& c : cases) {
        for (; ticks < c.ticks; ++ticks) ASSERT_EQ(wave.Step(), 0);
        const Profile profile = ComputeProfile(wave);
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ(profile.values[i], c.value) << "ticks=" << c.ticks << " i=" << i;
    }
}

TEST(DepthWave, PhaseEightRampsOnOddTicksOnly) {
    DepthWave wave;
    wave.Reset();
    wave.SetPhase(6);
    while (wave.Step() == 0) {
    }
    ASSERT_EQ(wave.m_amp1, 128);
    wave.SetPhase(8);
    const int offset1 = wave.m_offset1;

    // The tick counter starts at 0, which is even, so the first Step moves only the second offset.
    EXPECT_EQ(wave.Step(), 0);
    EXPECT_EQ(wave.m_amp2, 0);
    EXPECT_EQ(wave.m_amp1, 128);
    EXPECT_EQ(wave.m_offset1, offset1);
    EXPECT_EQ(wave.m_offset2, 1);

    EXPECT_EQ(wave.Step(), 0);
    EXPECT_EQ(wave.m_amp2, 1);
    EXPECT_EQ(wave.m_amp1, 127);
    EXPECT_EQ(wave.m_offset1, (offset1 + 1) & 255);
    EXPECT_EQ(wave.m_offset2, 2);

    int steps = 2;
    while (wave.Step() == 0) ++steps;
    // The loop does not count the Step that returned 1. One raise on each odd tick needs 2 * 128 =
    // 256 ticks.
    EXPECT_EQ(steps + 1, 256);
    EXPECT_EQ(wave.m_amp2, 128);
    EXPECT_EQ(wave.m_amp1, 0);
}

TEST(DepthWave, LoweringStopsAtZero) {
    // Phase 13 lowers wave 1 every tick; from 0 it stays 0.
    DepthWave wave;
    wave.Reset();
    wave.m_amp1 = 0;
    wave.SetPhase(13);
    for (int step = 0; step < 5; ++step) wave.Step();
    EXPECT_EQ(wave.m_amp1, 0);
    EXPECT_EQ(wave.m_amp2, 5);

    // Phase 19 lowers both on odd ticks; neither goes below 0.
    wave.m_amp1 = 0;
    wave.m_amp2 = 1;
    wave.SetPhase(19);
    // The first odd tick takes the second amplitude from 1 to 0, and the two later ones leave it
    // there.
    for (int step = 0; step < 6; ++step) EXPECT_EQ(wave.Step(), 0);
    EXPECT_EQ(wave.m_amp1, 0);
    EXPECT_EQ(wave.m_amp2, 0);
    const Profile profile = ComputeProfile(wave);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(profile.values[i], 128) << i;
}

TEST(DepthWave, OffsetsWrapWithinTheTable) {
    DepthWave wave;
    wave.Reset();
    wave.SetPhase(14);  // both offsets turn back by 2 a tick
    wave.Step();
    EXPECT_EQ(wave.m_offset1, 254);
    EXPECT_EQ(wave.m_offset2, 254);
    // Reads at offset + 255 stay inside the 512 entries of each table.
    wave.m_amp1 = 128;
    const Profile profile = ComputeProfile(wave);
    for (int i = 0; i < 256; ++i) {
        // The loaded table repeats every 128 entries: i = 0 reads index 254, which is entry 126
        // and sine 252.
        const int entry = (254 + i) % 128;
        ASSERT_EQ(profile.values[i], ((SineTable[2 * entry] * 128) >> 12) + 128) << "i=" << i;
    }
}

TEST(DepthWave, PhaseTablesAreLoadedWithTheirAmplitudeSilenced) {
    struct Case {
        int phase;
        int wave;
        int i;
        int value;
    };
    // Wave 2 of phase 13 is a triangle, so index 40 lies 64 - 40 = 24 steps from its zero. Phase
    // 15 repeats only the first 64 entries of BumpTable3, so 70 reads 6. Phase 16 steps through
    // the sine by 3, and 300 % 256 = 44.
    const Case cases[] = {{6, 1, 17, SineTable[4 * 17]},
                          {6, 1, 300, SineTable[4 * (300 % 64)]},
                          {8, 2, 300, BumpTable4[300 % 256]},
                          {10, 1, 511, BumpTable3[255]},
                          {13, 2, 0, 0},
                          {13, 2, 32, -4096},
                          {13, 2, 40, -128 * 24},
                          {14, 1, 200, SineTable[2 * 72]},
                          {15, 2, 70, BumpTable3[6]},
                          {16, 1, 100, SineTable[44]},
                          {17, 2, 256, BumpTable4[0]}};
    for (const Case& c : cases) {
        DepthWave wave;
        wave.Reset();
        wave.m_amp1 = 100;
        wave.m_amp2 = 100;
        wave.SetPhase(c.phase);
        const std::int16_t* table = c.wave == 1 ? wave.m_wave1 : wave.m_wave2;
        EXPECT_EQ(table[c.i], c.value) << "phase " << c.phase << " i=" << c.i;
        // Only the wave whose table is replaced is silenced, so the new shape can fade in from
        // nothing while the other wave carries on.
        EXPECT_EQ(c.wave == 1 ? wave.m_amp1 : wave.m_amp2, 0) << "phase " << c.phase;
        EXPECT_EQ(c.wave == 1 ? wave.m_amp2 : wave.m_amp1, 100) << "phase " << c.phase;
        EXPECT_EQ(wave.m_ticks, 0);
    }
}
