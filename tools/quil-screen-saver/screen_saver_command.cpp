/*
 * Turns the arguments into a mode and, for a preview, a window handle. The first argument is cut
 * into a sign, a letter and an optional value after a colon; without one, the next argument is
 * taken as the value. The letter decides whether that value is required, refused or ignored. Last,
 * leftover arguments are refused, except for the settings.
 */
#include "tools/quil-screen-saver/screen_saver_command.h"

#include <cctype>
#include <charconv>

namespace {

// A window handle in decimal, as Windows writes it; not 0.
std::optional<std::uintptr_t> ParseWindow(const std::string& text) {
    // The type is unsigned, so from_chars takes no minus sign; empty text, overflow and trailing
    // text, as in "12x", fail too.
    std::uintptr_t value = 0;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (failure != std::errc() || end != text.data() + text.size() || value == 0)
        return std::nullopt;
    return value;
}

}  // namespace

std::optional<ScreenSaverCommand> ParseScreenSaverCommand(const std::vector<std::string>& args,
                                                          std::string& error) {
    ScreenSaverCommand command;
    if (args.empty()) return command;
    const std::string& first = args[0];
    if (first.size() < 2 || (first[0] != '/' && first[0] != '-')) {
        error = "unknown argument '" + first + "'";
        return std::nullopt;
    }
    const char letter = char(std::tolower(static_cast<unsigned char>(first[1])));
    // The window comes after a colon or as the next argument.
    std::string window;
    // Counts the arguments that belong to the command: 2 when the window came as the next one, so
    // "/p 123 x" fails on x.
    std::size_t used = 1;
    if (first.size() > 2) {
        if (first[2] != ':') {
            error = "unknown argument '" + first + "'";
            return std::nullopt;
        }
        window = first.substr(3);
    } else if (args.size() > 1) {
        window = args[1];
        used = 2;
    }
    switch (letter) {
        case 's':
            command.mode = ScreenSaverMode::Run;
            if (first.size() > 2) {
                error = "/s takes no window";
                return std::nullopt;
            }
            // The next argument was taken for a window above; giving it back makes "/s 123" fail
            // as an unexpected argument.
            used = 1;
            break;
        case 'c':
            // The window to own the settings is not needed: they open alone.
            command.mode = ScreenSaverMode::Configure;
            break;
        case 'p': {
            command.mode = ScreenSaverMode::Preview;
            const auto handle = ParseWindow(window);
            if (!handle) {
                error = window.empty() ? "/p needs a window" : "'" + window + "' is no window";
                return std::nullopt;
            }
            command.window = *handle;
            break;
        }
        default:
            error = "unknown argument '" + first + "'";
            return std::nullopt;
    }
    if (args.size() > used && command.mode != ScreenSaverMode::Configure) {
        error = "unexpected argument '" + args[used] + "'";
        return std::nullopt;
    }
    return command;
}
