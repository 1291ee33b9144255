// The About and Options dialog templates, in dialog units.
#include <iterator>

#include "app/resources/resource_ids.h"
#include "app/resources/resource_tables.h"

namespace {

const DialogItemResource kAboutItems[] = {
    {IDC_STATIC, "128", 11, 17, 18, 20, DialogItemKind::Icon},
    {IDC_STATIC, "Quil. Version 0.90", 40, 10, 119, 8, DialogItemKind::Text},
    {IDC_STATIC, "Made by Tiro_77% for QUORAX'96.", 40, 25, 119, 8, DialogItemKind::Text},
    {IDOK, "OK", 178, 7, 32, 14, DialogItemKind::DefPushButton},
};

// In creation and tab order; on screen the check boxes stand in the order of
// their rows.
const DialogItemResource kOptionsItems[] = {
    {IDOK, "OK", 97, 6, 43, 13, DialogItemKind::DefPushButton},
    {IDCANCEL, "Cancel", 97, 22, 43, 13, DialogItemKind::PushButton},
    {IDC_LOOP, "LOOP", 7, 9, 36, 10, DialogItemKind::AutoCheckBox},
    {IDC_WAIT_VSYNC, "WAIT VSYNC", 7, 23, 60, 10, DialogItemKind::AutoCheckBox},
    {IDC_NEC98, "NEC PC-9800 (no MCGA)", 7, 65, 100, 10, DialogItemKind::AutoCheckBox},
    {IDC_HIGH_SPEED, "HIGH SPEED && LOW QUALITY", 7, 51, 125, 10, DialogItemKind::AutoCheckBox},
    {IDC_BRIGHT_UP, "Bright UP", 7, 37, 63, 10, DialogItemKind::AutoCheckBox},
};

}  // namespace

const DialogResource kDialogs[] = {
    {IDD_ABOUTBOX, "About Vale.", "MS Sans Serif", 8, 217, 55, kAboutItems, std::size(kAboutItems)},
    {IDD_OPTIONS, "Options", "ＭＳ Ｐゴシック", 9, 147, 82, kOptionsItems,
     std::size(kOptionsItems)},
};
const std::size_t kDialogCount = std::size(kDialogs);
