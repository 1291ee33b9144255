/*
 * Checks the disc texture by itself: its striped ground, the palette taken from the picture, the
 * stamping of discs and the motion that Step gives them. The fixture has already called Init, so a
 * test goes on with SetPhase, which chooses the rules, and then calls Step once per tick. Discs,
 * texture and tick counter carry over from phase to phase. Init and phase 4 draw from rand(), so
 * the seed and the order of these calls decide the result.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "display/screen_manager.h"
#include "scenes/disc_texture.h"
#include "tests/scenes/scene_files.h"

namespace {

using scene_files::DataFolder;

class DiscTextureTest : public ::testing::Test {
protected:
    void SetUp() override {
        theScreenManager.PrepareTables(1);
        m_folder.Write("NELPAL.BMP", scene_files::PalettePicture());
        std::srand(1996);
        ASSERT_EQ(m_discs.Init(), 0);
    }

    // Masking with 255 wraps negative and large coordinates alike: row -1 reads row 255, and
    // column 258 reads column 2.
    std::uint8_t Texel(int row, int column) const {
        return m_discs.Texture()[(row & 255) * 256 + (column & 255)];
    }

    DataFolder m_folder;
    DiscTexture m_discs;
};

}  // namespace

TEST_F(DiscTextureTest, InitPaintsDiagonalStripes) {
    for (int r = 0; r < 256; ++r)
        for (int c = 0; c < 256; ++c)
            ASSERT_EQ(Texel(r, c), 10 + (r + c / 4) % 16) << "row " << r << " column " << c;
}

TEST_F(DiscTextureTest, InitBuildsThePaletteFromThePicture) {
    const PALETTEENTRY* palette = m_discs.Palette();
    for (int k = 0; k < 224; ++k) {
        ASSERT_EQ(palette[10 + k].peRed, scene_files::PictureRed(k)) << k;
        ASSERT_EQ(palette[10 + k].peGreen, scene_files::kPictureGreen) << k;
        ASSERT_EQ(palette[10 + k].peBlue, scene_files::kPictureBlue) << k;
    }
    // The reserved entries are the system's.
    for (int i : {0, 9, 246, 255}) {
        EXPECT_EQ(palette[i].peRed, theScreenManager.m_palette[i].peRed) << i;
        EXPECT_EQ(palette[i].peBlue, theScreenManager.m_palette[i].peBlue) << i;
    }
}

TEST_F(DiscTextureTest, StampsWrapAroundTheTextureEdges) {
    struct Case {
        int row, column;
        std::set<int> rows, centreColumns;
    };
    // The values are wrapped one by one, so span(242, 258) holds 242 to 255 and 0 to 2.
    auto span = [](int first, int last) {
        std::set<int> values;
        for (int v = first; v <= last; ++v) values.insert(v & 255);
        return values;
    };
    // A radius of 8 covers 17 rows, and the centre row is 17 columns wide. The last case wraps to
    // row 2 and column 1, hence rows -6 to 10 and columns -7 to 9.
    const Case cases[] = {
        {100, 250, span(92, 108), span(242, 258)},
        {3, 100, span(-5, 11), span(92, 108)},
        {-1, -1, span(-9, 7), span(-9, 7)},
        {258, 513, span(-6, 10), span(-7, 9)},
    };
    for (const Case& c : cases) {
        // Repainting the stripes, which use colours 10 to 25, removes the disc of the case before,
        // so 200 marks the new disc alone.
        for (int r = 0; r < 256; ++r) m_discs.PaintStripeRow(r);
        m_discs.StampDisc(c.row, c.column, 8, 200);
        std::set<int> rows, centreColumns;
        for (int r = 0; r < 256; ++r)
            for (int col = 0; col < 256; ++col)
                if (Texel(r, col) == 200) rows.insert(r);
        for (int col = 0; col < 256; ++col)
            if (Texel(c.row, col) == 200) centreColumns.insert(col);
        EXPECT_EQ(rows, c.rows) << "row " << c.row << " column " << c.column;
        EXPECT_EQ(centreColumns, c.centreColumns) << "row " << c.row << " column " << c.column;
    }
}

TEST_F(DiscTextureTest, PhaseFourDrawsInDiscOrderAndKeepsRatesOnceStarted) {
    // The draws the rule must make: after the discs' 16 colour ticks, per
    // tick and per still disc in index order, one draw and a second one
    // only when the first is a multiple of 16.
    int rates[16] = {};
    // This pass works out the expected rates ahead of the real one, from the same seed. The
    // sixteen draws thrown away stand for those that Init makes for the colour ticks.
    std::srand(77);
    for (int i = 0; i < 16; ++i) std::rand();
    for (int tick = 0; tick < 600; ++tick) {
        for (int& rate : rates)
            if (rate == 0 && std::rand() % 16 == 0) rate = std::rand() % 4 + 1;
    }
    std::srand(77);
    ASSERT_EQ(m_discs.Init(), 0);
    m_discs.SetPhase(4);
    int seen[16] = {};
    for (int tick = 0; tick < 600; ++tick) {
        ASSERT_EQ(m_discs.Step(), 0);
        for (int i = 0; i < 16; ++i) {
            const int rate = m_discs.m_discArray[i].m_wobbleRate;
            if (seen[i] != 0) {
                ASSERT_EQ(rate, seen[i]) << "disc " << i << " tick " << tick;
            }
            seen[i] = rate;
        }
    }
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(m_discs.m_discArray[i].m_wobbleRate, rates[i]) << "disc " << i;
        EXPECT_GE(rates[i], 1) << "disc " << i;
        EXPECT_LE(rates[i], 4) << "disc " << i;
    }
    m_discs.SetPhase(6);
    for (const Disc& disc : m_discs.m_discArray) EXPECT_EQ(disc.m_wobbleRate, 0);
}

TEST_F(DiscTextureTest, TurnsTakeGroupBThirteenTicksLater) {
    m_discs.SetPhase(3);
    for (int tick = 0; tick < 360; ++tick) m_discs.Step();
    for (const Disc& disc : m_discs.m_discArray) ASSERT_EQ(disc.m_vy, 160);

    m_discs.SetPhase(5);
    for (int tick = 1; tick <= 512; ++tick) {
        ASSERT_EQ(m_discs.Step(), 0) << "phase 5 tick " << tick;
        // The delay grows by 160 a tick and passes 2048 on tick 13, with 2080, so group B first
        // turns on tick 14. Group A is then at angle 13 / 4 = 3, where 4084 * 160 / 4096 rounds
        // down to 159.
        if (tick == 13) {
            EXPECT_EQ(m_discs.m_discArray[0].m_vy, 159);
            EXPECT_EQ(m_discs.m_discArray[8].m_vy, 160);
        }
    }
    for (const Disc& disc : m_discs.m_discArray) {
        // The largest sine is 4095, and 4095 * 160 / 4096 rounds down to 159, one less than the
        // straight speed.
        EXPECT_EQ(disc.m_vx, 159);
        EXPECT_EQ(disc.m_vy, 0);
    }

    m_discs.SetPhase(18);
    // Group B needs 256 ticks after its 13 of waiting, so the sideways speed reaches 0 on tick
    // 269.
    for (int tick = 1; tick < 269; ++tick) ASSERT_EQ(m_discs.Step(), 0) << "phase 18 tick " << tick;
    EXPECT_EQ(m_discs.Step(), 1);
    for (const Disc& disc : m_discs.m_discArray) {
        EXPECT_EQ(disc.m_vx, 0);
        EXPECT_EQ(disc.m_vy, 159);
    }
}

TEST_F(DiscTextureTest, PhaseNineteenStopsTheDiscsAndRepaintsEveryRow) {
    for (Disc& disc : m_discs.m_discArray) disc.m_vy = 3;
    // 0 is neither a stripe colour nor a disc colour, so it marks what has not been painted.
    std::fill_n(m_discs.m_texture.get(), 65536, 0);
    m_discs.SetPhase(19);
    auto unpainted = [this] {
        int count = 0;
        for (int i = 0; i < 65536; ++i) count += m_discs.Texture()[i] == 0;
        return count;
    };
    // Every second tick repaints four rows 64 apart, so the 256 rows take 128 ticks; rows 0, 64,
    // 128 and 192 come last.
    for (int tick = 1; tick < 128; ++tick) ASSERT_EQ(m_discs.Step(), 0);
    EXPECT_GT(unpainted(), 0);
    m_discs.Step();
    EXPECT_EQ(unpainted(), 0);
    for (const Disc& disc : m_discs.m_discArray) EXPECT_EQ(disc.m_vy, 0);
}

TEST(DiscTexture, MissingOrWrongPicturesFailBeforeTheTextureExists) {
    theScreenManager.PrepareTables(1);
    std::vector<std::uint8_t> fourBit = scene_files::PalettePicture();
    fourBit[28] = 4;
    const std::vector<std::uint8_t>* files[] = {nullptr, &fourBit};
    for (const auto* file : files) {
        DataFolder folder;
        if (file) folder.Write("NELPAL.BMP", *file);
        DiscTexture discs;
        EXPECT_EQ(discs.Init(), -1) << (file ? "4-bit picture" : "no picture");
        EXPECT_EQ(discs.Texture(), nullptr);
        // A later Init finds the picture once it is there.
        folder.Write("NELPAL.BMP", scene_files::PalettePicture());
        EXPECT_EQ(discs.Init(), 0);
        EXPECT_NE(discs.Texture(), nullptr);
    }
}
