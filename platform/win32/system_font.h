// The font of the host's menus, bars and boxes: the desktop's dialog face
// at 8 points, at the window scale.
#pragma once

#include "platform/win32/windows_api.h"

// Made once per scale and kept for the process's life.
HFONT SystemFont(int scale);
