// The records in which an application declares the resources that the host
// turns into widgets: menus, icons, toolbar bitmaps and dialog templates.
// Plain data of our own, shared by the Windows-named layer and the hosts.
#pragma once

#include <cstddef>

// Menus: popups of items; an item with id 0 and no text is a separator.
struct MenuItemResource {
    unsigned id;
    const char* text;  // "&Name\tKey": mnemonic, then the key shown at the right
};

struct PopupResource {
    const char* text;
    const MenuItemResource* items;
    std::size_t count;
};

struct MenuResource {
    unsigned id;
    const PopupResource* popups;
    std::size_t count;
};

// Images are XPM texts of at most 16 colours.
struct IconResource {
    unsigned id;
    const char* const* image;
};

// A toolbar: its bitmap holds the button images side by side, in the order of
// the buttons; a button id of 0 is a gap.
struct ToolBarResource {
    unsigned id;
    int buttonWidth;
    int buttonHeight;
    const char* const* bitmap;
    const unsigned* buttons;
    std::size_t count;
};

// Dialog templates, in dialog units: a quarter of the font's average
// character width across, an eighth of its height down.
enum class DialogItemKind { DefPushButton, PushButton, AutoCheckBox, Text, Icon };

struct DialogItemResource {
    int id;
    const char* text;  // for an icon, the icon id in decimal
    int x, y, cx, cy;
    DialogItemKind kind;
};

struct DialogResource {
    unsigned id;
    const char* caption;
    const char* fontFace;
    int pointSize;
    int cx, cy;
    const DialogItemResource* items;
    std::size_t count;
};
