// Fuzzes quil's command line (the input split at zero bytes into
// arguments): the program's own options, the framework's flags and Qt's
// options. It is answered with the usage or the version and 0, refused with
// the reason and a hint and 2, or passed on to start the program with
// nothing said.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/start_options.h"
#include "fuzz/seed_writer.h"
#include "fuzz/zero_separated.h"

namespace {

fuzz::Seeds MakeSeeds() {
    return {
        {"none.args", fuzz::JoinWithZeros({})},
        {"framework.args", fuzz::JoinWithZeros({"/nologo", "-Embedding", "/p", "file.txt"})},
        {"qt.args", fuzz::JoinWithZeros({"-platform", "offscreen", "--display=:1", "-style"})},
        {"help.args", fuzz::JoinWithZeros({"--version", "--help=x"})},
    };
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::WriteSeedsIfAsked(*argc, *argv, MakeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> arguments = fuzz::SplitAtZeros(data, size);
    if (size == 0) arguments.clear();
    std::ostringstream out, err;
    StartOptions start;
    const std::optional<int> status = AnswerCommandLine(arguments, out, err, start);
    const std::string said = out.str() + err.str();
    if (!status) {
        if (!said.empty()) std::abort();
    } else if (*status == 0) {
        if (!err.str().empty() ||
            !(out.str().starts_with("Usage: quil") || out.str().starts_with("quil ")))
            std::abort();
    } else if (*status == 2) {
        // The reason (which quotes the argument as given), then the hint.
        const std::string lines = err.str();
        if (!out.str().empty() || !lines.starts_with("quil: ") ||
            !lines.ends_with("\nTry 'quil --help' for more information.\n"))
            std::abort();
    } else {
        std::abort();
    }
    return 0;
}
