#include "gfx/disc_table.h"

std::uint8_t* DiscTable = nullptr;

void BuildDiscTable() {
    DiscTable[0] = 0;
    for (int r = 1; r <= 255; ++r) {
        std::uint8_t* row = DiscTable + DiscTableRowOffset(r);
        // Midpoint walk over one octant: each step fills the line at height
        // y (from x) and its mirror across the diagonal (from y).
        int x = 0;
        int y = r;
        int e = r / 2;
        do {
            row[r - y] = std::uint8_t(x);
            row[r - x] = std::uint8_t(y);
            ++x;
            if (e >= x) {
                e -= x;
            } else {
                e = e - x + y;
                --y;
            }
        } while (x <= y);
    }
}
