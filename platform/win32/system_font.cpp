/*
 * Makes the dialog font on the first request for a scale and returns the same handle afterwards,
 * so callers must not delete it.
 */
#include "platform/win32/system_font.h"

#include <map>

HFONT SystemFont(int scale) {
    static std::map<int, HFONT> fonts;
    // A new entry starts null, and a failed creation leaves it null, so the next call tries again.
    // 8 points are 10.67 pixels, taken as 11; scale 2 asks for 22.
    HFONT& font = fonts[scale];
    // 8 points at 96 pixels an inch.
    if (font == nullptr)
        font = CreateFontW(-11 * scale, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                           DEFAULT_PITCH | FF_SWISS, L"MS Shell Dlg");
    return font;
}
