// The records in which an application declares the resources that the host
// turns into pictures and widgets: icon images and dialog templates. Plain
// data of our own, shared by the Windows-named layer and the hosts.
#pragma once

#include <cstddef>

// Images are XPM texts of at most 16 colours.
struct IconResource {
    unsigned id;
    const char* const* image;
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
