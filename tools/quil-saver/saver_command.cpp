/*
 * Turns the arguments and the value of XSCREENSAVER_WINDOW into one SaverCommand, or into nothing
 * with a reason for the user. A single pass brings each option to its two-dash form, splits off a
 * value and fills in the command. Where to draw is settled only after that pass, so the order of
 * --root and --window-id does not matter. Ids from the command line and from the variable go
 * through the same strict parser.
 */
#include "tools/quil-saver/saver_command.h"

#include <charconv>

namespace {

// One picture a 16 ms tick is the most there is to show.
constexpr int kMaxFps = 62;

}  // namespace

// The caller prints the text up to the first line break after an error, so the first line has to
// make sense alone. The range given for --fps repeats kMaxFps by hand, as does the error in the
// parser.
const char kSaverUsage[] =
    "Usage: quil-saver --root | --window-id ID [--no-title] [--wait-vsync] [--bright-up]\n"
    "                  [--fps N]\n"
    "       quil-saver --help | --version\n"
    "\n"
    "Quil as a screen saver: after a short title the demo's tunnel plays again and\n"
    "again, full size at 4:3 with black bars, in the window a screen saver gives it.\n"
    "\n"
    "  --root          draw in the window that XSCREENSAVER_WINDOW names (decimal\n"
    "                  or 0x hex), else in the root window\n"
    "  --window-id ID  draw in window ID (decimal or 0x hex), as a preview does;\n"
    "                  it wins over --root and XSCREENSAVER_WINDOW\n"
    "  --no-title      LOOP only: the tunnel from the start, without the title\n"
    "  --wait-vsync    WAIT VSYNC: wait for the screen's refresh before each picture\n"
    "  --bright-up     Bright UP: brighter colours\n"
    "  --fps N         show at most N pictures a second (1 to 62); the demo's\n"
    "                  time runs on in its 16 ms steps, so it plays no slower\n"
    "  --help          this text\n"
    "  --version       the version\n"
    "\n"
    "Options may be written with one dash too, as XScreenSaver writes them.\n"
    "SIGTERM or SIGINT ends it with status 0, and so does the window going away.\n"
    "QUIL_SCALE chooses the filter (sharp, integer, nearest), as for quil.\n";

// from_chars knows no 0x prefix, so it is skipped here: "0x1F" is read from "1F" as 31. A bare
// "0x" is too short to count as hex and fails as decimal at the x. The whole text must be used up,
// so "12ab" is refused too.
std::optional<std::uint32_t> ParseWindowId(const std::string& text) {
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const char* first = text.data() + (hex ? 2 : 0);
    const char* last = text.data() + text.size();
    std::uint32_t id = 0;
    const auto [end, failure] = std::from_chars(first, last, id, hex ? 16 : 10);
    if (first == last || failure != std::errc() || end != last || id == 0) return std::nullopt;
    return id;
}

std::optional<SaverCommand> ParseSaverCommand(const std::vector<std::string>& args,
                                              const char* screensaverWindow, std::string& error) {
    SaverCommand command;
    bool root = false;
    bool windowGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string option = args[i];
        // XScreenSaver writes its hacks' options with one dash.
        if (option.size() > 2 && option[0] == '-' && option[1] != '-') option.insert(0, "-");
        std::optional<std::string> value;
        // "--fps=" gives an empty value, not a missing one, so the next argument is not taken in
        // its place and the number check refuses it.
        if (const std::size_t equals = option.find('='); equals != std::string::npos) {
            value = option.substr(equals + 1);
            option.resize(equals);
        }
        if (option == "--window-id") {
            // The next argument is taken whatever it looks like: in "--window-id --root" the id is
            // "--root", which fails. Moving i on keeps the loop from reading it again as an
            // option.
            if (!value && i + 1 < args.size()) value = args[++i];
            if (!value) {
                error = "--window-id needs a window id";
                return std::nullopt;
            }
            const std::optional<std::uint32_t> id = ParseWindowId(*value);
            if (!id) {
                error = "no window id: " + *value;
                return std::nullopt;
            }
            command.options.window = *id;
            windowGiven = true;
            continue;
        }
        if (option == "--fps") {
            if (!value && i + 1 < args.size()) value = args[++i];
            if (!value) {
                error = "--fps needs a number of frames a second";
                return std::nullopt;
            }
            int fps = 0;
            const char* last = value->data() + value->size();
            const auto [end, failure] = std::from_chars(value->data(), last, fps);
            if (value->empty() || failure != std::errc() || end != last || fps < 1 ||
                fps > kMaxFps) {
                error = "--fps takes 1 to 62 frames a second: " + *value;
                return std::nullopt;
            }
            command.options.fps = fps;
            continue;
        }
        // Options that take a value have continued by now, so this one was written with an equals
        // sign, as in "--root=1".
        if (value) {
            error = option + " takes no value";
            return std::nullopt;
        }
        if (option == "--root") {
            root = true;
        } else if (option == "--no-title") {
            command.options.noTitle = true;
        } else if (option == "--wait-vsync") {
            command.options.waitVSync = true;
        } else if (option == "--bright-up") {
            command.options.brightUp = true;
        } else if (option == "--help") {
            // The pass goes on, so a wrong argument after --help is still an error, and of --help
            // and --version the last one counts.
            command.request = SaverRequest::Help;
        } else if (option == "--version") {
            command.request = SaverRequest::Version;
        } else {
            error = "unknown option " + args[i];
            return std::nullopt;
        }
    }
    // Help and version need no window, so they leave before the checks on where to draw.
    if (command.request != SaverRequest::Run) return command;
    if (!root && !windowGiven) {
        error = "--root or --window-id must say where to draw";
        return std::nullopt;
    }
    // An empty XSCREENSAVER_WINDOW names no window: the root window it is.
    if (!windowGiven && screensaverWindow != nullptr && *screensaverWindow != '\0') {
        // A malformed id, or 0, is an error and does not fall back to the root window.
        const std::optional<std::uint32_t> id = ParseWindowId(screensaverWindow);
        if (!id) {
            error = std::string("XSCREENSAVER_WINDOW is no window id: ") + screensaverWindow;
            return std::nullopt;
        }
        command.options.window = *id;
    }
    return command;
}
