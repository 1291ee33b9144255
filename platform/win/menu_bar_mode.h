// The menu bar of a window as Windows runs it, apart from any host: which
// title is lit, which one popup is open and which of its items is lit, and
// what each key and pointer event does to that. Alt pressed and released
// alone lights the first title (the menu bar's keyboard mode); Alt and a
// title's mnemonic open that popup; Left and Right move between titles, Up
// and Down between items, Enter or an item's mnemonic chooses; Esc closes an
// open popup and then ends the mode. While a popup is open every key is the
// menu's; otherwise the window offers a key to its accelerators first (Esc
// alone excepted while a title is lit). The pointer opens the popup of the
// title it presses, and while one is open the popup of the title it moves
// onto: never more than one popup, never more than one title lit.
#pragma once

#include <vector>

#include "platform/host/host_window.h"

struct MenuResource;

class MenuBarMode {
public:
    // The titles and items of menu (null: a window without a menu).
    explicit MenuBarMode(const MenuResource* menu);

    // What the menu bar shows now.
    const HostMenuState& State() const { return m_state; }
    bool IsActive() const { return m_state.title >= 0; }
    // The command of item number item of the open popup; 0 for a
    // separator, none, or no popup open.
    unsigned CommandAt(int item) const;
    // The commands of the items of popup, 0 for separators.
    const std::vector<unsigned>& PopupCommands(int popup) const;
    // Whether command (not 0) is an item of the menu.
    bool HasCommand(unsigned command) const;

    // Whether key, going down, belongs to the menu before the accelerators
    // see it: every key while a popup is open, and Esc while a title is lit.
    bool TakesKeyFirst(const HostKeyEvent& key) const;
    // Key went down and is the menu's to use (after the accelerators left
    // it, unless `TakesKeyFirst`): true when the menu used it. An item it
    // chose goes into command (0: none).
    bool KeyDown(const HostKeyEvent& key, unsigned& command);
    // Alt released alone after its press turns the keyboard mode on or off.
    void KeyUp(const HostKeyEvent& key);
    // The pointer pressed title popup, or (pressed false) moved onto it.
    void TitlePointer(int popup, bool pressed);
    // The pointer moved onto item of the open popup (-1: off the items), or
    // (released) let the button go on it; the command it chose, else 0.
    unsigned ItemPointer(int item, bool released);
    // Ends the mode: no popup, no title lit (a command ran, the pointer
    // pressed elsewhere, the window lost the keyboard).
    void End();

private:
    struct Popup {
        unsigned mnemonic;              // the virtual key of its letter, 0 none
        std::vector<unsigned> ids;      // item commands, 0 for separators
        std::vector<unsigned> letters;  // item mnemonics' virtual keys, 0 none
    };

    void Open(int popup, bool fromKeyboard);
    // The next item after from that is no separator, going by step (+1, -1).
    int NextItem(int from, int step) const;
    int TitleOfMnemonic(unsigned virtualKey) const;
    unsigned Choose(int item);

    std::vector<Popup> m_popups;
    HostMenuState m_state;
    bool m_openedFromKeyboard = false;
    // Alt went down and no other key since: its release toggles the mode.
    bool m_altAlone = false;
};
