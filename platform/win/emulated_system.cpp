/*
 * Builds a description of the pretended system from a comma-separated text and hands out the one
 * in effect. The text is cut into words, and each word changes one field of a default
 * EmulatedSystem, so fields without a word keep their defaults. Two function-local statics hold
 * the state: the system parsed from the environment and an optional override, which wins while it
 * is set. The palette lookup at the end is a fixed table that depends on neither.
 */
#include "platform/win/emulated_system.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace {

// "WxHxB" with three positive decimal numbers.
std::optional<EmulatedDisplayMode> ParseMode(std::string_view text) {
    DWORD values[3] = {};
    for (int i = 0; i < 3; ++i) {
        const char* end = text.data() + text.size();
        const auto [next, error] = std::from_chars(text.data(), end, values[i]);
        // from_chars takes no leading blanks or plus sign and reports a number too large for DWORD
        // as an error, so those texts fail here along with an empty field and a zero.
        if (error != std::errc() || values[i] == 0) return std::nullopt;
        text.remove_prefix(next - text.data());
        if (i < 2) {
            if (text.empty() || text.front() != 'x') return std::nullopt;
            text.remove_prefix(1);
        }
    }
    // Anything after the third number spoils the mode: "640x480x8" passes, "640x480x8x" does not.
    if (!text.empty()) return std::nullopt;
    return EmulatedDisplayMode{values[0], values[1], values[2]};
}

std::optional<std::vector<EmulatedDisplayMode>> ParseModes(std::string_view text) {
    std::vector<EmulatedDisplayMode> modes;
    while (true) {
        const auto plus = text.find('+');
        const auto mode = ParseMode(text.substr(0, plus));
        // One bad mode rejects the whole list, so an empty list or a trailing '+' fails too, and
        // the caller keeps its previous modes.
        if (!mode) return std::nullopt;
        modes.push_back(*mode);
        if (plus == std::string_view::npos) return modes;
        text.remove_prefix(plus + 1);
    }
}

// Returns false for a word that changed nothing. Words match exactly, including letter case, and
// when two words set the same field the later one wins.
bool ApplyWord(EmulatedSystem& system, std::string_view word) {
    if (word == "win95") {
        system.platformId = VER_PLATFORM_WIN32_WINDOWS;
    } else if (word == "win32s") {
        system.platformId = VER_PLATFORM_WIN32s;
    } else if (word == "no-dibsection") {
        system.hasCreateDIBSection = false;
    } else if (word == "no-wing") {
        system.hasWinG = false;
    } else if (word == "no-ddraw") {
        system.hasDirectDraw = false;
    } else if (word == "fake-ddraw") {
        system.fakeDirectDraw = true;
    } else if (word == "wing-bottom-up") {
        system.wingRecommendsTopDown = false;
    } else if (word == "sysmem-flip") {
        system.flipChainInSystemMemory = true;
    } else if (word.starts_with("modes=")) {
        const auto modes = ParseModes(word.substr(6));
        if (!modes) return false;
        system.displayModes = *modes;
    } else {
        return false;
    }
    return true;
}

EmulatedSystem SystemFromEnvironment() {
    const char* text = std::getenv("QUIL_SYSTEM");
    std::vector<std::string> unknown;
    EmulatedSystem system = ParseEmulatedSystem(text ? text : "", &unknown);
    if (!unknown.empty()) {
        std::string words;
        for (const auto& word : unknown) words += (words.empty() ? "" : ", ") + word;
        std::fprintf(stderr, "QUIL_SYSTEM: unknown words ignored: %s\n", words.c_str());
    }
    return system;
}

const EmulatedSystem& EnvironmentSystem() {
    // The static is initialised on the first call only, so later changes to the environment
    // variable have no effect in this process.
    static const EmulatedSystem system = SystemFromEnvironment();
    return system;
}

std::optional<EmulatedSystem>& TestSystem() {
    static std::optional<EmulatedSystem> system;
    return system;
}

}  // namespace

EmulatedSystem ParseEmulatedSystem(const std::string& text, std::vector<std::string>* unknown) {
    EmulatedSystem system;
    std::string_view rest = text;
    while (!rest.empty()) {
        const auto comma = rest.find(',');
        const std::string_view word = rest.substr(0, comma);
        // Empty words, as in "win95,,no-wing", are skipped silently. A malformed modes= word
        // counts as unknown as a whole. With a null unknown, such words are dropped without a
        // report.
        if (!word.empty() && !ApplyWord(system, word) && unknown) unknown->emplace_back(word);
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return system;
}

const EmulatedSystem& CurrentEmulatedSystem() {
    const auto& test = TestSystem();
    // While an override is set the environment is not even read. A reference to the override is
    // valid only until ResetEmulatedSystem destroys it.
    return test ? *test : EnvironmentSystem();
}

void SetEmulatedSystem(const EmulatedSystem& system) { TestSystem() = system; }

void ResetEmulatedSystem() { TestSystem().reset(); }

PALETTEENTRY SystemPaletteEntry(int i) {
    static constexpr PALETTEENTRY kLow[10] = {
        {0, 0, 0, 0},       {128, 0, 0, 0},    {0, 128, 0, 0},   {128, 128, 0, 0},
        {0, 0, 128, 0},     {128, 0, 128, 0},  {0, 128, 128, 0}, {192, 192, 192, 0},
        {192, 220, 192, 0}, {166, 202, 240, 0}};
    static constexpr PALETTEENTRY kHigh[10] = {
        {255, 251, 240, 0}, {160, 160, 164, 0}, {128, 128, 128, 0}, {255, 0, 0, 0},
        {0, 255, 0, 0},     {255, 255, 0, 0},   {0, 0, 255, 0},     {255, 0, 255, 0},
        {0, 255, 255, 0},   {255, 255, 255, 0}};
    if (i >= 0 && i < 10) return kLow[i];
    // The last ten entries mirror the low block at the top of the 256: index 250 reads kHigh[4],
    // pure green. Indexes outside 0 to 255 get black like the middle ones.
    if (i >= 246 && i < 256) return kHigh[i - 246];
    return {0, 0, 0, 0};
}
