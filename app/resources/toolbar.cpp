// The main window's toolbar: Start, Full Screen, Options, a gap, About. The
// bitmap holds the four 16 x 15 button images side by side.
#include <iterator>

#include "app/resources/resource_ids.h"
#include "app/resources/resource_tables.h"

namespace {

// Describes the main window's toolbar as an XPM picture plus a list of commands, joined in
// kToolBars under IDR_MAINFRAME. The picture's first string gives 64 columns, 15 rows, 7 colours
// and 1 character per pixel, and must agree with the lines after it. Images and commands
// correspond by order, so a new button needs both.
const char* const kToolBarBitmap[] = {
    "64 15 7 1",
    ". c None",
    "# c #000000",
    "g c #00C000",
    "B c #0000FF",
    "b c #000080",
    "w c #FFFFFF",
    "r c #800000",
    "................................................................",
    ".................##############.................................",
    "....#............#BBBBBBBBBBBB#...###########........bbbbbb.....",
    "....#g#..........#BbBbBbBbBbBB#...#wwwwwwwww#.......bb....bb....",
    "....#ggg#........#BBBBBBBBBBBB#...#wwwwwwwww#.......bb....bb....",
    "....#ggggg#......#BBBBBBBBBBBB#...#wwwwwwwrw#............bb.....",
    "....#ggggggg#....#BBBBBBBBBBBB#...#wwwwwwrrw#...........bb......",
    "....#ggggggggg#..#BBBBBBBBBBBB#...#wrwwwrrww#..........bb.......",
    "....#ggggggg#....#BBBBBBBBBBBB#...#wrrwrrwww#..........bb.......",
    "....#ggggg#......#BBBBBBBBBBBB#...#wwrrrwwww#...................",
    "....#ggg#........##############...#wwwrwwwww#..........bb.......",
    "....#g#...............####........#wwwwwwwww#..........bb.......",
    "....#.................####........###########...................",
    "...................##########...................................",
    "................................................................",
};

// The separator has no image: ID_APP_ABOUT is fifth in this list but uses the fourth picture,
// columns 48 to 63.
const UINT kMainFrameButtons[] = {ID_FILE_START, ID_VIEW_FULLSCREEN, ID_FILE_OPTIONS, ID_SEPARATOR,
                                  ID_APP_ABOUT};

}  // namespace

// 16 and 15 are the size of one button image; four of them make the 64 columns.
const ToolBarResource kToolBars[] = {
    {IDR_MAINFRAME, 16, 15, kToolBarBitmap, kMainFrameButtons, std::size(kMainFrameButtons)},
};
const std::size_t kToolBarCount = std::size(kToolBars);
