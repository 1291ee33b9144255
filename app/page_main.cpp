// The program's entry in a web page: a page has no command line of the
// user's to answer (the words of its test mode are the host's), so the
// framework starts at once and runs the application object.
#include <iostream>
#include <new>

#include "app/demo_app.h"

int main(int argc, char** argv) {
    try {
        return AfxRunProgram(argc, argv, theApp);
    } catch (const std::bad_alloc&) {
        std::cerr << "quil: out of memory\n";
        return 1;
    }
}
