// The program's entry: --help and --version are answered at once; otherwise
// the framework starts and runs the application object.
#include <iostream>

#include "app/demo_app.h"
#include "app/information_request.h"

int main(int argc, char** argv) {
    if (const auto status =
            AnswerInformationRequest(std::vector<std::string>(argv + 1, argv + argc), std::cout))
        return *status;
    return AfxRunProgram(argc, argv, theApp);
}
