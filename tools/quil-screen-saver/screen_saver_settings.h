// The screen saver's choices from its Options dialog, kept for the user
// under HKEY_CURRENT_USER\Software\Quil\Screen saver: the only settings
// Quil stores. A saver always plays the tunnel again and again (LOOP).
#pragma once

struct ScreenSaverSettings {
    bool waitVSync = false;
    bool brightUp = false;
    bool highSpeed = false;
    bool nec98 = false;
};

ScreenSaverSettings LoadScreenSaverSettings();
// False when they could not be kept.
bool SaveScreenSaverSettings(const ScreenSaverSettings& settings);

// Shows the Options dialog with the kept choices and keeps them on OK.
// False when they could not be kept.
bool ConfigureScreenSaver();
