/*
 * Checks the behaviour a scene inherits from Scene: saving the frame's picture and restoring it,
 * also after the frame has changed size or row order, starting again through Init, and turning the
 * shared fonts in Resize. A test paints a TestFrame with a known pattern, saves, overwrites or
 * reshapes the frame, restores, and compares the bytes. A saved copy serves one restore, and
 * without a copy a restore leaves the frame as it is.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "core/scene.h"
#include "display/screen_manager.h"
#include "gfx/fonts.h"
#include "tests/support/test_frame.h"

namespace {

// Fills in only what a scene must supply, so the tests run the base class's own Init, Resize,
// SaveScreen and RestoreScreen.
class PlainScene : public Scene {
public:
    void Release() override {}
    void Step(int) override {}
    void Draw() override {}
    PALETTEENTRY* GetPalette() override { return nullptr; }
};

// A scene that gets no memory for its copy of the frame while `m_scarce` is set.
class ScarceScene : public PlainScene {
public:
    bool m_scarce = true;

protected:
    std::unique_ptr<std::uint8_t[]> AllocateCopy(std::size_t size) override {
        // A null result stands for a failed allocation; SaveScreen has to cope with it.
        return m_scarce ? nullptr : PlainScene::AllocateCopy(size);
    }
};

}  // namespace

TEST(SceneTest, RestoreWithoutASavedCopyLeavesTheFrame) {
    TestFrame frame(320, 200, -1);
    frame.Paint();
    const std::vector<std::uint8_t> before = frame.Bytes();
    PlainScene scene;
    scene.RestoreScreen();
    EXPECT_EQ(frame.Bytes(), before);
}

// Byte 0 is set to 99 after the first save, so the restore has to bring the 99 back from the
// second copy.
TEST(SceneTest, SecondSaveReplacesTheFirstAndOneRestoreUsesIt) {
    TestFrame frame(320, 200, -1);
    PlainScene scene;
    frame.Paint();
    scene.SaveScreen();
    frame.Bytes()[0] = 99;
    scene.SaveScreen();
    const std::vector<std::uint8_t> second = frame.Bytes();
    std::fill(frame.Bytes().begin(), frame.Bytes().end(), 0);

    scene.RestoreScreen();
    EXPECT_EQ(frame.Bytes(), second);
    EXPECT_EQ(scene.m_savedPixels, nullptr);

    // The copy is gone: a further restore changes nothing.
    std::fill(frame.Bytes().begin(), frame.Bytes().end(), 5);
    scene.RestoreScreen();
    EXPECT_EQ(frame.Bytes(), std::vector<std::uint8_t>(320 * 200, 5));
}

// At takes picture coordinates, so the pattern matches only if the restore turns the saved rows
// over for the new row order.
TEST(SceneTest, ChangeOfRowOrderRestoresThePictureUpright) {
    for (const int savedOrder : {-1, 1}) {
        SCOPED_TRACE("saved with row order " + std::to_string(savedOrder));
        TestFrame frame(320, 200, savedOrder);
        frame.Paint();
        PlainScene scene;
        scene.SaveScreen();
        frame.Reshape(320, 200, -savedOrder);
        scene.RestoreScreen();
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x)
                ASSERT_EQ(frame.At(x, y), TestFrame::Pattern(x, y)) << x << "," << y;
    }
}

// The width copied is the smaller of the two pitches, rounded down to a multiple of 4: 318 gives
// 79 groups, or 316 bytes, and 322 is limited by the saved 320. The rows copied are the smaller of
// the two heights.
TEST(SceneTest, SizeChangeCopiesOnlyTheCommonRowsAndGroups) {
    struct Case {
        int pitch, height;
        int copiedBytes, copiedRows;
    };
    // 318 is not a whole number of 4-byte groups: the last two bytes of the
    // common width stay as they were.
    const Case cases[] = {
        {160, 100, 160, 100}, {400, 240, 320, 200}, {322, 150, 320, 150}, {318, 200, 316, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pitch) + "x" + std::to_string(c.height));
        TestFrame frame(320, 200, -1);
        frame.Paint();
        PlainScene scene;
        scene.SaveScreen();
        frame.Reshape(c.pitch, c.height, -1);
        // Marks the whole frame, so bytes outside the copied area can be checked as untouched.
        std::fill(frame.Bytes().begin(), frame.Bytes().end(), 0xEE);
        scene.RestoreScreen();
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.pitch; ++x) {
                const bool copied = y < c.copiedRows && x < c.copiedBytes;
                ASSERT_EQ(frame.At(x, y), copied ? TestFrame::Pattern(x, y) : 0xEE)
                    << x << "," << y;
            }
        }
    }
}

// The failed save must also leave the frame itself alone. The fill with 3 then shows that the
// restore writes nothing.
TEST(SceneTest, SaveWithoutMemoryKeepsNoCopyAndRestoreDoesNothing) {
    TestFrame frame(320, 200, 1);
    frame.Paint();
    const std::vector<std::uint8_t> before = frame.Bytes();
    ScarceScene scene;
    scene.SaveScreen();
    EXPECT_EQ(scene.m_savedPixels, nullptr);
    EXPECT_EQ(frame.Bytes(), before);
    std::fill(frame.Bytes().begin(), frame.Bytes().end(), 3);
    scene.RestoreScreen();
    EXPECT_EQ(frame.Bytes(), std::vector<std::uint8_t>(320 * 200, 3));
}

TEST(SceneTest, SaveDiscardsAnOlderCopyEvenWhenTheNewOneFails) {
    TestFrame frame(320, 200, -1);
    frame.Paint();
    ScarceScene scene;
    scene.m_scarce = false;
    scene.SaveScreen();
    ASSERT_NE(scene.m_savedPixels, nullptr);
    // When the second copy cannot be had, the first is not restored either.
    scene.m_scarce = true;
    scene.SaveScreen();
    std::fill(frame.Bytes().begin(), frame.Bytes().end(), 4);
    scene.RestoreScreen();
    EXPECT_EQ(frame.Bytes(), std::vector<std::uint8_t>(320 * 200, 4));
}

// Init resets the phase to 0 and the countdown to 1. It keeps m_sized, which tells the clock
// whether the scene may run.
TEST(SceneTest, InitStartsAgainButKeepsTheSize) {
    PlainScene scene;
    EXPECT_EQ(scene.m_lastPhase, 100);
    EXPECT_EQ(scene.m_sized, 0);
    scene.m_phase = 7;
    scene.m_countdown = 40;
    scene.m_sized = 1;
    EXPECT_EQ(scene.Init(), 0);
    EXPECT_EQ(scene.m_phase, 0);
    EXPECT_EQ(scene.m_countdown, 1);
    EXPECT_EQ(scene.m_sized, 1);
}

// The stored pixels themselves are turned, and flipped records their state, so a repeated
// orientation does not turn them back. Going from -1 to 1 brings the row of 2s to the front.
TEST(SceneTest, ResizeTurnsTheFontsToTheFrameOrientation) {
    // Two-row cells: row 0 of 1s, row 1 of 2s, top row first.
    for (MaskedImage* font : {&Font8, &Font16}) {
        font->Clear();
        font->cellCount = 1;
        font->cellWidth = 4;
        font->cellHeight = 2;
        font->pixels.reset(new std::uint8_t[8]{1, 1, 1, 1, 2, 2, 2, 2});
    }
    struct Case {
        int orientation;
        int flipped;
        std::uint8_t firstRow;
    };
    // A repeated orientation changes nothing.
    const Case cases[] = {{-1, 0, 1}, {1, 1, 2}, {1, 1, 2}, {-1, 0, 1}, {-1, 0, 1}};
    TestFrame frame(320, 200, -1);
    PlainScene scene;
    for (const Case& c : cases) {
        SCOPED_TRACE("orientation " + std::to_string(c.orientation));
        // Resize gets no orientation as an argument; it takes it from the global frame buffer.
        theScreenManager.m_frameBuffer.orientation = c.orientation;
        scene.Resize(320, 200);
        for (MaskedImage* font : {&Font8, &Font16}) {
            EXPECT_EQ(font->flipped, c.flipped);
            EXPECT_EQ(font->pixels[0], c.firstRow);
        }
    }
    // The fonts are globals, so the test cells are removed again for later tests.
    Font8.Clear();
    Font16.Clear();
}
