#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "display/screen_manager.h"
#include "platform/win/message_box.h"
#include "scenes/title_scene.h"
#include "tests/scenes/scene_files.h"
#include "tests/support/image_files.h"
#include "tests/support/message_boxes.h"
#include "tests/support/test_frame.h"

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 200;

// The gradient row colours of a 200-row frame, top row first.
int ExpectedRowColour(int row) {
    if (row >= kHeight - 10) return 10 + (kHeight - 1 - row);
    return 20 + 22 * (kHeight - 11 - row) / (kHeight - 10);
}

// A STARTUP.BMP whose colours do not start with the static ones, so that
// loading moves colour k of the file to entry 10 + k.
std::vector<std::uint8_t> StartupPicture() {
    return image_files::MakeBmp(4, 2, std::vector<std::uint8_t>(8, 1), image_files::PlainColours());
}

// The fonts are left empty: the texts draw nothing, so the picture shows
// the background, the title word and the cursor alone.
class TitleSceneTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { m_folder.Write("STARTUP.BMP", StartupPicture()); }
    void SetRowOrder(int rowOrder) { m_frame.Reshape(kWidth, kHeight, rowOrder); }

    // Init and Resize, as the sequencer starts a showing.
    void Show() {
        ASSERT_EQ(m_scene->Init(), 0);
        m_scene->Resize(kWidth, kHeight);
    }

    std::uint8_t At(int x, int y) const { return m_frame.At(x, y); }
    std::vector<std::uint8_t> Picture() const {
        std::vector<std::uint8_t> picture;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) picture.push_back(At(x, y));
        return picture;
    }
    // The cursor block's colour, or -1 when its 16 pixels differ.
    int CursorColour() const {
        const std::uint8_t first = At(96, 177);
        for (int y = 177; y <= 178; ++y)
            for (int x = 96; x <= 103; ++x)
                if (At(x, y) != first) return -1;
        return first;
    }
    // The first row that shows the title word's outline.
    int TitleTop() const {
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (At(x, y) == 43) return y;
        return -1;
    }
    void Steps(int count) {
        for (int i = 0; i < count; ++i) m_scene->Step(0);
    }

    scene_files::DataFolder m_folder;
    MessageBoxes m_boxes;
    TestFrame m_frame{kWidth, kHeight, GetParam()};
    std::unique_ptr<TitleScene> m_scene = std::make_unique<TitleScene>();
};

INSTANTIATE_TEST_SUITE_P(RowOrders, TitleSceneTest, ::testing::Values(-1, 1),
                         [](const auto& test) { return test.param < 0 ? "TopDown" : "BottomUp"; });

}  // namespace

TEST_P(TitleSceneTest, FirstShowingIsTheTitleLayoutAndStandsStill) {
    Show();
    EXPECT_EQ(m_scene->m_showingsLeft, 1);
    EXPECT_EQ(m_scene->m_sized, 1);
    EXPECT_EQ(m_scene->m_phase, 0);

    // Background: each row in its gradient colour outside the title word.
    const int titleWidth = m_scene->m_titleImage.Width();
    const int titleHeight = m_scene->m_titleImage.Height();
    const int titleX = (kWidth - titleWidth) / 2;
    for (int y = 0; y < kHeight; ++y) {
        ASSERT_EQ(m_scene->m_rowColours[y], ExpectedRowColour(y)) << y;
        for (int x = 0; x < kWidth; ++x) {
            const bool inTitle =
                x >= titleX && x < titleX + titleWidth && y >= 40 && y < 40 + titleHeight;
            const std::uint8_t p = At(x, y);
            if (!inTitle)
                ASSERT_EQ(p, ExpectedRowColour(y)) << x << "," << y;
            else
                ASSERT_TRUE(p == 42 || p == 43 || p == ExpectedRowColour(y)) << x << "," << y;
        }
    }
    EXPECT_EQ(At(0, 0), 41);
    EXPECT_EQ(At(0, 189), 20);
    EXPECT_EQ(At(0, 190), 19);
    EXPECT_EQ(At(0, 199), 10);

    // The word with its outline; the glyph never touches the background.
    int glyph = 0, outline = 0;
    for (int y = 40; y < 40 + titleHeight; ++y) {
        for (int x = titleX; x < titleX + titleWidth; ++x) {
            glyph += At(x, y) == 42;
            outline += At(x, y) == 43;
            if (At(x, y) != 42) continue;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx) {
                    const std::uint8_t near = At(x + dx, y + dy);
                    ASSERT_TRUE(near == 42 || near == 43) << x + dx << "," << y + dy;
                }
        }
    }
    EXPECT_GT(glyph, 1000);
    EXPECT_GT(outline, 500);

    // Nothing blinks on the title screen.
    const std::vector<std::uint8_t> before = Picture();
    Steps(100);
    EXPECT_EQ(Picture(), before);
}

TEST_P(TitleSceneTest, LaterShowingsAreTheEndingLayoutWithABlinkingCursor) {
    Show();
    const int titleTop = TitleTop();
    Show();
    EXPECT_EQ(m_scene->m_showingsLeft, 0);
    EXPECT_EQ(m_scene->m_cursorX, 96);
    EXPECT_EQ(m_scene->m_cursorY, 177);
    // The title word sits higher: from row 10 instead of row 40.
    EXPECT_EQ(TitleTop(), titleTop - 30);

    EXPECT_EQ(CursorColour(), 21);
    // The first tick of the first ending shows the cursor, then it toggles
    // every 20 ticks.
    Steps(1);
    EXPECT_EQ(CursorColour(), 255);
    for (int cycle = 0; cycle < 2; ++cycle) {
        SCOPED_TRACE("cycle " + std::to_string(cycle));
        Steps(19);
        EXPECT_EQ(CursorColour(), 255);
        Steps(1);
        EXPECT_EQ(CursorColour(), 21);
        Steps(19);
        EXPECT_EQ(CursorColour(), 21);
        Steps(1);
        EXPECT_EQ(CursorColour(), 255);
    }
    // The block is exactly 8 x 2.
    for (const auto& [x, y] : {std::pair{95, 177}, {104, 177}, {96, 176}, {96, 179}})
        EXPECT_EQ(At(x, y), ExpectedRowColour(y)) << x << "," << y;

    // The cursor's state carries over into the next ending.
    Steps(7);
    Show();
    EXPECT_EQ(m_scene->m_showingsLeft, 0);
    EXPECT_EQ(m_scene->m_cursorShown, 1);
    EXPECT_EQ(m_scene->m_blinkTicks, 13);
    EXPECT_EQ(CursorColour(), 21);
}

TEST_P(TitleSceneTest, ResizeWhileTheCursorIsShownHidesItForOneMorePeriod) {
    Show();
    Show();
    Steps(1);
    ASSERT_EQ(CursorColour(), 255);
    Steps(5);
    m_scene->Resize(kWidth, kHeight);
    EXPECT_EQ(CursorColour(), 21);
    EXPECT_EQ(m_scene->m_cursorShown, 1);
    Steps(15);  // the toggle "hides" the cursor that the repaint removed
    EXPECT_EQ(CursorColour(), 21);
    EXPECT_EQ(m_scene->m_cursorShown, 0);
    Steps(19);
    EXPECT_EQ(CursorColour(), 21);
    Steps(1);
    EXPECT_EQ(CursorColour(), 255);
}

TEST_P(TitleSceneTest, DrawRepaintsTheCornerUnderTheTickCount) {
    Show();
    for (int y = 180; y < kHeight; ++y)
        for (int x = 0; x < 60; ++x) *PixelAddress(theScreenManager.m_frameBuffer, x, y) = 0xEE;
    m_scene->Draw();
    for (int y = 180; y < kHeight; ++y) {
        for (int x = 0; x < 60; ++x) {
            const bool corner = y >= kHeight - 8 && x <= 40;
            ASSERT_EQ(At(x, y), corner ? ExpectedRowColour(y) : 0xEE) << x << "," << y;
        }
    }
}

TEST_P(TitleSceneTest, PictureIsTheSameInBothRowOrders) {
    Show();
    const std::vector<std::uint8_t> picture = Picture();
    SetRowOrder(-GetParam());
    m_scene->Resize(kWidth, kHeight);
    EXPECT_EQ(Picture(), picture);
}

TEST_P(TitleSceneTest, PaletteComesFromTheStartupPicture) {
    ASSERT_EQ(m_scene->Init(), 0);
    const image_files::Colours colours = image_files::PlainColours();
    const PALETTEENTRY* palette = m_scene->GetPalette();
    for (int i = 0; i < 256; ++i) {
        SCOPED_TRACE("entry " + std::to_string(i));
        if (i >= 10 && i <= 245) {
            EXPECT_EQ(palette[i].peRed, colours[i - 10][0]);
            EXPECT_EQ(palette[i].peGreen, colours[i - 10][1]);
            EXPECT_EQ(palette[i].peBlue, colours[i - 10][2]);
            EXPECT_EQ(palette[i].peFlags, PC_NOCOLLAPSE);
        } else {
            EXPECT_EQ(palette[i].peFlags, 0);
        }
    }
}

TEST_P(TitleSceneTest, MissingStartupPictureFailsWithItsNameAndIsTriedAgain) {
    m_folder.Remove("STARTUP.BMP");
    PALETTEENTRY before[256];
    std::copy_n(m_scene->GetPalette(), 256, before);
    EXPECT_EQ(m_scene->Init(), -1);
    EXPECT_EQ(m_boxes.texts, std::vector<std::string>{"DAT\\STARTUP.BMP\nload error."});
    EXPECT_EQ(std::memcmp(before, m_scene->GetPalette(), sizeof before), 0);

    m_folder.Write("STARTUP.BMP", StartupPicture());
    EXPECT_EQ(m_scene->Init(), 0);
    // Read once: later showings do without the file.
    m_folder.Remove("STARTUP.BMP");
    EXPECT_EQ(m_scene->Init(), 0);
    EXPECT_EQ(m_boxes.texts.size(), 1u);
}

TEST_P(TitleSceneTest, TitleWordIsBuiltAgainOnlyAfterRelease) {
    Show();
    const std::uint8_t* built = m_scene->m_titleImage.pixels.get();
    m_scene->Resize(kWidth, kHeight);
    EXPECT_EQ(m_scene->m_titleImage.pixels.get(), built);
    m_scene->Release();
    EXPECT_EQ(m_scene->m_titleImage.pixels, nullptr);
    EXPECT_EQ(m_scene->m_rowColours, nullptr);
    m_scene->Resize(kWidth, kHeight);
    EXPECT_NE(m_scene->m_titleImage.pixels, nullptr);
}
