// Whole programmes of the real program, run in this process on the virtual
// clock and checked frame by frame as they are presented.
#include <gtest/gtest.h>

#include <QDir>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "app/resources/resource_ids.h"
#include "core/frame_buffer.h"
#include "gfx/fonts.h"
#include "tests/tools/rendered_frames.h"
#include "tools/quil-render/headless_run.h"

namespace {

using namespace rendered;

// Frames of the main scene in one run at 62.5 frames a second: 4428 ticks.
constexpr int kMainSceneFrames = 4428;

// The pixels the tick count covers when it reads value, drawn the way the
// frame clock draws it.
std::set<int> NumberGlyph(int value) {
    std::vector<std::uint8_t> pixels(kPixels, 0);
    FrameBuffer frame = {kHeight, kWidth, pixels.data(), -1, -1, -1};
    DrawNumber(frame, 0, kHeight - 8, value, 1);
    std::set<int> glyph;
    for (int y = kHeight - 8; y < kHeight; ++y)
        for (int x = 0; x < 8; ++x)
            if (pixels[y * kWidth + x] == 7) glyph.insert(y * kWidth + x);
    return glyph;
}

class HeadlessRunTest : public ::testing::Test {
protected:
    // The program finds quil.dat in the build folder.
    void SetUp() override { ASSERT_TRUE(QDir::setCurrent(std::getenv("QUIL_BINARY_DIR"))); }

    static RenderOptions WholeProgramme() {
        RenderOptions options;
        options.fps = {125, 2};
        options.keys = {{0, RenderKey::Space}};
        return options;
    }

    std::ostringstream m_err;
};

TEST_F(HeadlessRunTest, StartRunsTheMainSceneFor4428FramesOfOneTickThenTheEnding) {
    HeadlessRun run(WholeProgramme(), m_err);
    ASSERT_TRUE(run.StartUp()) << m_err.str();
    const std::set<int> one = NumberGlyph(1);
    ASSERT_FALSE(one.empty());
    ASSERT_NE(one, NumberGlyph(2));

    CapturedFrame first{};
    int frames = 0;
    int mainFrames = 0;
    int endingFrames = 0;
    bool wrongTickCount = false;
    while (!run.PlayedThrough()) {
        ASSERT_EQ(run.NextFrame(), HeadlessRun::FrameResult::Shown) << "frame " << frames;
        const Frame frame = Frame::Of(run.Frame());
        if (frames == 0) first = run.Frame();
        const bool ending = GradientRows(frame) == kHeight;
        if (!ending) {
            // The tunnel, in its own palette, until the ending screen comes.
            ASSERT_EQ(endingFrames, 0) << "frame " << frames;
            EXPECT_TRUE(frame.SamePaletteAs(Frame::Of(first))) << "frame " << frames;
            ++mainFrames;
        } else {
            ++endingFrames;
        }
        if (!wrongTickCount && TickCountGlyph(frame) != one) {
            wrongTickCount = true;
            ADD_FAILURE() << "frame " << frames << " does not show a tick count of 1";
        }
        ++frames;
    }
    EXPECT_EQ(mainFrames, kMainSceneFrames);
    // Two seconds of the ending screen, then the run has played through.
    EXPECT_EQ(endingFrames, 125);
    EXPECT_EQ(run.Ticks(), frames);
    EXPECT_EQ(run.Scenes(), "title,main,ending");
    EXPECT_EQ(run.Summary(frames), "frames " + std::to_string(frames) + " ticks " +
                                       std::to_string(frames) + " scenes title,main,ending");
    EXPECT_FALSE(run.LoadErrorShown());
    run.ShutDown();
    EXPECT_EQ(m_err.str(), "");
}

TEST_F(HeadlessRunTest, WithLoopTheMainSceneStartsAgainInsteadOfTheEnding) {
    RenderOptions options = WholeProgramme();
    options.optionBoxes = {IDC_LOOP};
    HeadlessRun run(options, m_err);
    ASSERT_TRUE(run.StartUp()) << m_err.str();
    CapturedFrame first{};
    for (int frame = 0; frame < kMainSceneFrames + 10; ++frame) {
        ASSERT_EQ(run.NextFrame(), HeadlessRun::FrameResult::Shown) << "frame " << frame;
        if (frame == 0) first = run.Frame();
        // The tunnel in its palette all along: the ending screen never comes.
        const Frame shown = Frame::Of(run.Frame());
        ASSERT_LT(GradientRows(shown), 20) << "frame " << frame;
        ASSERT_TRUE(shown.SamePaletteAs(Frame::Of(first))) << "frame " << frame;
    }
    EXPECT_EQ(run.Scenes(), "title,main,main");
    // Two seconds into the second run the programme has played through.
    EXPECT_FALSE(run.PlayedThrough());
    for (int frame = 10; frame < 125; ++frame) run.NextFrame();
    EXPECT_TRUE(run.PlayedThrough());
    run.ShutDown();
}

}  // namespace
