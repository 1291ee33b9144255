/*
 * Keeps the four choices as user settings and lets the Options dialog edit them. One table ties
 * each stored key to its field, and loading and saving both walk it, so they agree on the names.
 * Configuring loads, shows the dialog and saves only when it was accepted.
 */
#include "tools/quil-screen-saver/screen_saver_settings.h"

#include "app/options_dialog.h"
#include "platform/host/host.h"
#include "platform/win32/win32_access.h"

namespace {

constexpr const char* kOrganisation = "Quil";
constexpr const char* kApplication = "Screen saver";

struct Choice {
    const char* key;
    bool ScreenSaverSettings::*setting;
};

constexpr Choice kChoices[] = {
    {"WaitVSync", &ScreenSaverSettings::waitVSync},
    {"BrightUp", &ScreenSaverSettings::brightUp},
    {"HighSpeed", &ScreenSaverSettings::highSpeed},
    {"Nec98", &ScreenSaverSettings::nec98},
};

}  // namespace

ScreenSaverSettings LoadScreenSaverSettings() {
    ScreenSaverSettings settings;
    for (const Choice& choice : kChoices) {
        const std::string value = TheHost().ReadSetting(kOrganisation, kApplication, choice.key);
        // An empty value or "0" is off, anything else on; saving writes 1 or 0.
        settings.*choice.setting = !value.empty() && value != "0";
    }
    return settings;
}

bool SaveScreenSaverSettings(const ScreenSaverSettings& settings) {
    bool saved = true;
    // The write stands before && so that it runs even after an earlier one failed; one failure
    // makes the result false.
    for (const Choice& choice : kChoices)
        saved = WriteUserSetting(kOrganisation, kApplication, choice.key,
                                 settings.*choice.setting ? 1 : 0) &&
                saved;
    return saved;
}

bool ConfigureScreenSaver() {
    ScreenSaverSettings settings = LoadScreenSaverSettings();
    COptionsDlg dialog;
    // LOOP is shown ticked but not read back, as it is no stored choice.
    dialog.m_bLoop = 1;
    dialog.m_bWaitVSync = settings.waitVSync;
    dialog.m_bBrightUp = settings.brightUp;
    dialog.m_bHighSpeed = settings.highSpeed;
    dialog.m_bNec98 = settings.nec98;
    dialog.DoModal();
    // Leaving without OK is no failure: nothing is written.
    if (!dialog.m_bAccepted) return true;
    settings.waitVSync = dialog.m_bWaitVSync != 0;
    settings.brightUp = dialog.m_bBrightUp != 0;
    settings.highSpeed = dialog.m_bHighSpeed != 0;
    settings.nec98 = dialog.m_bNec98 != 0;
    return SaveScreenSaverSettings(settings);
}
