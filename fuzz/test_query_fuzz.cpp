// Fuzzes the page's test-mode words: the input is split at zero bytes into
// the words the page makes of its query; accepted words must describe a run
// the page can make (a rate in range, keys in the order they are pressed).
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/seed_writer.h"
#include "fuzz/zero_separated.h"
#include "tools/headless-run/test_run_options.h"

namespace {

fuzz::Seeds MakeSeeds() {
    return {
        {"programme.words",
         fuzz::JoinWithZeros({"--seed", "1", "--fps", "62.5", "--key", "0:space"})},
        {"loop.words",
         fuzz::JoinWithZeros({"--key", "0:space", "--option", "loop", "--frames", "4600"})},
        {"keys.words",
         fuzz::JoinWithZeros({"--key", "900:P", "--key", "100:alt+f4", "--key", "100:F9"})},
        {"bogus.words", fuzz::JoinWithZeros({"--bogus", "x"})},
    };
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::WriteSeedsIfAsked(*argc, *argv, MakeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The words each end in a zero byte; what follows the last one is a word
    // cut short.
    std::vector<std::string> words = fuzz::SplitAtZeros(data, size);
    if (words.back().empty()) words.pop_back();
    std::string error;
    const auto options = ParseTestRunOptions(words, &error);
    if (!options) {
        if (error.empty()) std::abort();
        return 0;
    }
    const bool rateInRange = options->fps.numerator >= options->fps.denominator &&
                             options->fps.numerator <= 1000 * options->fps.denominator;
    const bool ordered =
        std::is_sorted(options->keys.begin(), options->keys.end(),
                       [](const KeyPress& a, const KeyPress& b) { return a.ms < b.ms; });
    if (!rateInRange || !ordered || options->frames < 0) std::abort();
    return 0;
}
