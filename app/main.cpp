// The program's entry: the Qt application, then the framework's start and
// loop for the application object.
#include <QApplication>

#include "app/demo_app.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    return AfxWinMain(theApp);
}
