/*
 * Searches the whole argument list for two exact words and answers the one it finds by writing to
 * out and returning 0. The search ignores position and context, so a request counts even behind
 * other arguments. No argument is ever refused: without a request the result is empty and the
 * caller goes on to start the program.
 */
#include "app/information_request.h"

#include <algorithm>

namespace {

constexpr char kUsage[] =
    "Usage: quil [--help | --version]\n"
    "\n"
    "Quil plays a real-time graphics demo: a title screen, a 71-second tunnel\n"
    "and an ending screen, in a window that switches itself to full screen.\n"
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
    "  current directory or its parent replaces that entry of the pack.\n";

// Compares whole arguments, case included: --help=x or --HELP does not match. An empty list gives
// false.
bool Holds(const std::vector<std::string>& arguments, const char* argument) {
    return std::find(arguments.begin(), arguments.end(), argument) != arguments.end();
}

}  // namespace

std::optional<int> AnswerInformationRequest(const std::vector<std::string>& arguments,
                                            std::ostream& out) {
    // Tested first, so --help wins wherever it stands: --version --help prints the usage alone.
    if (Holds(arguments, "--help")) {
        out << kUsage;
        return 0;
    }
    if (Holds(arguments, "--version")) {
        out << "quil " << QUIL_VERSION << '\n';
        return 0;
    }
    // Empty rather than 0, since 0 is the exit status of an answered request.
    return std::nullopt;
}
