#include <QApplication>

#include "platform/afx_win_app.h"
#include "platform/qt/display_opening.h"

int AfxRunProgram(int argc, char** argv, CWinApp& app) {
    DisplayOpening opening(argv[0]);
    QApplication application(argc, argv);
    opening.Opened();
    // The desktop finds the program's entry, and with it its icon, by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral(QUIL_APP_ID));
    return AfxWinMain(app);
}
