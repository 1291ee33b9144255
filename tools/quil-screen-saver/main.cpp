// quil.scr: the demo as a Windows screen saver (/s full screen, /p HWND in
// the preview window, /c or nothing: its settings). A command line it
// cannot take ends it with status 2.
#include <string>
#include <vector>

#include "app/resources/resource_tables.h"
#include "platform/host/host.h"
#include "tools/quil-screen-saver/screen_saver_command.h"
#include "tools/quil-screen-saver/screen_saver_run.h"
#include "tools/quil-screen-saver/screen_saver_settings.h"

int main(int argc, char** argv) {
    std::string error;
    const auto command =
        ParseScreenSaverCommand(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!command) return 2;
    // The program's own command line is its name alone.
    int programArgc = 1;
    return TheHost().RunProgram(programArgc, argv, [&] {
        if (command->mode == ScreenSaverMode::Configure) {
            RegisterResources(QuilResources());
            return ConfigureScreenSaver() ? 0 : 1;
        }
        return RunScreenSaver(LoadScreenSaverSettings(), command->window);
    });
}
