// What a run of the program on the virtual clock is asked for, and the
// readers of its words: the headless renderer's command line and the page's
// test-mode query take the same seed, rate, keys, options and frame count.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// A key a run can press, by its name among the run's words.
enum class RenderKey { Space, F2, F4, F9, F11, Esc, P, AltF4 };

struct KeyPress {
    std::int64_t ms;  // pressed before the first frame whose clock is at ms or later
    RenderKey key;
};

// The frame rate as an exact fraction: numerator / denominator frames a second.
// The default is the demo's own: one 16 ms tick a frame.
struct FrameRate {
    std::int64_t numerator = 125;
    std::int64_t denominator = 2;
};

struct RunOptions {
    unsigned seed = 1;
    FrameRate fps;
    std::vector<KeyPress> keys;    // in the order they are pressed
    std::vector<int> optionBoxes;  // Options dialog check boxes to tick, by control id
    int frames = 0;                // 0: until the program ends or has played through
};

// The value named in table; names are taken in any case: F4, Esc, LOOP.
template <typename Value, std::size_t N>
std::optional<Value> FindByName(const std::pair<const char*, Value> (&table)[N], std::string name) {
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    for (const auto& [entryName, value] : table)
        if (name == entryName) return value;
    return std::nullopt;
}

// A whole decimal number from low to high, nothing else in text.
std::optional<long long> ParseNumber(const std::string& text, long long low, long long high);
// "62.5" as 125/2: from 1 to 1000 frames a second, with up to six decimals.
std::optional<FrameRate> ParseFrameRate(const std::string& text);
// MS:NAME, with MS up to a day of virtual time.
std::optional<KeyPress> ParseKeyPress(const std::string& text);
// The control id of an Options box by its name: loop, bright-up,
// wait-vsync, high-speed, nec (the switches quil and quil-saver take).
std::optional<int> ParseOptionBox(const std::string& text);

// Puts keys in the order they are pressed; keys given for the same time are
// pressed in the order given.
void SortKeyPresses(std::vector<KeyPress>& keys);
