/*
 * Reads a test run's words as name and value pairs and fills a RunOptions that starts from its
 * defaults. Each value goes to its parser in run_options, and the first bad pair ends the reading
 * with a message in error. A repeated seed, rate or frame count replaces the earlier one, while
 * keys and option boxes add up.
 */
#include "tools/headless-run/test_run_options.h"

std::optional<RunOptions> ParseTestRunOptions(const std::vector<std::string>& words,
                                              std::string* error) {
    RunOptions options;
    // The words are the page query's names with "--" before them.
    const auto nameOf = [](const std::string& word) {
        return word.starts_with("--") ? word.substr(2) : word;
    };
    for (std::size_t i = 0; i < words.size(); i += 2) {
        const std::string& word = words[i];
        // Checked before the name, so an unknown word standing last is reported as lacking a
        // value.
        if (i + 1 == words.size()) {
            *error = nameOf(word) + " needs a value";
            return std::nullopt;
        }
        const std::string& value = words[i + 1];
        bool good = true;
        if (word == "--seed") {
            const auto n = ParseNumber(value, 0, 0xFFFFFFFFLL);
            if (n) options.seed = unsigned(*n);
            good = n.has_value();
        } else if (word == "--fps") {
            const auto rate = ParseFrameRate(value);
            if (rate) options.fps = *rate;
            good = rate.has_value();
        } else if (word == "--key") {
            const auto press = ParseKeyPress(value);
            if (press) options.keys.push_back(*press);
            good = press.has_value();
        } else if (word == "--option") {
            const auto box = ParseOptionBox(value);
            if (box) options.optionBoxes.push_back(*box);
            good = box.has_value();
        } else if (word == "--frames") {
            // Zero is refused because RunOptions uses it for a run without a frame count.
            const auto n = ParseNumber(value, 1, 100000000);
            if (n) options.frames = int(*n);
            good = n.has_value();
        } else {
            *error = "unknown word: " + nameOf(word);
            return std::nullopt;
        }
        if (!good) {
            *error = "bad " + nameOf(word) + ": " + value;
            return std::nullopt;
        }
    }
    SortKeyPresses(options.keys);
    return options;
}
