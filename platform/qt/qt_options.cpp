/*
 * Looks an argument up in a fixed table of option names and reports how many further arguments it
 * uses up.
 */
#include "platform/qt/qt_options.h"

#include <algorithm>
#include <iterator>

namespace {

struct QtOption {
    const char* name;
    bool takesValue;
};

const QtOption kQtOptions[] = {
    {"platform", true},     {"platformpluginpath", true}, {"platformtheme", true},
    {"plugin", true},       {"qwindowgeometry", true},    {"qwindowicon", true},
    {"qwindowtitle", true}, {"reverse", false},           {"session", true},
    {"display", true},      {"geometry", true},           {"style", true},
    {"stylesheet", true},   {"widgetcount", false},       {"nograb", false},
    {"dograb", false},      {"qmljsdebugger", true},
};

}  // namespace

std::optional<std::size_t> QtOptionValues(const std::string& argument) {
    // A lone "-" is too short to be an option, and "--" leaves an empty name that matches nothing.
    if (argument.size() < 2 || argument[0] != '-') return std::nullopt;
    std::string name = argument.substr(argument.starts_with("--") ? 2 : 1);
    const bool valueGiven = name.find('=') != std::string::npos;
    // "-platform=xcb" is looked up as "platform" and gives 0, as its value is already joined on;
    // "-platform" gives 1, and "-reverse" 0.
    name = name.substr(0, name.find('='));
    const auto found =
        std::find_if(std::begin(kQtOptions), std::end(kQtOptions),
                     [&name](const QtOption& option) { return name == option.name; });
    if (found == std::end(kQtOptions)) return std::nullopt;
    return found->takesValue && !valueGiven ? 1 : 0;
}
