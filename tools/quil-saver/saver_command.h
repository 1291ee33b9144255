// The screen saver's command line: where to draw (the root window, the
// window a screen saver names in XSCREENSAVER_WINDOW, or a window by id)
// and the program's options it offers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct SaverOptions {
    std::uint32_t window = 0;  // X window id; 0: the root window
    bool noTitle = false;      // LOOP only: the tunnel from the start
    bool waitVSync = false;
    bool brightUp = false;
    int fps = 0;  // frames shown a second at most; 0: one each 16 ms tick
};

enum class SaverRequest { Run, Help, Version };

struct SaverCommand {
    SaverRequest request = SaverRequest::Run;
    SaverOptions options;
};

// An X window id in decimal or as 0x hex, not 0 and no larger than 32 bits.
std::optional<std::uint32_t> ParseWindowId(const std::string& text);

// The command for args (without the program's name); `screensaverWindow` is
// XSCREENSAVER_WINDOW (null when unset), which --root draws in when set.
// --window-id wins over both, as a screen saver's preview adds it to the
// hack's usual command line.
// Nothing, with the reason in error, when the command line is wrong.
std::optional<SaverCommand> ParseSaverCommand(const std::vector<std::string>& args,
                                              const char* screensaverWindow, std::string& error);

// The usage with every option, for --help; its first line goes with errors.
extern const char kSaverUsage[];
