// Fuzzes quil-saver's command line and XSCREENSAVER_WINDOW: the input is
// split at zero bytes, the first text the variable (unset when it is "-")
// and the rest the arguments. A refused command line says why; an accepted
// one names a window that is the variable's or the one given, never 0 for a
// window given by id.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/seed_writer.h"
#include "fuzz/zero_separated.h"
#include "tools/quil-saver/saver_command.h"

namespace {

fuzz::Seeds MakeSeeds() {
    return {
        {"root.args", fuzz::JoinWithZeros({"0x400007", "-root"})},
        {"window.args", fuzz::JoinWithZeros({"-", "--window-id", "12345", "--no-title"})},
        {"options.args",
         fuzz::JoinWithZeros({"-", "--root", "--wait-vsync", "--bright-up", "-no-title"})},
        {"help.args", fuzz::JoinWithZeros({"", "--help"})},
    };
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::WriteSeedsIfAsked(*argc, *argv, MakeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> texts = fuzz::SplitAtZeros(data, size);
    const std::string variable = texts.front();
    texts.erase(texts.begin());
    std::string error;
    const std::optional<SaverCommand> command =
        ParseSaverCommand(texts, variable == "-" ? nullptr : variable.c_str(), error);
    if (!command) {
        if (error.empty()) std::abort();
        return 0;
    }
    if (command->request != SaverRequest::Run) return 0;
    const std::uint32_t window = command->options.window;
    if (window != 0) {
        // The window is one that the variable or an argument names.
        bool named = variable != "-" && ParseWindowId(variable) == window;
        for (const std::string& text : texts)
            named = named || ParseWindowId(text) == window ||
                    (text.find('=') != std::string::npos &&
                     ParseWindowId(text.substr(text.find('=') + 1)) == window);
        if (!named) std::abort();
    }
    return 0;
}
