// The program's entry: --help, --version and arguments the program cannot
// take are answered at once; otherwise the framework starts and runs the
// application object.
#include <iostream>
#include <new>

#include "app/command_line.h"
#include "app/demo_app.h"
#include "app/start_options.h"

int main(int argc, char** argv) {
    // The framework reports running out of memory while the program runs;
    // before its window system is up or after it is gone, one line does.
    try {
        if (const auto status = AnswerCommandLine(std::vector<std::string>(argv + 1, argv + argc),
                                                  std::cout, std::cerr, theStartOptions))
            return *status;
        return AfxRunProgram(argc, argv, theApp);
    } catch (const std::bad_alloc&) {
        std::cerr << "quil: out of memory\n";
        return 1;
    }
}
