// The program icon: a striped tunnel seen head-on, in the 16 standard colours.
#include <iterator>

#include "app/resources/resource_ids.h"
#include "app/resources/resource_tables.h"

namespace {

// An XPM picture: the first string gives 32 columns, 32 rows, 17 colours and 1 character per
// pixel. The next 17 strings map a character to its colour, with None leaving the pixel
// transparent, and the last 32 are the rows. Each row must keep exactly 32 characters: the first
// drawn one has 11 dots, a 5, nine 4s and 11 dots. A new colour needs its own line and a higher
// count in the first string.
const char* const kMainFrameIcon[] = {
    "32 32 17 1",
    ". c None",
    "0 c #000000",
    "1 c #800000",
    "2 c #008000",
    "3 c #808000",
    "4 c #000080",
    "5 c #800080",
    "6 c #008080",
    "7 c #C0C0C0",
    "8 c #808080",
    "9 c #FF0000",
    "a c #00FF00",
    "b c #FFFF00",
    "c c #0000FF",
    "d c #FF00FF",
    "e c #00FFFF",
    "f c #FFFFFF",
    "................................",
    "...........5444444444...........",
    "........5554444444444444........",
    ".......5554444444444ccccc.......",
    "......55554444444ccccccccc......",
    ".....d5554444444ccccccccccc.....",
    "....dd55544444cccceeeeeeeeee....",
    "...ddd5554444ccceeeeeeeeeeeee...",
    "..9ddd554444cceeefffffffeeeeee..",
    "..9ddd554444ceefffeeeffffffeee..",
    "..9ddd55444ceefeeeceeeeefffffe..",
    ".99ddd55444cefec444ccceeefffffe.",
    ".999dd55444cfec55d5544cceeeffff.",
    ".999dd5544cefc59bb9d544cceeefff.",
    ".999ddd5444ee499d9f9d544cceeeff.",
    ".b999dd5544ef4bccc9f9d54cceeeef.",
    ".fbbbb99d54cfc999edfbd544cceeef.",
    ".ffbbb99dd54cfc4ccdbbd554ccceee.",
    ".fffbbb99dd54ceec59fb9d544cceee.",
    ".ffffbbb99dd554559bf9dd544cceee.",
    ".bfffffbbb999ddd9bfb9dd544cccee.",
    "..bfffffbbbbb9bbbfbb9d5544ccce..",
    "..bbbffffffbbbfffbb9dd5544ccce..",
    "..bbbbbbfffffffbbb99dd5544ccce..",
    "...bbbbbbbbbbbbb999dd55444ccc...",
    "....bbbbbbbbbb9999dd555444cc....",
    ".....99999999999dddd555444c.....",
    "......999999999dddd5554444......",
    ".......99999dddddd5555444.......",
    "........ddddddddd5555444........",
    "...........dddd555554...........",
    "................................",
};

}  // namespace

// Holds a pointer to the picture, not a copy; the strings have static storage, so it stays valid.
const IconResource kIcons[] = {
    {IDR_MAINFRAME, kMainFrameIcon},
};
// Taken from the table, so an added row is counted without a change here.
const std::size_t kIconCount = std::size(kIcons);
