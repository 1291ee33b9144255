/*
 * Runs DemoScene from Init to the end of its twenty phases and checks loading, sizing, palette and
 * drawing on the way. The fixture writes a palette picture and a coded screen map into a
 * DataFolder, and the tests then call Init before any Step, Resize or Draw. Results are read
 * straight from the members of the scene, its depth wave and its discs. The tests share the global
 * theScreenManager, so the one that lends it a pixel buffer also puts the old one back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "display/screen_manager.h"
#include "platform/win/message_box.h"
#include "scenes/demo_scene.h"
#include "tests/scenes/scene_files.h"
#include "tests/support/message_boxes.h"

namespace {

using scene_files::DataFolder;

class DemoSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        theScreenManager.PrepareTables(1);
        m_folder.Write("NELPAL.BMP", scene_files::PalettePicture());
        m_folder.Write("NELSCRN.MAP", scene_files::UniformMap(100, 40));
        std::srand(4);
    }

    DataFolder m_folder;
    MessageBoxes m_boxes;
    // Made with the fixture, before SetUp has written the files, so loading has to wait for Init.
    // Members are destroyed in reverse order, the scene first and the folder last.
    std::unique_ptr<DemoScene> m_scene = std::make_unique<DemoScene>();
};

// Lengths of phases 0..19 after a fresh Init, whether they end by their
// ticks or by a rule.
constexpr int kPhaseLengths[20] = {1,   128, 180, 360, 600, 512, 256, 180, 256, 180,
                                   256, 120, 129, 128, 128, 128, 128, 128, 269, 361};

}  // namespace

// The lengths add up to 4428 Steps. The phase is checked before each Step, so one that ends a tick
// early or late fails at the exact step.
TEST_F(DemoSceneTest, RunsThePhaseProgrammeInFixedLengths) {
    ASSERT_EQ(m_scene->Init(), 0);
    EXPECT_EQ(m_scene->m_lastPhase, 19);
    EXPECT_EQ(m_scene->m_phase, 0);

    std::int32_t profile[256];
    int steps = 0;
    for (int phase = 0; phase < 20; ++phase) {
        for (int tick = 0; tick < kPhaseLengths[phase]; ++tick) {
            ASSERT_EQ(m_scene->m_phase, phase) << "step " << steps;
            // The speed holds at 64 through phases 3 to 11.
            if (phase >= 3 && phase <= 11) {
                ASSERT_EQ(m_scene->m_scrollSpeed, 64) << "step " << steps;
            }
            m_scene->Step(0);
            ++steps;
            // A profile value picks one of the 256 rows of the depth table when the frame is
            // drawn, so it has to stay in 0..255 at every tick.
            m_scene->m_wave.Compute(profile);
            for (int i = 0; i < 256; ++i) {
                ASSERT_GE(profile[i], 0) << "step " << steps << " i=" << i;
                ASSERT_LE(profile[i], 255) << "step " << steps << " i=" << i;
            }
        }
        // Phase 2 climbs by 1 a tick to 64, and phase 12 eases up to 127. Phases 18 and 19 take 1
        // off every fifth tick: 54 cuts in 269 ticks give 127 - 54 = 73, and the 73rd cut of phase
        // 19 falls on tick 1 + 72 * 5 = 361.
        const int speedAtEnd[20] = {0,  0,  64,  64,  64,  64,  64,  64,  64, 64,
                                    64, 64, 127, 127, 127, 127, 127, 127, 73, 0};
        EXPECT_EQ(m_scene->m_scrollSpeed, speedAtEnd[phase]) << "end of phase " << phase;
        if (phase < 19) {
            EXPECT_EQ(m_scene->m_phase, phase + 1) << "after step " << steps;
        }
    }
    EXPECT_EQ(steps, 4428);
    EXPECT_EQ(m_scene->m_phase, 20);
    EXPECT_GT(m_scene->m_phase, m_scene->m_lastPhase);
    EXPECT_TRUE(m_boxes.texts.empty());
}

TEST_F(DemoSceneTest, SecondInitRestartsWithoutReadingFiles) {
    ASSERT_EQ(m_scene->Init(), 0);
    for (int step = 0; step < 4428; ++step) m_scene->Step(1);
    ASSERT_EQ(m_scene->m_phase, 20);
    const std::uint8_t* map = m_scene->m_map.get();
    const PALETTEENTRY entry = m_scene->GetPalette()[50];

    // With both files gone, an attempt to read them would make Init fail with a message.
    m_folder.Remove("NELPAL.BMP");
    m_folder.Remove("NELSCRN.MAP");
    ASSERT_EQ(m_scene->Init(), 0);
    EXPECT_TRUE(m_boxes.texts.empty());
    EXPECT_EQ(m_scene->m_phase, 0);
    EXPECT_EQ(m_scene->m_countdown, 1);
    EXPECT_EQ(m_scene->m_scrollSpeed, 0);
    EXPECT_EQ(m_scene->m_scrollPos, 0);
    EXPECT_EQ(m_scene->m_map.get(), map);
    EXPECT_EQ(m_scene->GetPalette()[50].peRed, entry.peRed);
    EXPECT_EQ(m_scene->m_wave.m_amp1, 128);
    // The texture is plain stripes again.
    EXPECT_EQ(m_scene->m_discs.Texture()[5 * 256 + 200], 10 + (5 + 50) % 16);
    m_scene->Step(0);
    EXPECT_EQ(m_scene->m_phase, 1);
}

TEST_F(DemoSceneTest, InitMakesTheScenePaletteCurrent) {
    ASSERT_EQ(m_scene->Init(), 0);
    // The picture's 224 colours fill entries 10 to 233. The manager moves equal colours apart, so
    // the match also needs the picture's colours to differ from one another.
    for (int k = 0; k < 224; ++k) {
        ASSERT_EQ(theScreenManager.m_palette[10 + k].peRed, scene_files::PictureRed(k)) << k;
        ASSERT_EQ(theScreenManager.m_palette[10 + k].peGreen, scene_files::kPictureGreen) << k;
        ASSERT_EQ(theScreenManager.m_palette[10 + k].peBlue, scene_files::kPictureBlue) << k;
    }
}

TEST_F(DemoSceneTest, LoadFailuresShowTheFileAndFail) {
    std::vector<std::uint8_t> fourBit = scene_files::PalettePicture();
    // Byte 28 of a BMP file is the low byte of its bits per pixel.
    fourBit[28] = 4;
    struct Case {
        const char* name;
        std::vector<std::uint8_t> palette;  // empty: no file
        std::vector<std::uint8_t> map;
        const char* message;
    };
    const std::vector<std::uint8_t> map = scene_files::UniformMap(1, 2);
    const Case cases[] = {
        {"no palette picture", {}, map, "DAT\\NELPAL.BMP\nload error."},
        {"4-bit palette picture", fourBit, map, "DAT\\NELPAL.BMP\nload error."},
        {"no map", scene_files::PalettePicture(), {}, "DAT\\NELSCRN.MAP\nload error."},
        {"short map", scene_files::PalettePicture(),
         std::vector<std::uint8_t>(map.begin(), map.end() - 1), "DAT\\NELSCRN.MAP\nload error."},
    };
    for (const Case& c : cases) {
        // The fixture's folder already holds two whole files, so the case depends on this newer
        // folder being the one that Init reads.
        DataFolder folder;
        if (!c.palette.empty()) folder.Write("NELPAL.BMP", c.palette);
        if (!c.map.empty()) folder.Write("NELSCRN.MAP", c.map);
        DemoScene scene;
        MessageBoxes boxes;
        EXPECT_EQ(scene.Init(), -1) << c.name;
        EXPECT_EQ(boxes.texts, std::vector<std::string>{c.message}) << c.name;
        EXPECT_EQ(scene.m_map, nullptr) << c.name;
        EXPECT_EQ(scene.m_depthTable, nullptr) << c.name;

        // The next Init tries again and succeeds once the files are whole.
        folder.Write("NELPAL.BMP", scene_files::PalettePicture());
        folder.Write("NELSCRN.MAP", map);
        EXPECT_EQ(scene.Init(), 0) << c.name;
        EXPECT_NE(scene.m_map, nullptr) << c.name;
        EXPECT_EQ(boxes.texts.size(), 1u) << c.name;
    }
}

TEST_F(DemoSceneTest, BytesAfterTheMapAreIgnored) {
    std::vector<std::uint8_t> map = scene_files::UniformMap(100, 40);
    // The coded map is 100 rows of 640 bytes; what follows up to 70000 is filler that must not
    // reach the decoded map.
    map.resize(70000, 0x55);
    m_folder.Write("NELSCRN.MAP", map);
    ASSERT_EQ(m_scene->Init(), 0);
    EXPECT_EQ(m_scene->m_map[0], 100);
    EXPECT_EQ(m_scene->m_map[127999], 40);
    // Row 128 at distance 40: (2560 + 20 * 128) / 40 = 5120 / 40 = 128.
    EXPECT_EQ(m_scene->m_depthTable[128 * 256 + 40], 128);
}

TEST_F(DemoSceneTest, AcceptsOnly320By200) {
    ASSERT_EQ(m_scene->Init(), 0);
    m_scene->Resize(640, 400);
    EXPECT_EQ(m_boxes.texts, std::vector<std::string>{"Screen size error."});
    EXPECT_EQ(m_scene->m_sized, 0);
    EXPECT_EQ(m_scene->m_mapWidth, 0);

    m_scene->Resize(320, 200);
    EXPECT_EQ(m_scene->m_sized, 1);
    EXPECT_EQ(m_scene->m_mapWidth, 320);
    EXPECT_EQ(m_scene->m_mapHeight, 200);

    // A refused size brings a message but leaves the accepted size in force.
    m_scene->Resize(640, 400);
    m_scene->Resize(320, 240);
    EXPECT_EQ(m_boxes.texts.size(), 3u);
    EXPECT_EQ(m_scene->m_sized, 1);
    EXPECT_EQ(m_scene->m_mapWidth, 320);
    EXPECT_EQ(m_scene->m_mapHeight, 200);
}

TEST_F(DemoSceneTest, DrawRendersTheWholeFrameThroughTheMap) {
    ASSERT_EQ(m_scene->Init(), 0);
    m_scene->Resize(320, 200);
    FrameBuffer& frame = theScreenManager.m_frameBuffer;
    const FrameBuffer saved = frame;
    std::vector<std::uint8_t> pixels(64000, 0);
    // The shared frame buffer borrows this local vector for one Draw, which is why the saved copy
    // goes back before the vector dies.
    frame.pixels = pixels.data();

    // Into phase 2: a flat profile and a moving scroll.
    for (int step = 0; step < 129 + 50; ++step) m_scene->Step(0);
    // 1 + 128 Steps pass phases 0 and 1. The next 50 raise the speed from 1 to 50, so the scroll
    // is 1275, or 19 whole rows of 64, and the texture row drawn is 128 + 19 = 147.
    ASSERT_EQ(m_scene->m_phase, 2);
    ASSERT_GT(m_scene->m_scrollPos >> 6, 0);
    m_scene->Draw();
    frame = saved;

    // Every pixel of the top half has (u 100, d 40); the mirrored half has u 155.
    const int row = (128 + (m_scene->m_scrollPos >> 6)) & 255;
    const std::uint8_t* texture = m_scene->m_discs.Texture();
    for (int i = 0; i < 64000; ++i) {
        const int u = i < 32000 ? 100 : 155;
        ASSERT_EQ(pixels[i], texture[row * 256 + u]) << "pixel " << i;
    }
}
