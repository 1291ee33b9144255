// The height of the screen the window opens on, less the desktop's panels,
// asked of the X server directly: what Qt's xcb platform would report as the
// primary screen's available height, without making an application (which
// loads the platform plugin, fonts and input methods) only to measure it.
#pragma once

#include <optional>

// The available height when Qt will surely run on X with no scaling of its
// own (no platform chosen other than xcb, no scaling asked in the
// environment or by the desktop's settings, one monitor); nullopt when that
// is not sure, and the caller asks Qt itself.
std::optional<int> UnscaledX11AvailableHeight(int argc, char** argv);
