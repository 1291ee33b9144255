#include "tools/quil-render/render_options.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>
#include <numeric>
#include <utility>

#include "app/resources/resource_ids.h"

const char* const kRenderUsage =
    "usage: quil-render [--seed N] [--fps F] [--key MS:NAME]... [--option NAME]... "
    "[--frames N] [--scale K] --out FILE.raw|FILE.y4m|NAME%05d.png";

namespace {

// Largest enlargement: a 320 x 200 frame stays below 16000 pixels wide.
constexpr long long kMaxScale = 50;
// Frame rates from 1 to 1000 frames a second, with up to six decimals.
constexpr std::int64_t kMaxFps = 1000;
constexpr int kMaxFpsDecimals = 6;
// Key times up to a day of virtual time.
constexpr long long kMaxKeyMs = 24LL * 60 * 60 * 1000;
// A padded frame number wider than this is no file name anybody wants.
constexpr int kMaxNumberWidth = 10;

const std::pair<const char*, RenderKey> kKeyNames[] = {
    {"space", RenderKey::Space}, {"f2", RenderKey::F2},        {"f4", RenderKey::F4},
    {"f9", RenderKey::F9},       {"f11", RenderKey::F11},      {"esc", RenderKey::Esc},
    {"p", RenderKey::P},         {"alt+f4", RenderKey::AltF4},
};

const std::pair<const char*, int> kOptionNames[] = {
    {"loop", IDC_LOOP},        {"waitvsync", IDC_WAIT_VSYNC},
    {"bright", IDC_BRIGHT_UP}, {"highspeed", IDC_HIGH_SPEED},
    {"nec98", IDC_NEC98},
};

// The value named in table; key and option names are taken in any case:
// F4, Esc, LOOP.
template <typename Value, std::size_t N>
std::optional<Value> FindByName(const std::pair<const char*, Value> (&table)[N], std::string name) {
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    for (const auto& [entryName, value] : table)
        if (name == entryName) return value;
    return std::nullopt;
}

std::optional<long long> ParseNumber(const std::string& text, long long low, long long high) {
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, result] = std::from_chars(text.data(), end, value);
    if (text.empty() || result != std::errc() || stop != end || value < low || value > high)
        return std::nullopt;
    return value;
}

// "62.5" as 125/2: digits, optionally a point and more digits.
std::optional<FrameRate> ParseFrameRate(const std::string& text) {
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
    const std::int64_t numerator = *wholePart * denominator + *decimalPart;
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

// NAME%05d.png: exactly one %d conversion, optionally with a zero flag and a
// width; "%%" stands for a percent sign. The pattern is never handed to printf.
std::optional<FrameNamePattern> ParsePngPattern(const std::string& text) {
    FrameNamePattern pattern;
    bool converted = false;
    std::string* part = &pattern.prefix;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            *part += text[i];
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '%') {
            *part += '%';
            ++i;
            continue;
        }
        if (converted) return std::nullopt;
        std::size_t at = i + 1;
        if (at < text.size() && text[at] == '0') {
            pattern.zeroPad = true;
            ++at;
        }
        std::size_t digits = at;
        while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
        if (digits > at) {
            const auto width = ParseNumber(text.substr(at, digits - at), 1, kMaxNumberWidth);
            if (!width) return std::nullopt;
            pattern.width = int(*width);
        }
        if (digits >= text.size() || text[digits] != 'd') return std::nullopt;
        converted = true;
        part = &pattern.suffix;
        i = digits;
    }
    if (!converted) return std::nullopt;
    return pattern;
}

}  // namespace

std::string FrameNamePattern::NameOf(int frame) const {
    std::string number = std::to_string(frame);
    if (number.size() < std::size_t(width))
        number.insert(0, std::size_t(width) - number.size(), zeroPad ? '0' : ' ');
    return prefix + number + suffix;
}

std::optional<RenderOptions> ParseRenderOptions(const std::vector<std::string>& args,
                                                std::string* error) {
    RenderOptions options;
    bool outGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool known = arg == "--seed" || arg == "--fps" || arg == "--key" ||
                           arg == "--option" || arg == "--frames" || arg == "--scale" ||
                           arg == "--out";
        if (!known) {
            *error = arg.size() > 1 && arg[0] == '-' ? "unknown option: " + arg
                                                     : "unexpected argument: " + arg;
            return std::nullopt;
        }
        if (i + 1 == args.size()) {
            *error = arg + " needs a value";
            return std::nullopt;
        }
        const std::string& value = args[++i];
        if (arg == "--seed") {
            const auto n = ParseNumber(value, 0, std::numeric_limits<unsigned>::max());
            if (!n) {
                *error = "--seed takes a number from 0 to 4294967295: " + value;
                return std::nullopt;
            }
            options.seed = unsigned(*n);
        } else if (arg == "--fps") {
            const auto rate = ParseFrameRate(value);
            if (!rate) {
                *error = "--fps takes a rate from 1 to 1000, such as 60 or 62.5: " + value;
                return std::nullopt;
            }
            options.fps = *rate;
        } else if (arg == "--key") {
            const auto press = ParseKeyPress(value);
            if (!press) {
                *error =
                    "--key takes MS:NAME with NAME one of space, f2, f4, f9, f11, esc, p, "
                    "alt+f4: " +
                    value;
                return std::nullopt;
            }
            options.keys.push_back(*press);
        } else if (arg == "--option") {
            const auto box = FindByName(kOptionNames, value);
            if (!box) {
                *error =
                    "--option takes one of loop, waitvsync, bright, highspeed, nec98: " + value;
                return std::nullopt;
            }
            options.optionBoxes.push_back(*box);
        } else if (arg == "--frames") {
            const auto n = ParseNumber(value, 1, std::numeric_limits<int>::max());
            if (!n) {
                *error = "--frames takes a count from 1: " + value;
                return std::nullopt;
            }
            options.frames = int(*n);
        } else if (arg == "--scale") {
            const auto n = ParseNumber(value, 1, kMaxScale);
            if (!n) {
                *error =
                    "--scale takes a factor from 1 to " + std::to_string(kMaxScale) + ": " + value;
                return std::nullopt;
            }
            options.scale = int(*n);
        } else {
            options.out = value;
            outGiven = true;
        }
    }
    if (!outGiven) {
        *error = "no --out given";
        return std::nullopt;
    }
    if (options.out.ends_with(".raw")) {
        options.format = FrameFormat::Raw;
    } else if (options.out.ends_with(".y4m")) {
        options.format = FrameFormat::Y4m;
    } else if (options.out.ends_with(".png")) {
        const auto pattern = ParsePngPattern(options.out);
        if (!pattern) {
            *error = "PNG output needs one frame number in its name, such as frame%05d.png: " +
                     options.out;
            return std::nullopt;
        }
        options.format = FrameFormat::Png;
        options.pngNames = *pattern;
    } else {
        *error = "--out must end in .raw, .y4m or .png: " + options.out;
        return std::nullopt;
    }
    // Raw frames are the index plane itself, always 320 x 200.
    if (options.format == FrameFormat::Raw && options.scale != 1) {
        *error = "raw frames cannot be scaled";
        return std::nullopt;
    }
    // Keys given for the same time are pressed in the order given.
    std::stable_sort(options.keys.begin(), options.keys.end(),
                     [](const KeyPress& a, const KeyPress& b) { return a.ms < b.ms; });
    return options;
}
