// The exclusive display mode on the recording host: the window's menu bar
// and bars go and come back, its place is kept, and it gives way to another
// program and takes the screen back.
#include <gtest/gtest.h>

#include "tests/platform/win/recorded/recorded_frame.h"

namespace {

class ExclusiveModeTest : public RecordedTest {};

TEST_F(ExclusiveModeTest, TheMenuBarAndBarsGoForTheModeAndComeBackWithThePlace) {
    RecordedFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    RecordingWindow& window = Window();
    const HostRect place{40, 30, 324, 262};
    window.SetGeometry(place);
    ASSERT_TRUE(window.toolBar->IsVisible());

    frame->EnterDisplayMode(320, 200);
    EXPECT_TRUE(window.inDisplayMode);
    EXPECT_FALSE(window.menuBarVisible);
    EXPECT_FALSE(window.toolBar->IsVisible());
    EXPECT_FALSE(window.statusBar->IsVisible());
    // A new mode while in it keeps the place of the window as it was.
    window.SetGeometry({0, 0, 1280, 720});
    frame->EnterDisplayMode(640, 400);

    frame->LeaveDisplayMode();
    EXPECT_FALSE(window.inDisplayMode);
    EXPECT_TRUE(window.menuBarVisible);
    EXPECT_TRUE(window.toolBar->IsVisible());
    EXPECT_TRUE(window.statusBar->IsVisible());
    EXPECT_EQ(window.geometry, place);
}

TEST_F(ExclusiveModeTest, AnotherProgramMakesItGiveWayAndActivationBringsItBack) {
    RecordedFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    RecordingWindow& window = Window();
    frame->EnterDisplayMode(320, 200);

    // Its own box or dialog takes the activation: nothing gives way.
    TheRecordingHost().programActive = true;
    window.Activate(false);
    EXPECT_FALSE(window.minimized);
    window.Activate(true);

    TheRecordingHost().programActive = false;
    window.Activate(false);
    EXPECT_TRUE(window.minimized);
    EXPECT_TRUE(window.inDisplayMode);
    TheRecordingHost().programActive = true;
    window.Activate(true);
    EXPECT_FALSE(window.minimized);
    EXPECT_TRUE(window.inDisplayMode);

    // Out of the mode, another program is no reason to give way.
    frame->LeaveDisplayMode();
    TheRecordingHost().programActive = false;
    window.Activate(false);
    EXPECT_FALSE(window.minimized);
}

TEST_F(ExclusiveModeTest, AWindowInsideAnotherProgramsWindowNeverGivesWay) {
    RecordedFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    RecordingWindow& window = Window();
    window.insideAnother = true;
    frame->EnterDisplayMode(320, 200);
    TheRecordingHost().programActive = false;
    window.Activate(false);
    EXPECT_FALSE(window.minimized);
    EXPECT_EQ(frame->ActivationLossCount(), 0);
}

}  // namespace
