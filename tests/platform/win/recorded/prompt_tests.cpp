// The status line's prompts on the recording host: every menu item and
// toolbar button, lit by keys or under the pointer, shows the prompt the
// frame window chooses, and a command without one the same empty text
// either way.
#include <gtest/gtest.h>

#include <string>

#include "platform/host/virtual_keys.h"
#include "tests/platform/win/recorded/recorded_frame.h"

namespace {

class PromptTest : public RecordedTest {};

const char* const kIdle = "Hit F4 Key to fullscreen, ESC to quit.";

struct Item {
    int popup;
    int item;  // counted with separators
    UINT command;
    const char* prompt;
};
const Item kItems[] = {
    {0, 0, ID_FILE_START, "Start the demo./Skip part."},
    {0, 1, ID_FILE_OPTIONS, "Change options."},
    {0, 3, ID_APP_EXIT, ""},
    {1, 0, ID_VIEW_FULLSCREEN, "Go to Full Screen mode"},
    {1, 1, ID_VIEW_BRIGHTEN, "Change screen brighter (toggle)"},
    {2, 0, ID_APP_ABOUT, ""},
};

TEST_F(PromptTest, EveryMenuItemUnderThePointerOrLitByKeysShowsOnePrompt) {
    RecordedFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    HostWindowEvents& events = Window().events;
    for (const Item& c : kItems) {
        const std::string name = std::to_string(c.popup) + "/" + std::to_string(c.item);
        events.OnHostMenuTitle(c.popup, true);
        events.OnHostMenuItem(c.item, false);
        EXPECT_EQ(frame->statusBar.GetPaneText(0), c.prompt) << "pointer on " << name;
        events.OnHostMenuDismissed();
        EXPECT_EQ(frame->statusBar.GetPaneText(0), kIdle) << "after " << name;

        // Alt, then Right to the popup's title, Down opens it on its first
        // item, and Down again to the item (the separator is passed).
        events.OnHostKeyDown({VK_MENU, 0});
        events.OnHostKeyUp({VK_MENU, 0});
        for (int n = 0; n < c.popup; ++n) events.OnHostKeyDown({VK_RIGHT, 0});
        events.OnHostKeyDown({VK_DOWN, 0});
        for (int n = 0; n < c.item - (c.item > 2 ? 1 : 0); ++n) events.OnHostKeyDown({VK_DOWN, 0});
        EXPECT_EQ(Window().menu.item, c.item) << "keys to " << name;
        EXPECT_EQ(frame->statusBar.GetPaneText(0), c.prompt) << "keys to " << name;
        events.OnHostKeyDown({VK_ESCAPE, 0});
        events.OnHostKeyDown({VK_ESCAPE, 0});
        EXPECT_EQ(frame->statusBar.GetPaneText(0), kIdle) << "after " << name;
    }
}

TEST_F(PromptTest, EveryToolbarButtonUnderThePointerShowsItsPrompt) {
    RecordedFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    HostWindowEvents& events = Window().events;
    ASSERT_EQ(Window().toolBar->buttons.size(), 4u);
    for (UINT id : Window().toolBar->buttons) {
        events.OnHostToolButtonPointer(id);
        std::string prompt;
        for (const Item& c : kItems)
            if (c.command == id) prompt = c.prompt;
        EXPECT_EQ(frame->statusBar.GetPaneText(0), prompt) << "button " << id;
        events.OnHostToolButtonPointer(0);
        EXPECT_EQ(frame->statusBar.GetPaneText(0), kIdle) << "button " << id;
    }
}

}  // namespace
