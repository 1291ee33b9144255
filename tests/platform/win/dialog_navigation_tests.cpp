// The keys of a dialog, decided from its template.
#include <gtest/gtest.h>

#include <iterator>

#include "platform/host/virtual_keys.h"
#include "platform/win/dialog_navigation.h"
#include "platform/win/win_types.h"

namespace {

// The Options dialog's shape: OK (default) and Cancel, then check boxes, a
// text that takes no focus.
const DialogItemResource kItems[] = {
    {IDOK, "OK", 0, 0, 10, 10, DialogItemKind::DefPushButton},
    {IDCANCEL, "Cancel", 0, 0, 10, 10, DialogItemKind::PushButton},
    {1002, "LOOP", 0, 0, 10, 10, DialogItemKind::AutoCheckBox},
    {-1, "note", 0, 0, 10, 10, DialogItemKind::Text},
    {1003, "WAIT VSYNC", 0, 0, 10, 10, DialogItemKind::AutoCheckBox},
};
// The order of the items is the Tab order, and `std::size` keeps the count in step with the array.
const DialogResource kDialog = {133, "Options", "Sans", 9, 100, 80, kItems, std::size(kItems)};

// The About box's shape: its only button is the default one.
const DialogItemResource kAboutItems[] = {
    {-1, "128", 0, 0, 10, 10, DialogItemKind::Icon},
    {IDOK, "OK", 0, 0, 10, 10, DialogItemKind::DefPushButton},
};
const DialogResource kAbout = {100, "About", "Sans",      8,
                               100, 50,      kAboutItems, std::size(kAboutItems)};

}  // namespace

// Each case gives a key, its modifiers and the id of the focused control, with -1 for no focus;
// `{}` is the result for a key that does nothing. The dialogs are held by reference, which works
// because they are constants that outlive the table.
TEST(DialogNavigation, KeysAsTheDialogManagerDecides) {
    using R = DialogKeyResult;
    struct Case {
        const char* name;
        const DialogResource& dialog;
        unsigned key;
        unsigned modifiers;
        int focus;
        DialogKeyResult result;
    };
    // In the Options shape Tab runs OK, Cancel, 1002, 1003 and back to OK: from 1002 it skips the
    // text with id -1. Enter presses the focused push button but falls back to the default one
    // when a check box or nothing has the focus, while Space acts only on the focused control. Esc
    // gives `IDCANCEL` even for the About shape, which has no such item, so a caller cannot assume
    // that the returned id belongs to a control. Alt+F4 carries the same id but its own kind,
    // `Close`.
    const Case cases[] = {
        {"Enter on Cancel presses Cancel", kDialog, VK_RETURN, 0, IDCANCEL, {R::Press, IDCANCEL}},
        {"Enter on OK presses OK", kDialog, VK_RETURN, 0, IDOK, {R::Press, IDOK}},
        {"Enter on a check box presses the default", kDialog, VK_RETURN, 0, 1002, {R::Press, IDOK}},
        {"Enter with no focus presses the default", kDialog, VK_RETURN, 0, -1, {R::Press, IDOK}},
        {"Esc is Cancel wherever the focus is", kDialog, VK_ESCAPE, 0, IDOK, {R::Press, IDCANCEL}},
        {"Esc in a box without Cancel is Cancel too",
         kAbout,
         VK_ESCAPE,
         0,
         IDOK,
         {R::Press, IDCANCEL}},
        {"Tab from OK goes to Cancel", kDialog, VK_TAB, 0, IDOK, {R::Focus, IDCANCEL}},
        {"Tab passes the text", kDialog, VK_TAB, 0, 1002, {R::Focus, 1003}},
        {"Tab from the last goes round to the first", kDialog, VK_TAB, 0, 1003, {R::Focus, IDOK}},
        {"Shift+Tab goes back", kDialog, VK_TAB, kHostShift, IDCANCEL, {R::Focus, IDOK}},
        {"Shift+Tab from the first goes round to the last",
         kDialog,
         VK_TAB,
         kHostShift,
         IDOK,
         {R::Focus, 1003}},
        {"Tab with no focus goes to the first", kDialog, VK_TAB, 0, -1, {R::Focus, IDOK}},
        {"Tab in a box of one button stays there", kAbout, VK_TAB, 0, IDOK, {R::Focus, IDOK}},
        {"Alt+Enter is nothing", kDialog, VK_RETURN, kHostAlt, IDCANCEL, {}},
        {"Space on Cancel presses Cancel", kDialog, VK_SPACE, 0, IDCANCEL, {R::Press, IDCANCEL}},
        {"Space on a check box toggles it", kDialog, VK_SPACE, 0, 1003, {R::Toggle, 1003}},
        {"Space with no focus is nothing", kDialog, VK_SPACE, 0, -1, {}},
        {"Alt+F4 closes the dialog", kDialog, VK_F4, kHostAlt, 1002, {R::Close, IDCANCEL}},
        {"F4 alone is nothing", kDialog, VK_F4, 0, 1002, {}},
    };
    for (const Case& c : cases) {
        const DialogKeyResult result = NavigateDialog(c.dialog, {c.key, c.modifiers}, c.focus);
        EXPECT_EQ(result, c.result) << c.name << ": kind " << result.kind << " id " << result.id;
    }
}

// The two shapes reach `IDOK` differently: in the first it is the first item, in the second the
// icon before it has to be passed over because it takes no focus.
TEST(DialogNavigation, TheFocusStartsOnTheFirstControlThatTakesIt) {
    EXPECT_EQ(InitialFocus(kDialog), IDOK);
    EXPECT_EQ(InitialFocus(kAbout), IDOK);
}
