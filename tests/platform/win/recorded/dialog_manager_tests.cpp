// The dialog manager on the recording host: the layout in pixels, the
// focus, every key and click of the Options and About dialogs.
#include <gtest/gtest.h>

#include <vector>

#include "platform/host/virtual_keys.h"
#include "platform/win/afx_dialog.h"
#include "tests/platform/win/recorded/recorded_frame.h"

namespace {

// Options with one box exchanged, as the program's dialog does.
class BrightDialog : public CDialog {
public:
    BrightDialog() : CDialog(IDD_OPTIONS) {}
    int m_bBright = 0;

protected:
    // DDX_Check copies between the box and the field in both directions: field to box when the
    // dialog opens, box to field when it is accepted. This is how a tick reaches m_bBright after
    // OK and is dropped after Cancel.
    void DoDataExchange(CDataExchange* exchange) override {
        DDX_Check(exchange, IDC_BRIGHT_UP, m_bBright);
    }
};

// The pointer leads into the layout's own list, so it is good only while that layout lives and
// stays unchanged. An id that is not there gives null, which callers check before using it.
const HostDialogControl* ControlOf(const HostDialogLayout& layout, int id) {
    for (const HostDialogControl& control : layout.controls)
        if (control.id == id) return &control;
    return nullptr;
}

class DialogManagerTest : public RecordedTest {};

// The recording font at 9 points is 12 pixels: 6 pixels a character, 13
// high, so a dialog unit is 6/4 pixels across and 13/8 down, rounded.
TEST_F(DialogManagerTest, TheTemplateIsLaidOutOnceInPixelsOfTheFontsUnits) {
    // The callback plays the viewer while DoModal runs, so it has to be set first and has to end
    // the dialog itself.
    TheRecordingHost().whileDialogRuns = [](RecordingDialog& dialog) { dialog.Key(VK_ESCAPE); };
    CDialog options(IDD_OPTIONS);
    EXPECT_EQ(options.DoModal(), IDCANCEL);
    ASSERT_EQ(TheRecordingHost().dialogs.size(), 1u);
    const HostDialogLayout& layout = TheRecordingHost().dialogs[0].layout;
    EXPECT_EQ(layout.caption, "Options");
    EXPECT_EQ(layout.font.pixelSize, 12);
    // Halves round up: 147 units across are 147 * 6 / 4 = 220.5, so 221 pixels, and 82 units down
    // are 82 * 13 / 8 = 133.25, so 133.
    EXPECT_EQ(layout.size, (HostSize{221, 133}));
    const HostDialogControl* ok = ControlOf(layout, IDOK);
    ASSERT_NE(ok, nullptr);
    // Position and size follow the same rule: 97 units give 145.5, so 146, and 43 units give 64.5,
    // so 65.
    EXPECT_EQ(ok->area, (HostRect{146, 10, 65, 21}));
    const HostDialogControl* loop = ControlOf(layout, IDC_LOOP);
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(loop->area, (HostRect{11, 15, 54, 16}));
}

TEST_F(DialogManagerTest, KeysAloneMoveTheFocusTickBoxesAndEndTheDialog) {
    struct Case {
        const char* name;
        std::vector<HostKeyEvent> keys;
        int result;
        int bright;  // the field afterwards
    };
    const HostKeyEvent tab{VK_TAB, 0}, backTab{VK_TAB, kHostShift}, space{VK_SPACE, 0},
        enter{VK_RETURN, 0}, escape{VK_ESCAPE, 0}, altF4{VK_F4, kHostAlt};
    // The focus starts on OK, Tab goes to Cancel, and Shift+Tab goes round backwards to Bright UP.
    // Enter there still presses OK, since a tick box is no button, but on Cancel it presses
    // Cancel. For {backTab, space, enter} the box is ticked and applied, giving IDOK and 1; with
    // Esc last, the same tick is dropped and the field stays 0.
    const Case cases[] = {
        {"Space on the first focus presses OK", {space}, IDOK, 0},
        {"Enter presses OK", {enter}, IDOK, 0},
        {"Tab to Cancel, Space presses it", {tab, space}, IDCANCEL, 0},
        {"Shift+Tab to Bright UP, Space ticks it, Enter applies", {backTab, space, enter}, IDOK, 1},
        {"Space twice clears the box again", {backTab, space, space, enter}, IDOK, 0},
        {"a tick and Esc change nothing", {backTab, space, escape}, IDCANCEL, 0},
        {"a tick and Alt+F4 change nothing", {backTab, space, altF4}, IDCANCEL, 0},
        {"Enter on Cancel presses Cancel", {tab, enter}, IDCANCEL, 0},
        {"Tab round to OK", {tab, tab, tab, tab, tab, tab, tab, enter}, IDOK, 0},
    };
    for (const Case& c : cases) {
        // Capturing the case by reference works because the callback runs inside the DoModal call
        // below, while c still exists.
        TheRecordingHost().whileDialogRuns = [&c](RecordingDialog& dialog) {
            for (const HostKeyEvent& key : c.keys) dialog.Key(key.virtualKey, key.modifiers);
        };
        // A new dialog for each case starts the field at 0, so a tick from one case cannot show up
        // in the next.
        BrightDialog options;
        EXPECT_EQ(options.DoModal(), c.result) << c.name;
        EXPECT_EQ(options.m_bBright, c.bright) << c.name;
    }
}

TEST_F(DialogManagerTest, TheFocusStartsOnOkAndAFocusedButtonIsTheOneEnterPresses) {
    // Filled at the start and after each of two Tabs, and compared after the dialog has ended.
    std::vector<std::pair<int, int>> shown;  // focus, default
    TheRecordingHost().whileDialogRuns = [&shown](RecordingDialog& dialog) {
        shown.emplace_back(dialog.focus, dialog.defaultButton);
        dialog.Key(VK_TAB);
        shown.emplace_back(dialog.focus, dialog.defaultButton);
        dialog.Key(VK_TAB);
        shown.emplace_back(dialog.focus, dialog.defaultButton);
        dialog.Key(VK_ESCAPE);
    };
    CDialog options(IDD_OPTIONS);
    options.DoModal();
    // The default follows the focus from button to button. On the tick box, which cannot be a
    // default button, it returns to OK.
    const std::vector<std::pair<int, int>> expected = {
        {IDOK, IDOK}, {IDCANCEL, IDCANCEL}, {IDC_LOOP, IDOK}};
    EXPECT_EQ(shown, expected);

    TheRecordingHost().whileDialogRuns = [](RecordingDialog& dialog) {
        EXPECT_EQ(dialog.focus, IDOK);
        dialog.Key(VK_SPACE);
    };
    CDialog about(IDD_ABOUTBOX);
    EXPECT_EQ(about.DoModal(), IDOK);
}

TEST_F(DialogManagerTest, AClickIsAReportTheManagerTicksAndFocuses) {
    TheRecordingHost().whileDialogRuns = [](RecordingDialog& dialog) {
        EXPECT_FALSE(dialog.checks[IDC_BRIGHT_UP]);
        // The click is a bare report: the host does not tick the box itself, and the manager has
        // to change both the tick and the focus in answer.
        dialog.events.OnHostClick(IDC_BRIGHT_UP);
        EXPECT_TRUE(dialog.checks[IDC_BRIGHT_UP]);
        EXPECT_EQ(dialog.focus, IDC_BRIGHT_UP);
        // Space now toggles the box the click gave the focus.
        dialog.Key(VK_SPACE);
        EXPECT_FALSE(dialog.checks[IDC_BRIGHT_UP]);
        // The box has gone from clear to ticked to clear again. This click ticks it once more, so
        // OK stores 1.
        dialog.events.OnHostClick(IDC_BRIGHT_UP);
        dialog.events.OnHostClick(IDOK);
    };
    BrightDialog options;
    EXPECT_EQ(options.DoModal(), IDOK);
    EXPECT_EQ(options.m_bBright, 1);

    TheRecordingHost().whileDialogRuns = [](RecordingDialog& dialog) {
        dialog.events.OnHostClick(IDC_BRIGHT_UP);
        // Closing the window counts as Cancel, so the tick made just before never reaches the
        // field.
        dialog.events.OnHostClose();
    };
    BrightDialog closed;
    EXPECT_EQ(closed.DoModal(), IDCANCEL);
    EXPECT_EQ(closed.m_bBright, 0);
}

}  // namespace
