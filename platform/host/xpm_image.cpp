/*
 * Turns an XPM text array into 32-bit pixels: the header string gives the sizes, the colour lines
 * fill a palette, and the pixel rows are looked up in it. The strings are found by position, so
 * with 3 colours the first row is xpm[4]. Whatever fails to parse ends the reading with no
 * picture, never a partly filled one.
 */
#include "platform/host/xpm_image.h"

#include <charconv>
#include <cstring>
#include <map>
#include <sstream>
#include <string>

namespace {

// "#RRGGBB" or None; nothing for any other colour name.
std::optional<std::uint32_t> ColourOf(const std::string& name, std::uint32_t transparent) {
    if (name == "None" || name == "none") return transparent;
    if (name.size() != 7 || name[0] != '#') return std::nullopt;
    unsigned value = 0;
    const auto [end, error] = std::from_chars(name.data() + 1, name.data() + 7, value, 16);
    // The parse stops at the first character that is no hex digit, so "#12G456" ends early and is
    // refused.
    if (error != std::errc() || end != name.data() + 7) return std::nullopt;
    // The top byte is set to full alpha: "#FF8000" gives 0xFFFF8000.
    return 0xFF000000u | value;
}

}  // namespace

std::optional<HostImage> ReadXpm(const char* const* xpm, std::uint32_t transparent) {
    if (xpm == nullptr || xpm[0] == nullptr) return std::nullopt;
    int width = 0, height = 0, colours = 0, charsPerPixel = 0;
    std::istringstream header(xpm[0]);
    if (!(header >> width >> height >> colours >> charsPerPixel) || width <= 0 || height <= 0 ||
        colours <= 0 || charsPerPixel <= 0)
        return std::nullopt;

    std::map<std::string, std::uint32_t> palette;
    for (int i = 0; i < colours; ++i) {
        const char* line = xpm[1 + i];
        if (line == nullptr || std::strlen(line) < std::size_t(charsPerPixel)) return std::nullopt;
        // The pixel key is cut off by its length, not by spaces, because a space may itself be a
        // key.
        std::istringstream rest(line + charsPerPixel);
        std::string key, name;
        if (!(rest >> key >> name) || key != "c") return std::nullopt;
        const auto colour = ColourOf(name, transparent);
        if (!colour) return std::nullopt;
        palette[std::string(line, std::size_t(charsPerPixel))] = *colour;
    }

    HostImage image(width, height);
    for (int y = 0; y < height; ++y) {
        const char* row = xpm[1 + colours + y];
        if (row == nullptr || std::strlen(row) < std::size_t(width) * charsPerPixel)
            return std::nullopt;
        for (int x = 0; x < width; ++x) {
            const auto colour =
                palette.find(std::string(row + x * charsPerPixel, std::size_t(charsPerPixel)));
            if (colour == palette.end()) return std::nullopt;
            image.Row(y)[x] = colour->second;
        }
    }
    return image;
}
