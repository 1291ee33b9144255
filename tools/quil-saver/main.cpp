// The screen saver: the real program drawing into the window a screen saver
// gives it (or the root window), on Qt's X11 platform, in the window's own
// pixels. It reads no keys and shows no box; SIGTERM or SIGINT ends it.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "data/pack_folders.h"
#include "platform/qt/display_opening.h"
#include "platform/qt/foreign_window.h"
#include "platform/qt/qt_application.h"
#include "platform/qt/serious_messages.h"
#include "platform/qt/start_threads.h"
#include "platform/qt/window_system_loss.h"
#include "platform/win/install_folders.h"
#include "tools/quil-saver/saver_command.h"
#include "tools/quil-saver/saver_run.h"
#include "tools/quil-saver/termination_signals.h"

namespace {

std::string FirstLine(const char* text) {
    const std::string all = text;
    return all.substr(0, all.find('\n'));
}

// Installed, the saver lies in libexec/xscreensaver, a folder deeper than
// the programs in bin: the data of its installation is in ../../share from
// its folder, which is looked in before the desktop's data folders, as the
// program looks in ../share from its own. The folder the daemon started it
// in, and that folder's parent, are not looked in at all: anyone may leave
// a file there.
void FindTheInstallationsData() {
    SearchInstalledFoldersOnly();
    InstallFolders folders = HostInstallFolders();
    const std::filesystem::path share =
        std::filesystem::path(folders.executableFolder) / ".." / ".." / "share";
    folders.dataFolders.insert(folders.dataFolders.begin(), share.lexically_normal().string());
    ReplaceInstallFolders(&folders);
}

}  // namespace

int main(int argc, char** argv) {
    // Caught from the start: a saver may be ended as soon as it is started.
    TerminationSignals termination;
    std::string error;
    const std::optional<SaverCommand> command = ParseSaverCommand(
        std::vector<std::string>(argv + 1, argv + argc), std::getenv("XSCREENSAVER_WINDOW"), error);
    if (!command) {
        std::cerr << "quil-saver: " << error << " (" << FirstLine(kSaverUsage) << ")\n";
        return 2;
    }
    if (command->request == SaverRequest::Help) {
        std::cout << kSaverUsage;
        return 0;
    }
    if (command->request == SaverRequest::Version) {
        std::cout << "quil-saver " << QUIL_VERSION << '\n';
        return 0;
    }

    // Window ids are X11's; the window is drawn in its own pixels, whatever
    // scale the desktop gives its programs' windows.
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
    unsetenv("QT_SCALE_FACTOR");
    // A screen saver keeps what its hacks write.
    KeepOnlySeriousQtMessages();
    if (!CanMakeStartThreads(argv[0])) return 1;
    try {
        DisplayOpening opening(argv[0]);
        // The framework reads the Qt command line as the program's own,
        // which takes no arguments; the saver's stay out of it.
        int qtArgc = 1;
        QtApplication application(qtArgc, argv);
        opening.Opened();
        const WindowSystemLoss loss;
        FindTheInstallationsData();
        const std::unique_ptr<ForeignWindow> place =
            ForeignWindow::Open(command->options.window, error);
        if (place == nullptr) {
            std::cerr << "quil-saver: " << error << '\n';
            return 1;
        }
        return RunSaver(*place, command->options, termination, std::cerr);
    } catch (const std::bad_alloc&) {
        std::cerr << "quil-saver: out of memory\n";
        return 1;
    }
}
