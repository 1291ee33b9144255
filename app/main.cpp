// The program's entry: the framework starts and runs the application object.
#include "app/demo_app.h"

int main(int argc, char** argv) { return AfxRunProgram(argc, argv, theApp); }
