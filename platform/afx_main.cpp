#include <QApplication>

#include "platform/afx_win_app.h"

int AfxRunProgram(int argc, char** argv, CWinApp& app) {
    QApplication application(argc, argv);
    return AfxWinMain(app);
}
