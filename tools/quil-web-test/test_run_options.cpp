/*
 * Reads the test mode's words as pairs of a name and a value and gathers them into one options
 * object. Each kind of value has its own small parser that returns nothing or false on bad text,
 * and the main function turns that into the error message. The first bad pair ends the parse, so
 * the caller gets either complete options or a reason. At the end the key presses are put in order
 * of time.
 */
#include "tools/quil-web-test/test_run_options.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <numeric>
#include <utility>

#include "app/resources/resource_ids.h"
#include "platform/afx_virtual_keys.h"
#include "platform/host/host_window.h"

namespace {

constexpr long long kMaxFps = 1000;
// Six decimals make the denominator at most 1,000,000 and fit the 999999 limit in ParseFrameRate;
// the two must change together.
constexpr int kMaxFpsDecimals = 6;
// Key times up to a day of virtual time.
constexpr long long kMaxKeyMs = 24LL * 3600 * 1000;

struct KeyName {
    const char* name;
    unsigned virtualKey;
    unsigned modifiers;
};

// These names must be in lower case, since the given ones are lowered before they are compared.
const KeyName kKeyNames[] = {
    {"space", VK_SPACE, 0}, {"f2", VK_F2, 0},      {"f4", VK_F4, 0}, {"f9", VK_F9, 0},
    {"f11", VK_F11, 0},     {"esc", VK_ESCAPE, 0}, {"p", 'P', 0},    {"alt+f4", VK_F4, kHostAlt},
};

const std::pair<const char*, int> kOptionNames[] = {
    {"loop", IDC_LOOP},        {"waitvsync", IDC_WAIT_VSYNC},
    {"bright", IDC_BRIGHT_UP}, {"highspeed", IDC_HIGH_SPEED},
    {"nec98", IDC_NEC98},
};

// Names are taken in any case.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// The whole text must be a number from low to high, both included: "12x" stops before the end and
// fails, as do empty text, a leading plus or space, and a value too large for long long.
std::optional<long long> ParseNumber(const std::string& text, long long low, long long high) {
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, result] = std::from_chars(text.data(), end, value);
    if (text.empty() || result != std::errc() || stop != end || value < low || value > high)
        return std::nullopt;
    return value;
}

// "62.5" as 125/2: digits, optionally a point and more digits.
bool ParseFrameRate(const std::string& text, TestRunOptions& options) {
    const std::size_t point = text.find('.');
    const std::string whole = text.substr(0, point);
    const std::string decimals = point == std::string::npos ? "" : text.substr(point + 1);
    if (decimals.size() > std::size_t(kMaxFpsDecimals) ||
        (point != std::string::npos && decimals.empty()))
        return false;
    const auto wholePart = ParseNumber(whole, 0, kMaxFps);
    const auto decimalPart =
        decimals.empty() ? std::optional<long long>(0) : ParseNumber(decimals, 0, 999999);
    if (!wholePart || !decimalPart) return false;
    std::int64_t denominator = 1;
    for (std::size_t i = 0; i < decimals.size(); ++i) denominator *= 10;
    // "62.5" gives 62 * 10 + 5 = 625 over 10, and the common divisor 5 makes it 125/2; "62.50"
    // ends at the same fraction.
    const std::int64_t numerator = *wholePart * denominator + *decimalPart;
    // The limits hold for the rate with its decimals: "0.5" gives 5, under 10, and "1000.5" gives
    // 10005, over 10000, so both fail.
    if (numerator < denominator || numerator > kMaxFps * denominator) return false;
    const std::int64_t common = std::gcd(numerator, denominator);
    options.fpsNumerator = numerator / common;
    options.fpsDenominator = denominator / common;
    return true;
}

// "1500:Alt+F4" is split at the first colon into 1500 ms and the name "alt+f4", which gives VK_F4
// with kHostAlt.
std::optional<TestKeyPress> ParseKeyPress(const std::string& text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos) return std::nullopt;
    const auto ms = ParseNumber(text.substr(0, colon), 0, kMaxKeyMs);
    const std::string name = Lower(text.substr(colon + 1));
    const auto* key = std::find_if(std::begin(kKeyNames), std::end(kKeyNames),
                                   [&](const KeyName& k) { return name == k.name; });
    if (!ms || key == std::end(kKeyNames)) return std::nullopt;
    return TestKeyPress{*ms, key->virtualKey, key->modifiers};
}

std::optional<int> ParseOption(const std::string& text) {
    const std::string name = Lower(text);
    for (const auto& [optionName, box] : kOptionNames)
        if (name == optionName) return box;
    return std::nullopt;
}

}  // namespace

std::optional<TestRunOptions> ParseTestRunOptions(const std::vector<std::string>& words,
                                                  std::string* error) {
    TestRunOptions options;
    // Words go in twos, so an odd count leaves the last without a value; that is reported even
    // when the word itself is unknown.
    for (std::size_t i = 0; i < words.size(); i += 2) {
        const std::string& word = words[i];
        if (i + 1 == words.size()) {
            *error = word + " needs a value";
            return std::nullopt;
        }
        const std::string& value = words[i + 1];
        bool good = true;
        if (word == "--seed") {
            const auto n = ParseNumber(value, 0, 0xFFFFFFFFLL);
            if (n) options.seed = unsigned(*n);
            good = n.has_value();
        } else if (word == "--fps") {
            good = ParseFrameRate(value, options);
        } else if (word == "--key") {
            const auto press = ParseKeyPress(value);
            // Keys and boxes add up over repeated words, while a repeated seed, fps or frames
            // replaces the earlier one.
            if (press) options.keys.push_back(*press);
            good = press.has_value();
        } else if (word == "--option") {
            const auto box = ParseOption(value);
            if (box) options.optionBoxes.push_back(*box);
            good = box.has_value();
        } else if (word == "--frames") {
            const auto n = ParseNumber(value, 1, 100000000);
            if (n) options.frames = int(*n);
            good = n.has_value();
        } else {
            *error = "unknown word: " + word;
            return std::nullopt;
        }
        if (!good) {
            *error = "bad " + word.substr(2) + ": " + value;
            return std::nullopt;
        }
    }
    // Keys given for the same time are pressed in the order given.
    std::stable_sort(options.keys.begin(), options.keys.end(),
                     [](const TestKeyPress& a, const TestKeyPress& b) { return a.ms < b.ms; });
    return options;
}
