// The words of the page's test mode: the query's seed, fps, key, option and
// frames, as the headless renderer takes them on its command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A key pressed before the first frame whose clock is at ms or later.
struct TestKeyPress {
    std::int64_t ms;
    unsigned virtualKey;
    unsigned modifiers;  // kHost* bits
};

struct TestRunOptions {
    unsigned seed = 1;
    // Frames a second as the exact fraction fpsNumerator / fpsDenominator;
    // the demo's own rate, one 16 ms tick a frame, unless given.
    std::int64_t fpsNumerator = 125;
    std::int64_t fpsDenominator = 2;
    std::vector<TestKeyPress> keys;  // in the order they are pressed
    std::vector<int> optionBoxes;    // Options dialog check boxes to tick, by control id
    int frames = 0;                  // 0: until the program ends or has played through
};

// The options of words such as {"--seed", "1", "--key", "0:space"}, or
// nothing with the reason in error.
std::optional<TestRunOptions> ParseTestRunOptions(const std::vector<std::string>& words,
                                                  std::string* error);
