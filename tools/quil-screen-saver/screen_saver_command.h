// The command line Windows gives a screen saver: /s to run it full screen,
// /p HWND to draw it into the Screen Saver Settings' preview window, /c
// (or /c:HWND, or nothing at all) to show its settings; "-" for "/", any
// case, and the window after a colon or a space.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum class ScreenSaverMode { Run, Preview, Configure };

struct ScreenSaverCommand {
    ScreenSaverMode mode = ScreenSaverMode::Configure;
    std::uintptr_t window = 0;  // the preview's window (a window handle)
};

// The command for args (without the program's name), or nothing with the
// reason in error.
std::optional<ScreenSaverCommand> ParseScreenSaverCommand(const std::vector<std::string>& args,
                                                          std::string& error);
