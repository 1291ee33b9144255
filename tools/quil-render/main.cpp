// The headless renderer: the program on Qt's offscreen platform (unless
// QT_QPA_PLATFORM says otherwise), writing what each present shows.
#include <QApplication>
#include <cstdlib>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "platform/qt/qt_application.h"
#include "tools/quil-render/render_command.h"

namespace {

// Qt's notes about the offscreen platform (window hints it ignores, paths it
// defaults) are no news to the user; what goes wrong badly still shows.
void KeepSeriousMessages(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::cerr << qPrintable(qFormatLogMessage(type, context, text)) << '\n';
}

}  // namespace

int main(int argc, char** argv) {
    qInstallMessageHandler(KeepSeriousMessages);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The framework reads the Qt command line as the program's own, which
    // takes no arguments; the renderer's stay out of it.
    int qtArgc = 1;
    try {
        QtApplication application(qtArgc, argv);
        return RunRenderCommand(std::vector<std::string>(argv + 1, argv + argc), std::cout,
                                std::cerr);
    } catch (const std::bad_alloc&) {
        std::cerr << "quil-render: out of memory\n";
        return 2;
    }
}
