// The main window's menu and accelerator table.
#include <iterator>

#include "app/resources/resource_ids.h"
#include "app/resources/resource_tables.h"
#include "platform/win/afx_virtual_keys.h"

namespace {

// Constant tables for the main window's menu bar and keyboard shortcuts. Item arrays hang under
// popups, popups under kMenus, and the key rows under kAccelerators; std::size supplies each
// count, so an added row needs no other edit. A key name after the tab in a caption is only
// display text: the key works through its row in kMainFrameKeys, so F9 for Options has to be
// changed in both places.
const MenuItemResource kFileItems[] = {
    {ID_FILE_START, "&Start\tF2"},
    {ID_FILE_OPTIONS, "&Options...\tF9"},
    {ID_SEPARATOR, nullptr},
    {ID_APP_EXIT, "E&xit"},
};

const MenuItemResource kViewItems[] = {
    {ID_VIEW_FULLSCREEN, "&Full Screen\tF4"},
    {ID_VIEW_BRIGHTEN, "&Brighten\tF11"},
};

const MenuItemResource kHelpItems[] = {
    {ID_APP_ABOUT, "&About Quil..."},
};

const PopupResource kMainFramePopups[] = {
    {"&File", kFileItems, std::size(kFileItems)},
    {"&View", kViewItems, std::size(kViewItems)},
    {"&Help", kHelpItems, std::size(kHelpItems)},
};

// The program's keys, then the framework's editing and file defaults, which
// do nothing here.
const ACCEL kMainFrameKeys[] = {
    {FVIRTKEY, VK_F2, ID_FILE_START},
    {FVIRTKEY, VK_SPACE, ID_FILE_START},
    {FVIRTKEY, VK_F4, ID_VIEW_FULLSCREEN},
    {FVIRTKEY, VK_F9, ID_FILE_OPTIONS},
    {FVIRTKEY, VK_F11, ID_VIEW_BRIGHTEN},
    {FVIRTKEY, VK_F1, ID_HELP_INDEX},
    {FVIRTKEY, VK_ESCAPE, ID_APP_EXIT},
    {FVIRTKEY | FCONTROL, 'C', ID_EDIT_COPY},
    {FVIRTKEY | FCONTROL, 'X', ID_EDIT_CUT},
    {FVIRTKEY | FCONTROL, 'V', ID_EDIT_PASTE},
    {FVIRTKEY | FCONTROL, 'Z', ID_EDIT_UNDO},
    {FVIRTKEY | FCONTROL, 'N', ID_FILE_NEW},
    {FVIRTKEY | FCONTROL, 'O', ID_FILE_OPEN},
    {FVIRTKEY | FCONTROL, 'S', ID_FILE_SAVE},
    {FVIRTKEY | FCONTROL, VK_INSERT, ID_EDIT_COPY},
    {FVIRTKEY | FSHIFT, VK_INSERT, ID_EDIT_PASTE},
    {FVIRTKEY | FSHIFT, VK_DELETE, ID_EDIT_CUT},
    {FVIRTKEY | FALT, VK_BACK, ID_EDIT_UNDO},
    {FVIRTKEY, VK_F6, ID_NEXT_PANE},
    {FVIRTKEY | FSHIFT, VK_F6, ID_PREV_PANE},
};

}  // namespace

// A const array at namespace scope is private to its file unless an extern declaration comes
// first, so the include of resource_tables.h is what lets other files link to it.
const MenuResource kMenus[] = {
    {IDR_MAINFRAME, kMainFramePopups, std::size(kMainFramePopups)},
};
// Counted here because the header declares the array without a size.
const std::size_t kMenuCount = std::size(kMenus);

const AcceleratorResource kAccelerators[] = {
    {IDR_MAINFRAME, kMainFrameKeys, std::size(kMainFrameKeys)},
};
const std::size_t kAcceleratorCount = std::size(kAccelerators);
