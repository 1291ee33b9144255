// Message boxes as dialogs on the recording host: what AfxMessageBox builds
// from its text and style, and the keys and clicks that answer it.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/host/virtual_keys.h"
#include "platform/win/message_box.h"
#include "platform/win/system_icons.h"
#include "tests/platform/win/recorded/recorded_frame.h"

namespace {

class MessageBoxTest : public RecordedTest {};

// Counts by kind and not by id, so the default button and the other buttons are told apart.
int Count(const HostDialogLayout& layout, DialogItemKind kind) {
    return int(std::count_if(layout.controls.begin(), layout.controls.end(),
                             [kind](const HostDialogControl& c) { return c.kind == kind; }));
}

TEST_F(MessageBoxTest, TheBoxIsADialogOfItsTextIconAndButtons) {
    // The same viewer answers both boxes. Enter takes the default button, which is OK in the first
    // and Cancel in the second, hence the two different answers.
    TheRecordingHost().whileDialogRuns = [](RecordingDialog& dialog) { dialog.Key(VK_RETURN); };
    EXPECT_EQ(AfxMessageBox("first line\nthe second, longer line", MB_OK | MB_ICONEXCLAMATION),
              IDOK);
    EXPECT_EQ(AfxMessageBox("Sure?", MB_OKCANCEL | MB_DEFBUTTON2), IDCANCEL);
    // Both entries are indexed below, so the test must stop if either box was not recorded.
    ASSERT_EQ(TheRecordingHost().dialogs.size(), 2u);

    const HostDialogLayout& warning = TheRecordingHost().dialogs[0].layout;
    EXPECT_TRUE(warning.messageBox);
    EXPECT_EQ(warning.caption, "Quil");
    EXPECT_EQ(Count(warning, DialogItemKind::Icon), 1);
    // The only button is also the default one, which leaves no plain push button.
    EXPECT_EQ(Count(warning, DialogItemKind::DefPushButton), 1);
    EXPECT_EQ(Count(warning, DialogItemKind::PushButton), 0);
    // Found by its kind in the loop and still null if the box has no text, so it is checked before
    // it is read.
    const HostDialogControl* text = nullptr;
    for (const HostDialogControl& control : warning.controls) {
        if (control.kind == DialogItemKind::Icon) {
            EXPECT_NE(control.icon, nullptr);
        }
        if (control.kind == DialogItemKind::Text) text = &control;
    }
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "first line\nthe second, longer line");
    // The longer line and both rows fit: 11 pixels a character at 8 points
    // (5 wide), 2 rows of 10.
    EXPECT_GE(text->area.width, 23 * 5);
    // These are lower limits, so the layout may leave more room: two rows of 10 need at least 20
    // pixels, and 23 characters of 5 need at least 115.
    EXPECT_GE(text->area.height, 2 * 10);
    EXPECT_LE(text->area.Right(), warning.size.width);

    const HostDialogLayout& question = TheRecordingHost().dialogs[1].layout;
    EXPECT_EQ(Count(question, DialogItemKind::Icon), 0);
    EXPECT_EQ(Count(question, DialogItemKind::DefPushButton), 1);
    // Two buttons, one of each kind: MB_DEFBUTTON2 makes Cancel the default and leaves OK a plain
    // push button.
    EXPECT_EQ(Count(question, DialogItemKind::PushButton), 1);
    // The default button has the focus.
    EXPECT_EQ(TheRecordingHost().dialogs[1].focus, IDCANCEL);
}

TEST_F(MessageBoxTest, EachKeyAndClickAnswersAsWindowsDoes) {
    struct Case {
        const char* name;
        UINT type;
        // Plays the viewer's part while the box is up, and has to do something that ends it.
        std::function<void(RecordingDialog&)> viewer;
        int result;
    };
    // Esc and the close box answer Cancel where that button exists and OK in a box with OK alone,
    // so such a box can always be left. Enter presses the button with the focus: after one Tab in
    // an OK and Cancel box that is Cancel, although the box opened with OK as its default. A click
    // answers with its own button, whatever the default is.
    const Case cases[] = {
        {"Esc answers OK where there is no Cancel", MB_OK,
         [](RecordingDialog& d) { d.Key(VK_ESCAPE); }, IDOK},
        {"the close box answers OK where there is no Cancel", MB_OK,
         [](RecordingDialog& d) { d.events.OnHostClose(); }, IDOK},
        {"Alt+F4 answers Cancel", MB_OKCANCEL, [](RecordingDialog& d) { d.Key(VK_F4, kHostAlt); },
         IDCANCEL},
        {"Esc answers Cancel", MB_OKCANCEL, [](RecordingDialog& d) { d.Key(VK_ESCAPE); }, IDCANCEL},
        {"Tab in a box of one button stays on it", MB_OK,
         [](RecordingDialog& d) {
             d.Key(VK_TAB);
             // Space presses the focused button, so the answer OK shows that Tab left the focus on
             // it.
             d.Key(VK_SPACE);
         },
         IDOK},
        {"Tab to Cancel and Enter", MB_OKCANCEL,
         [](RecordingDialog& d) {
             d.Key(VK_TAB);
             d.Key(VK_RETURN);
         },
         IDCANCEL},
        {"Enter presses the default second button", MB_OKCANCEL | MB_DEFBUTTON2,
         [](RecordingDialog& d) { d.Key(VK_RETURN); }, IDCANCEL},
        {"a click on OK", MB_OKCANCEL | MB_DEFBUTTON2,
         [](RecordingDialog& d) { d.events.OnHostClick(IDOK); }, IDOK},
    };
    for (const Case& c : cases) {
        // Set before the box opens, because AfxMessageBox returns only once the box has been
        // answered.
        TheRecordingHost().whileDialogRuns = c.viewer;
        EXPECT_EQ(AfxMessageBox("x", c.type), c.result) << c.name;
    }
}

}  // namespace
