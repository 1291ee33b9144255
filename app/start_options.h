// How the program is asked to start, from its command line (or the screen
// saver's): in the window instead of full screen, and the Options dialog's
// switches ticked from the start. Everything off is the program's own start.
#pragma once

#include <optional>
#include <string>

struct StartOptions {
    bool window = false;  // stay in the window: the first fit does not go full screen
    bool loop = false;
    bool brightUp = false;
    bool waitVSync = false;
    bool highSpeed = false;
    bool nec = false;
};

// The switch that a command-line word names: "--loop", "--bright-up",
// "--wait-vsync", "--high-speed", "--nec" (the same words in every program);
// null for any other word.
bool StartOptions::*FindOptionSwitch(const std::string& word);

// What the main window takes when it is made; set before InitInstance.
extern StartOptions theStartOptions;
