// The program's string table: every user-visible text and file name, by number.
#include "platform/resource_strings.h"

// Pairs numeric ids with texts, from the window title to data file paths. Some ids repeat
// constants of resource_ids.h, such as 32773 for ID_FILE_START and 61500 for IDS_PACK_FILE, so
// both places must change together. The rows ascend with gaps, so an id is not a position in the
// array.
const StringResource kStringTable[] = {
    {128, "Quil"},
    {32771, "Go to Full Screen mode"},
    {32772, "Change screen brighter (toggle)"},
    {32773, "Start the demo./Skip part."},
    {32775, "Change options."},
    {57344, "Quil"},
    {57345, "Hit F4 Key to fullscreen, ESC to quit."},
    {57666, "What's this. How to use."},
    {61400, "load error."},
    {61401, "Failed to set full screen mode.\nInstall DirectX correctly.\nAnd delete fake ddraw.dll"},
    {61402, "Screen size error."},
    {61500, "quil.dat"},
    {61501, "DAT\\FONT8.BMP"},
    {61502, "DAT\\FONT16.FNT"},
    {61503, "DAT\\STARTUP.BMP"},
    {61504, "DAT\\FIRE.BMP"},
    {61505, "DAT\\NELSCRN.MAP"},
    {61506, "DAT\\NELPAL.BMP"},
    {61601, "norfa/Tiro_77% presents"},
    {61603, "entry to QUORAX'96"},
    {61605, "Hit space key"},
    {61700, "Thank you for watching Quil."},
    {61701, "To restart demo, hit F2 or SPACE."},
    {61702, "Contact Tiro_77% here!"},
    {61703, "Tiro BBS node: The Ninth Quay"},
    {61704, "Mail-box: TIRO77 on the Quay"},
    {61705, "C:\\TIRO_77%>"},
    {61709, "ESC or ALT+F4 to quit."},
    {61710, "Tiro_77%"},
};

// Worked out from the array, so adding or removing a row corrects it.
const std::size_t kStringTableSize = sizeof(kStringTable) / sizeof(kStringTable[0]);
