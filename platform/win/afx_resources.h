// The framework's standard resource and command ids, the records in which
// the application declares its resources (menus, accelerators, toolbars,
// icons, dialogs, strings), and the registration through which the
// application hands its tables to the framework.
#pragma once

#include <cstddef>
#include <span>

#include "platform/host/resource_records.h"
#include "platform/win/resource_strings.h"
#include "platform/win/win_types.h"

// Standard command ids.
constexpr UINT ID_SEPARATOR = 0;
constexpr UINT ID_FILE_NEW = 0xE100;
constexpr UINT ID_FILE_OPEN = 0xE101;
constexpr UINT ID_FILE_SAVE = 0xE103;
constexpr UINT ID_EDIT_COPY = 0xE122;
constexpr UINT ID_EDIT_CUT = 0xE123;
constexpr UINT ID_EDIT_PASTE = 0xE125;
constexpr UINT ID_EDIT_UNDO = 0xE12B;
constexpr UINT ID_APP_ABOUT = 0xE140;
constexpr UINT ID_APP_EXIT = 0xE141;
constexpr UINT ID_HELP_INDEX = 0xE142;
constexpr UINT ID_NEXT_PANE = 0xE150;
constexpr UINT ID_PREV_PANE = 0xE151;
// Status-bar indicators; their strings are the texts the panes show.
constexpr UINT ID_INDICATOR_CAPS = 0xE701;
constexpr UINT ID_INDICATOR_NUM = 0xE702;
constexpr UINT ID_INDICATOR_SCRL = 0xE703;
constexpr UINT ID_INDICATOR_KANA = 0xE706;
// Control-bar window ids.
constexpr UINT AFX_IDW_TOOLBAR = 0xE800;
constexpr UINT AFX_IDW_STATUS_BAR = 0xE801;
// Standard strings: the application name, the status line's idle text and
// the box shown when the program runs out of memory.
constexpr UINT AFX_IDS_APP_TITLE = 0xE000;
constexpr UINT AFX_IDS_IDLEMESSAGE = 0xE001;
constexpr UINT AFX_IDS_OUT_OF_MEMORY = 0xE002;
// Dialog button ids.
constexpr int IDC_STATIC = -1;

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

// Accelerators.
constexpr BYTE FVIRTKEY = 0x01;
constexpr BYTE FSHIFT = 0x04;
constexpr BYTE FCONTROL = 0x08;
constexpr BYTE FALT = 0x10;

struct ACCEL {
    BYTE fVirt;  // FVIRTKEY and the modifier keys that must be held
    WORD key;    // virtual-key code
    WORD cmd;
};

struct AcceleratorResource {
    UINT id;
    const ACCEL* entries;
    std::size_t count;
};

// Every table of the application's resources. The tables must live for the
// whole run.
struct ResourceTables {
    std::span<const StringResource> strings;
    std::span<const MenuResource> menus;
    std::span<const AcceleratorResource> accelerators;
    std::span<const IconResource> icons;
    std::span<const ToolBarResource> toolBars;
    std::span<const DialogResource> dialogs;
};

// Makes tables the resources that every lookup reads. The application
// registers them before it needs its first resource; until then lookups find
// nothing. A later call replaces the tables.
void RegisterResources(const ResourceTables& tables);
const ResourceTables& RegisteredResources();

// The resource of that id, or null.
const MenuResource* FindMenuResource(UINT id);
const AcceleratorResource* FindAcceleratorResource(UINT id);
const IconResource* FindIconResource(UINT id);
const ToolBarResource* FindToolBarResource(UINT id);
const DialogResource* FindDialogResource(UINT id);
