// The menu bar's modes on their own, without a window: what each key and
// pointer event lights, opens and chooses.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "platform/host/virtual_keys.h"
#include "platform/win/afx_resources.h"
#include "platform/win/menu_bar_mode.h"

namespace {

constexpr unsigned kStart = 101;
constexpr unsigned kOptions = 102;
constexpr unsigned kExit = 103;
constexpr unsigned kFullScreen = 201;
constexpr unsigned kBrighten = 202;
constexpr unsigned kAbout = 301;

// Steps name an item by its place in this array, separators included. The separator is the entry
// with id 0 and no text at index 2, so Exit is item 3, not 2. Inserting or removing an entry
// shifts the numbers that the cases below expect.
const MenuItemResource kFile[] = {
    {kStart, "&Start\tF2"}, {kOptions, "&Options...\tF9"}, {0, nullptr}, {kExit, "E&xit"}};
const MenuItemResource kView[] = {{kFullScreen, "&Full Screen\tF4"}, {kBrighten, "&Brighten\tF11"}};
const MenuItemResource kHelp[] = {{kAbout, "&About..."}};
const PopupResource kPopups[] = {
    {"&File", kFile, std::size(kFile)},
    {"&View", kView, std::size(kView)},
    {"&Help", kHelp, std::size(kHelp)},
};
const MenuResource kMenu = {1, kPopups, std::size(kPopups)};

// One thing the viewer does. Keys go down through `TakesKeyFirst` and `KeyDown`
// as a window hands them on when no accelerator takes them.
struct Step {
    enum Kind { Down, Up, Title, Item } kind;
    unsigned key = 0;  // Down, Up: the virtual key
    unsigned modifiers = 0;
    // Both numbers count from 0, and the separator counts too.
    int number = 0;        // Title: the popup; Item: the item
    // One flag serves two kinds of step. For a title, false means the pointer merely moves over
    // it; for an item, false means it moves over the item with no button released.
    bool pressed = false;  // Title: pressed; Item: released
};

// Modifiers are passed as given, not worked out from earlier steps. A case that holds Alt has to
// give kHostAlt with the letter itself, even after Key(VK_MENU).
Step Key(unsigned key, unsigned modifiers = 0) { return {Step::Down, key, modifiers}; }
Step Release(unsigned key) { return {Step::Up, key}; }
Step Press(int popup) { return {Step::Title, 0, 0, popup, true}; }
Step Hover(int popup) { return {Step::Title, 0, 0, popup, false}; }
Step OnItem(int item, bool released = false) { return {Step::Item, 0, 0, item, released}; }

struct Result {
    HostMenuState state;
    std::vector<unsigned> commands;
};

// Plays the steps into a new MenuBarMode, so no case inherits a lit title or an open popup from
// the one before. What KeyDown returns is ignored here; the test of what the menu takes and uses
// checks that. The state is read once, after the last step, while commands are gathered along the
// way.
Result Follow(const std::vector<Step>& steps) {
    MenuBarMode menu(&kMenu);
    Result result;
    for (const Step& step : steps) {
        // Set back to 0 for each step, since KeyUp and TitlePointer leave it alone. Kept across
        // steps, one choice would be recorded again by the steps after it.
        unsigned command = 0;
        const HostKeyEvent key{step.key, step.modifiers};
        switch (step.kind) {
            case Step::Down:
                menu.KeyDown(key, command);
                break;
            case Step::Up:
                menu.KeyUp(key);
                break;
            case Step::Title:
                menu.TitlePointer(step.number, step.pressed);
                break;
            case Step::Item:
                // The pointer's choice comes back as a return value and a key's through the
                // reference argument. Both end in the same variable, with 0 for no choice.
                command = menu.ItemPointer(step.number, step.pressed);
                break;
        }
        if (command != 0) result.commands.push_back(command);
    }
    result.state = menu.State();
    return result;
}

// Makes a failed comparison readable: {2, true, 0} becomes "title 2 open item 0".
std::string Describe(const HostMenuState& state) {
    return "title " + std::to_string(state.title) + (state.open ? " open" : " closed") + " item " +
           std::to_string(state.item);
}

}  // namespace

TEST(MenuBarMode, KeysAndThePointerLightOpenAndChooseAsWindowsDoes) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
        // Titles and items count from 0, and item -1 means none is lit. An empty {} is the idle
        // state, the one the menu also has after End().
        HostMenuState state;
        std::vector<unsigned> commands;
    };
    // How a popup was opened decides what follows. Alt+F gives {0, true, 0} with the first item
    // lit, and Esc then steps back to the lit title; a press gives item -1, and Esc ends the mode
    // at once. Moves wrap and pass the separator: in File, Down twice goes from 0 to 1 to 3, Up
    // from 0 goes to 3, and Left from title 0 goes to title 2. Choosing an item always leaves the
    // idle state, so those cases expect {} and one command.
    const Case cases[] = {
        {"Alt alone lights the first title", {Key(VK_MENU), Release(VK_MENU)}, {0, false, -1}, {}},
        {"Alt twice ends the mode",
         {Key(VK_MENU), Release(VK_MENU), Key(VK_MENU), Release(VK_MENU)},
         {},
         {}},
        {"Alt with a key between lights nothing",
         {Key(VK_MENU), Key(VK_F4, kHostAlt), Release(VK_MENU)},
         {},
         {}},
        {"Alt+F opens File with its first item lit",
         {Key(VK_MENU), Key('F', kHostAlt), Release(VK_MENU)},
         {0, true, 0},
         {}},
        {"Alt+H opens Help", {Key('H', kHostAlt)}, {2, true, 0}, {}},
        {"Alt+Q opens nothing", {Key('Q', kHostAlt)}, {}, {}},
        {"Esc in a popup from the keyboard leaves its title lit",
         {Key('F', kHostAlt), Key(VK_ESCAPE)},
         {0, false, -1},
         {}},
        {"a second Esc ends the mode",
         {Key('F', kHostAlt), Key(VK_ESCAPE), Key(VK_ESCAPE)},
         {},
         {}},
        {"Esc in a popup the pointer opened ends the mode", {Press(0), Key(VK_ESCAPE)}, {}, {}},
        {"Right and Left move between titles, round at the ends",
         {Key(VK_MENU), Release(VK_MENU), Key(VK_LEFT)},
         {2, false, -1},
         {}},
        {"Right in a popup opens the next one",
         {Key('F', kHostAlt), Key(VK_RIGHT)},
         {1, true, 0},
         {}},
        {"Left from the first popup opens the last",
         {Key('F', kHostAlt), Key(VK_LEFT)},
         {2, true, 0},
         {}},
        {"Down on a lit title opens it",
         {Key(VK_MENU), Release(VK_MENU), Key(VK_RIGHT), Key(VK_DOWN)},
         {1, true, 0},
         {}},
        {"a title's letter on the lit bar opens it",
         {Key(VK_MENU), Release(VK_MENU), Key('V')},
         {1, true, 0},
         {}},
        {"Down passes the separator",
         {Key('F', kHostAlt), Key(VK_DOWN), Key(VK_DOWN)},
         {0, true, 3},
         {}},
        {"Up from the first item goes round to the last",
         {Key('F', kHostAlt), Key(VK_UP)},
         {0, true, 3},
         {}},
        {"Enter chooses the lit item and ends the mode",
         {Key('F', kHostAlt), Key(VK_DOWN), Key(VK_RETURN)},
         {},
         {kOptions}},
        {"an item's letter chooses it", {Key('F', kHostAlt), Key('X')}, {}, {kExit}},
        {"Alt in a popup closes the menu",
         {Key('F', kHostAlt), Key(VK_MENU), Release(VK_MENU)},
         {},
         {}},
        {"pressing a title opens it with no item lit", {Press(1)}, {1, true, -1}, {}},
        {"pressing the open title closes it", {Press(1), Press(1)}, {}, {}},
        {"pressing another title opens that one instead", {Press(0), Press(2)}, {2, true, -1}, {}},
        {"with a popup open the pointer on another title opens it",
         {Press(0), Hover(1)},
         {1, true, -1},
         {}},
        {"with none open the pointer on a title opens nothing", {Hover(1)}, {}, {}},
        {"the pointer on an item lights it", {Press(0), OnItem(1)}, {0, true, 1}, {}},
        {"the pointer on the separator lights nothing",
         {Press(0), OnItem(1), OnItem(2)},
         {0, true, -1},
         {}},
        {"releasing on an item chooses it", {Press(1), OnItem(1, true)}, {}, {kBrighten}},
        {"releasing on the separator chooses nothing",
         {Press(0), OnItem(2, true)},
         {0, true, -1},
         {}},
    };
    // EXPECT rather than ASSERT lets the remaining cases run after a failure, and the name tells
    // which one failed.
    for (const Case& c : cases) {
        const Result result = Follow(c.steps);
        EXPECT_EQ(result.state, c.state) << c.name << ": " << Describe(result.state);
        EXPECT_EQ(result.commands, c.commands) << c.name;
    }
}

TEST(MenuBarMode, WhatTheMenuTakesBeforeTheAcceleratorsAndWhatItUses) {
    // One menu lives through the whole test, from idle to a lit title to an open popup and back.
    // The order of the calls is therefore part of the test.
    MenuBarMode menu(&kMenu);
    unsigned command = 0;
    const HostKeyEvent escape{VK_ESCAPE, 0};
    const HostKeyEvent f4{VK_F4, 0};
    // Idle: the accelerators see every key first, and the menu uses none
    // but Alt and its mnemonics.
    EXPECT_FALSE(menu.TakesKeyFirst(escape));
    // False means the key was not used, so the window may hand it on.
    EXPECT_FALSE(menu.KeyDown(escape, command));
    // S is the letter of Start, but without Alt and with no popup open it is an ordinary key.
    EXPECT_FALSE(menu.KeyDown({'S', 0}, command));
    // A lit title takes Esc first and leaves F4 to the accelerators.
    menu.KeyDown({VK_MENU, kHostAlt}, command);
    // The title lights on this release, not on the press, because no other key came between.
    menu.KeyUp({VK_MENU, 0});
    EXPECT_TRUE(menu.TakesKeyFirst(escape));
    EXPECT_FALSE(menu.TakesKeyFirst(f4));
    EXPECT_FALSE(menu.KeyDown(f4, command));
    // An open popup takes every key and uses it up, even one it ignores.
    menu.KeyDown({VK_DOWN, 0}, command);
    // The next checks hold only with a popup open, so the test stops here if Down did not open
    // one.
    ASSERT_TRUE(menu.State().open);
    EXPECT_TRUE(menu.TakesKeyFirst(f4));
    EXPECT_TRUE(menu.KeyDown(f4, command));
    // Using a key up is not the same as choosing: F4 is swallowed although Full Screen names it as
    // its shortcut.
    EXPECT_EQ(command, 0u);
    EXPECT_TRUE(menu.State().open);
    menu.End();
    EXPECT_EQ(menu.State(), HostMenuState{});
}

TEST(MenuBarMode, AWindowWithoutAMenuHasNoModes) {
    // A null menu is allowed, and each call below has to cope with having no popups.
    MenuBarMode menu(nullptr);
    unsigned command = 0;
    // Alt is reported as used even with nothing to light, while Alt+F is not, as no title has that
    // letter.
    EXPECT_TRUE(menu.KeyDown({VK_MENU, kHostAlt}, command));
    menu.KeyUp({VK_MENU, 0});
    EXPECT_FALSE(menu.KeyDown({'F', kHostAlt}, command));
    // Popup 0 does not exist here, so the press must neither read it nor start a mode.
    menu.TitlePointer(0, true);
    EXPECT_FALSE(menu.IsActive());
}
