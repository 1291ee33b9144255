// The headless renderer: the real program on Qt's offscreen platform,
// whatever QT_QPA_PLATFORM says, writing what each present shows. The
// offscreen platform runs the same Qt host that users run, only without a
// screen; its screen is made just large enough for the run.
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QTemporaryFile>
#include <cstdlib>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "platform/qt/qt_application.h"
#include "platform/qt/serious_messages.h"
#include "tools/quil-render/interruption.h"
#include "tools/quil-render/render_command.h"

namespace {

// Nothing reads what the offscreen screen shows, yet Qt paints the full
// screen picture onto it every frame: a 320 x 240 screen, the smallest that
// shows the 320 x 200 mode at its 4:3 shape, costs least.
constexpr char kScreenConfiguration[] =
    R"({"screens": [{"name": "quil-render", "x": 0, "y": 0, "width": 320, "height": 240,)"
    R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";

// Chooses the offscreen platform with its small screen: a tool without a
// screen never depends on (or is ended by) the desktop's display server.
// The configuration file must outlive the application's start.
void ChooseOffscreenPlatform(QTemporaryFile& configuration) {
    if (!configuration.open() || configuration.write(kScreenConfiguration) < 0 ||
        !configuration.flush()) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        return;
    }
    const std::string platform = "offscreen:configfile=" + configuration.fileName().toStdString();
    setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
}

// A standard stream the caller closed is held on /dev/null for reading only,
// so that no file the run opens takes its number and writes to it fail.
void HoldClosedStandardStreams() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd)
        if (::fcntl(fd, F_GETFD) < 0 && ::open("/dev/null", O_RDONLY) != fd) std::abort();
}

}  // namespace

int main(int argc, char** argv) {
    HoldClosedStandardStreams();
    CatchInterruptions();
    KeepOnlySeriousQtMessages();
    QTemporaryFile configuration;
    ChooseOffscreenPlatform(configuration);
    // The framework reads the Qt command line as the program's own, which
    // takes no arguments; the renderer's stay out of it.
    int qtArgc = 1;
    try {
        QtApplication application(qtArgc, argv);
        return RunRenderCommand(std::vector<std::string>(argv + 1, argv + argc), std::cout,
                                std::cerr, isatty(STDERR_FILENO) != 0);
    } catch (const std::bad_alloc&) {
        std::cerr << "quil-render: out of memory\n";
        return 2;
    }
}
