/*
 * Keeps the system's icons as XPM pictures built into the program and looks them up by resource
 * number.
 */
#include "platform/win/system_icons.h"

namespace {

// A yellow warning triangle with a black exclamation mark, 32 x 32.
const char* const kExclamation[] = {
    "32 32 3 1",
    "  c None",
    "k c #000000",
    "y c #FFFF00",
    "                                ",
    "               k                ",
    "              kkk               ",
    "              kyk               ",
    "             kkykk              ",
    "             kyyyk              ",
    "            kkyyykk             ",
    "            kyyyyyk             ",
    "           kkyyyyykk            ",
    "           kyykkkkyk            ",
    "          kkyykkkkykk           ",
    "          kyyykkkkyyk           ",
    "         kkyyykkkkyykk          ",
    "         kyyyykkkkyyyk          ",
    "        kkyyyykkkkyyykk         ",
    "        kyyyyykkkkyyyyk         ",
    "       kkyyyyykkkkyyyykk        ",
    "       kyyyyyykkkkyyyyyk        ",
    "      kkyyyyyykkkkyyyyykk       ",
    "      kyyyyyyykkkkyyyyyyk       ",
    "     kkyyyyyyykkkkyyyyyykk      ",
    "     kyyyyyyyyykkyyyyyyyyk      ",
    "    kkyyyyyyyyyyyyyyyyyyykk     ",
    "    kyyyyyyyyyyyyyyyyyyyyyk     ",
    "   kkyyyyyyyyykkkkyyyyyyyykk    ",
    "   kyyyyyyyyyykkkkyyyyyyyyyk    ",
    "  kkyyyyyyyyyykkkkyyyyyyyyykk   ",
    "  kyyyyyyyyyyykkkkyyyyyyyyyyk   ",
    " kkyyyyyyyyyyyyyyyyyyyyyyyyykk  ",
    " kyyyyyyyyyyyyyyyyyyyyyyyyyyyk  ",
    "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk ",
    "                                ",
};

// Each entry pairs an icon's number with its XPM lines; a further icon needs only its picture and
// an entry here. The picture's first line gives width, height, number of colours and characters
// per pixel, so it must agree with the colour lines and rows that follow.
const IconResource kSystemIcons[] = {
    {IDI_EXCLAMATION, kExclamation},
};

}  // namespace

// The result points into the static table, so it stays valid for the whole run and the caller must
// not free it. An unlisted number gives null, which callers have to check for.
const IconResource* FindSystemIcon(UINT id) {
    for (const IconResource& icon : kSystemIcons)
        if (icon.id == id) return &icon;
    return nullptr;
}
