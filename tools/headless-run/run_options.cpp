/*
 * Turns the words of a run request into checked values: numbers, an exact frame rate, timed key
 * presses and option box ids. Each parser returns nothing for a word it can't take in full, so
 * callers need only test the result. The rate and key parsers build on ParseNumber for digits and
 * limits, while key and option names go through FindByName and the two tables.
 */
#include "tools/headless-run/run_options.h"

#include <charconv>
#include <numeric>

#include "app/resources/resource_ids.h"

namespace {

// Frame rates from 1 to 1000 frames a second, with up to six decimals.
constexpr std::int64_t kMaxFps = 1000;
// Tied to the 999999 limit in ParseFrameRate: both must change together.
constexpr int kMaxFpsDecimals = 6;
// Key times up to a day of virtual time.
constexpr long long kMaxKeyMs = 24LL * 60 * 60 * 1000;

// FindByName lowers only the name it is given, so entries here must be lower case to match.
const std::pair<const char*, RenderKey> kKeyNames[] = {
    {"space", RenderKey::Space}, {"f2", RenderKey::F2},        {"f4", RenderKey::F4},
    {"f9", RenderKey::F9},       {"f11", RenderKey::F11},      {"esc", RenderKey::Esc},
    {"p", RenderKey::P},         {"alt+f4", RenderKey::AltF4},
};

const std::pair<const char*, int> kOptionNames[] = {
    {"loop", IDC_LOOP},
    {"bright-up", IDC_BRIGHT_UP},
    {"wait-vsync", IDC_WAIT_VSYNC},
    {"high-speed", IDC_HIGH_SPEED},
    {"nec", IDC_NEC98},
};

}  // namespace

std::optional<long long> ParseNumber(const std::string& text, long long low, long long high) {
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, result] = std::from_chars(text.data(), end, value);
    // An overflowing number fails through result, and trailing characters leave stop short of end.
    if (text.empty() || result != std::errc() || stop != end || value < low || value > high)
        return std::nullopt;
    return value;
}

std::optional<FrameRate> ParseFrameRate(const std::string& text) {
    // Digits, optionally a point and more digits.
    const std::size_t point = text.find('.');
    const std::string whole = text.substr(0, point);
    const std::string decimals = point == std::string::npos ? "" : text.substr(point + 1);
    if (whole.empty() || decimals.size() > std::size_t(kMaxFpsDecimals) ||
        (point != std::string::npos && decimals.empty()))
        return std::nullopt;
    const auto wholePart = ParseNumber(whole, 0, kMaxFps);
    const auto decimalPart =
        decimals.empty() ? std::optional<long long>(0) : ParseNumber(decimals, 0, 999999);
    if (!wholePart || !decimalPart) return std::nullopt;
    std::int64_t denominator = 1;
    for (std::size_t i = 0; i < decimals.size(); ++i) denominator *= 10;
    // For "62.5" this is 62 * 10 + 5 = 625 over 10, which the gcd of 5 reduces to 125/2.
    const std::int64_t numerator = *wholePart * denominator + *decimalPart;
    // The whole part alone can't settle the range: "0.5" and "1000.5" both get this far and fail
    // here.
    if (numerator < denominator || numerator > kMaxFps * denominator) return std::nullopt;
    const std::int64_t common = std::gcd(numerator, denominator);
    return FrameRate{numerator / common, denominator / common};
}

std::optional<KeyPress> ParseKeyPress(const std::string& text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos) return std::nullopt;
    const auto ms = ParseNumber(text.substr(0, colon), 0, kMaxKeyMs);
    const auto key = FindByName(kKeyNames, text.substr(colon + 1));
    if (!ms || !key) return std::nullopt;
    return KeyPress{*ms, *key};
}

std::optional<int> ParseOptionBox(const std::string& text) {
    return FindByName(kOptionNames, text);
}

void SortKeyPresses(std::vector<KeyPress>& keys) {
    // The run walks the keys with one index and stops at the first not yet due, so an unsorted
    // late key would hold back earlier ones.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const KeyPress& a, const KeyPress& b) { return a.ms < b.ms; });
}
