// The rows of the Qt host's main window, in desktop pixels: a window
// manager's frame (a caption of about 20 rows and thin borders; each
// manager draws its own), and the menu bar, toolbar and status line in Qt's
// Fusion style with the host's system font. Qt measures its bars only once
// its application is made, which is after the desktop's pixel size must be
// chosen; a test holds the bars to the window's real rows.
#pragma once

#include "platform/host/window_scale.h"

inline constexpr MainWindowRows kQtWindowRows{24, 18, 30, 18};
