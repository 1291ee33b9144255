/*
 * Sorts each command-line word, left to right, into a request to answer, a start switch, a
 * framework flag, a host option with its values, or an operand. The first help, version or
 * unacceptable option ends the scan, so an earlier bad option wins over a later --help. Operands
 * are judged only after the scan, because a later flag can still make them acceptable. Switches
 * are written to the caller's StartOptions as they are met, so they stay set even when a later
 * word ends in an error.
 */
#include "app/command_line.h"

#include "app/start_options.h"
#include "platform/win/afx_win_app.h"

namespace {

// A plain literal that nothing ties to the switch lookup: an option added there must be added here
// by hand.
constexpr char kUsage[] =
    "Usage: quil [--window] [--loop] [--bright-up] [--wait-vsync] [--high-speed] [--nec]\n"
    "       quil -h | --help | --version\n"
    "\n"
    "Quil plays a real-time graphics demo: a title screen, a 71-second tunnel\n"
    "and an ending screen, in a window that switches itself to full screen.\n"
    "\n"
    "Options:\n"
    "  --window      stay in the window (F4 still enters full screen)\n"
    "  --loop        LOOP: the tunnel again and again instead of the ending\n"
    "  --bright-up   Bright UP: brighter colours (F11 toggles them)\n"
    "  --wait-vsync  WAIT VSYNC: full screen waits for the screen's refresh\n"
    "  --high-speed  HIGH SPEED & LOW QUALITY\n"
    "  --nec         NEC PC-9800 (no MCGA): full screen at 640 x 400\n"
    "  -h, --help    print this help and exit\n"
    "  --version     print the version and exit\n"
    "The switches tick the Options dialog's boxes from the start; without\n"
    "them every box starts off.\n"
    "\n"
    "Keys:\n"
    "  F2, Space    start the main part, or skip a part\n"
    "  F4           full screen (in a window); in full screen P then F4 returns\n"
    "  F9           options (in a window)\n"
    "  F11          brighter colours (toggle)\n"
    "  F1           the help page\n"
    "  Esc, Alt+F4  quit\n"
    "\n"
    "Environment:\n"
    "  QT_QPA_PLATFORM  Qt's display platform (xcb, wayland, offscreen, ...)\n"
    "  QUIL_SCALE       full-screen scaling: sharp (default), integer, nearest\n"
    "  QUIL_SOFTWARE_GL 1: draw full screen with OpenGL on a software rasteriser too\n"
    "  QUIL_SYSTEM      the emulated Windows system, e.g. win95,no-ddraw\n"
    "  XDG_DATA_HOME, XDG_DATA_DIRS  where installed data is looked for\n"
    "\n"
    "Files:\n"
    "  quil.dat is looked for in the current directory, its parent, beside the\n"
    "  program, in ../share/quil from the program's folder, then in quil under\n"
    "  $XDG_DATA_HOME (~/.local/share) and each of $XDG_DATA_DIRS\n"
    "  (/usr/local/share:/usr/share). A file such as DAT/FONT8.BMP in the\n"
    "  current directory or its parent replaces that entry of the pack.\n"
    "  The help page quil.html is looked for in the same folders, then in\n"
    "  ../share/doc/quil from the program's folder and doc/quil under the data\n"
    "  folders; installed, it is /usr/share/doc/quil/quil.html.\n"
    "\n"
    "The Windows framework's flags (/nologo, /Embedding, ...) and Qt's options\n"
    "(-platform NAME, -display DISPLAY, ...) are accepted as those read them.\n";

constexpr char kHint[] = "Try 'quil --help' for more information.\n";

// Returns the status as an optional so that the parser can return the call's result directly.
std::optional<int> UsageError(std::ostream& err, const std::string& what) {
    err << "quil: " << what << '\n' << kHint;
    return 2;
}

}  // namespace

std::optional<int> AnswerCommandLine(const std::vector<std::string>& arguments, std::ostream& out,
                                     std::ostream& err, StartOptions& start) {
    bool printing = false;
    std::vector<std::string> operands;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "-h" || argument == "--help") {
            out << kUsage;
            return 0;
        }
        if (argument == "--version") {
            out << "quil " << QUIL_VERSION << '\n';
            return 0;
        }
        if (argument == "--window") {
            start.window = true;
            continue;
        }
        // The lookup yields a pointer to a bool member, null for an unknown word, so new switches
        // need no branch here.
        if (bool StartOptions::*const option = FindOptionSwitch(argument)) {
            start.*option = true;
            continue;
        }
        // Without '=' find gives npos and name equals the whole argument. "--loop=1" gives
        // "--loop" and is refused, while an unknown name with '=' goes on to the tests below.
        const std::string name = argument.substr(0, argument.find('='));
        if (name != argument && (name == "--help" || name == "--version" || name == "--window" ||
                                 FindOptionSwitch(name) != nullptr))
            return UsageError(err, "option '" + name + "' doesn't allow an argument");
        // Must come before the dash tests, which would take "--" for an option. Everything after
        // it is an operand, even "--help".
        if (argument == "--") {
            operands.insert(operands.end(), arguments.begin() + std::ptrdiff_t(i) + 1,
                            arguments.end());
            break;
        }
        // A lone "-" or "/" is no flag and ends up as an operand.
        const bool flag = argument.size() > 1 && (argument[0] == '-' || argument[0] == '/');
        if (flag && CCommandLineInfo::IsKnownFlag(argument.c_str() + 1)) {
            printing = printing || CCommandLineInfo::TakesFileNames(argument.c_str() + 1);
            continue;
        }
        // Only a dash counts here, so an unknown word such as "/tmp/x" becomes an operand rather
        // than an unrecognized option.
        if (argument.size() > 1 && argument[0] == '-') {
            const std::size_t following = arguments.size() - i - 1;
            if (const auto values = AfxHostOptionValues(argument, following)) {
                if (*values > following)
                    return UsageError(err, "option '" + argument + "' requires an argument");
                // Skips the values so that they are not read as options; the loop's own increment
                // passes the option itself. With one value at i = 0, i becomes 1 and the next word
                // read is 2.
                i += *values;
                continue;
            }
            if (argument.size() == 2)
                return UsageError(err, std::string("invalid option -- '") + argument[1] + "'");
            return UsageError(err, "unrecognized option '" + argument + "'");
        }
        operands.push_back(argument);
    }
    // File names mean something to the framework only when printing, which
    // then fails as the framework's requests do.
    if (!printing && !operands.empty())
        return UsageError(err,
                          "unexpected argument '" + operands.front() + "' (quil opens no files)");
    return std::nullopt;
}
