/*
 * Turns the renderer's arguments into a checked RenderOptions or a one-line reason for refusing
 * them, and builds the help text. Parsing and help both start from the same OptionSet, and the
 * rows of FrameFormats() supply the suffixes, stream names, notes and limits, so messages and help
 * follow that table. ParseRenderOptions reads each value on its own first, then settles the format
 * from --out and --format, and only then makes the checks that depend on the format. It stops at
 * the first fault it meets.
 */
#include "tools/quil-render/render_options.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <utility>

#include "tools/headless-run/captured_frame.h"

namespace {

// Largest enlargement: a 320 x 200 frame is at most 16000 pixels wide, also
// with each pixel five times as wide for a 4:3 shape.
constexpr long long kMaxScale = 50;
// Comes to 10, because 320 x 5 x 10 gives the same 16000 pixels across as 320 x 50 does with
// square pixels.
constexpr long long kMaxFourThreeScale = kMaxScale / 5;

// What a run may take in all. What an encoder holds grows with the frame,
// not with the length of the run (its format's row says how much per output
// pixel): a frame larger than the budget allows is refused while the
// options are read.
constexpr double kMemoryBudget = 4.0 * 1024 * 1024 * 1024;
// Taken off the budget before the rest is shared out among the output pixels.
constexpr double kBaseResidentBytes = 100.0 * 1024 * 1024;

// The largest --scale the format takes with the aspect.
long long LargestScale(const FormatDescription& format, RenderAspect aspect) {
    // The width limit holds for every format; the memory limit below can only lower it.
    const long long widest = aspect == RenderAspect::FourThree ? kMaxFourThreeScale : kMaxScale;
    // Zero means that the format's row sets no memory cost per pixel. Returning here also keeps
    // the division below from dividing by zero.
    if (format.residentBytesPerPixel == 0) return widest;
    // Output pixels of one frame at scale 1. With 4:3 each picture pixel becomes 5 x 6 = 30 of
    // them.
    const double pixelsPerScale =
        double(kFramePixels) * (aspect == RenderAspect::FourThree ? 30 : 1);
    // A scale of K multiplies the pixels by K squared, hence the square root. At 100 bytes a
    // pixel, for example, the budget leaves about 41.9 million pixels; over 64000 a frame that is
    // 654.7, whose root 25.6 gives a largest scale of 25. With 4:3 the same budget gives 21.8 and
    // so a scale of 4.
    const double pixels = (kMemoryBudget - kBaseResidentBytes) / format.residentBytesPerPixel;
    // The cast drops the fraction, so the result stays within the budget instead of rounding up
    // past it.
    return std::min(widest, static_cast<long long>(std::sqrt(pixels / pixelsPerScale)));
}

// The texts of the rows that have one, as a list: "a, b and c" with last
// " and ", or "a|b|c" with separator and last "|".
template <typename Text>
std::string ListOf(Text text, const char* last, const char* separator = ", ") {
    // The items are gathered before joining because the final separator depends on how many rows
    // answered, not on how many rows there are.
    std::vector<std::string> items;
    for (const FormatDescription& format : FrameFormats())
        if (std::optional<std::string> item = text(format)) items.push_back(*item);
    std::string list;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Nothing goes before the first item. With two items only `last` is used, with one neither
        // separator is, and with none the list is empty.
        if (i > 0) list += i + 1 == items.size() ? last : separator;
        list += items[i];
    }
    return list;
}

// Every format has a suffix, so no row is left out here.
std::string Suffixes() {
    return ListOf([](const FormatDescription& f) { return std::optional<std::string>(f.suffix); },
                  " or ");
}

// The --format values; the first is the default.
std::string StreamNames(const char* last, const char* separator = ", ",
                        const char* afterFirst = "") {
    // Shared by reference with the lambda and cleared at the first row that has a stream name.
    // This relies on ListOf asking the rows once each and in table order, so that afterFirst lands
    // on the default format.
    bool first = true;
    return ListOf(
        [&first, afterFirst](const FormatDescription& f) -> std::optional<std::string> {
            // Rows without a stream name must leave before the next line, since a std::string
            // cannot be built from a null pointer.
            if (f.streamName == nullptr) return std::nullopt;
            std::string name = std::string(f.streamName) + (first ? afterFirst : "");
            first = false;
            return name;
        },
        last, separator);
}

// Formats that halve the colour resolution (H.264, VP9): unless asked
// otherwise, every pixel becomes 2 x 2 so that it keeps its own colour.
constexpr int kSubsampledVideoScale = 2;
// A padded frame number wider than this is no file name anybody wants.
constexpr int kMaxNumberWidth = 10;

const std::pair<const char*, RenderAspect> kAspects[] = {
    {"square", RenderAspect::Square},
    {"4:3", RenderAspect::FourThree},
};

// NAME%05d.png: exactly one %d conversion, optionally with a zero flag and a
// width; "%%" stands for a percent sign. The pattern is never handed to printf.
std::optional<FrameNamePattern> ParsePngPattern(const std::string& text) {
    // Traced for "shot%%_%05d.png": the prefix becomes "shot%_", the zero flag is set, the width
    // is 5 and the suffix is ".png", so frame 7 is named "shot%_00007.png".
    FrameNamePattern pattern;
    bool converted = false;
    // Literal text goes to the prefix until the conversion is met, then to the suffix.
    std::string* part = &pattern.prefix;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            *part += text[i];
            continue;
        }
        // Tested before the check for a second conversion, so that "%%" is also accepted after the
        // frame number.
        if (i + 1 < text.size() && text[i + 1] == '%') {
            *part += '%';
            ++i;
            continue;
        }
        // A second conversion is refused, as there is only one number to put in.
        if (converted) return std::nullopt;
        std::size_t at = i + 1;
        // Only one zero is taken as the flag; further digits belong to the width. "%0d" sets the
        // flag but leaves the width at 0, which pads nothing.
        if (at < text.size() && text[at] == '0') {
            pattern.zeroPad = true;
            ++at;
        }
        std::size_t digits = at;
        while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
        // No digits at all is valid and keeps the width at 0, as in a plain "%d".
        if (digits > at) {
            const auto width = ParseNumber(text.substr(at, digits - at), 1, kMaxNumberWidth);
            if (!width) return std::nullopt;
            pattern.width = int(*width);
        }
        // Also catches a percent sign at the very end of the name, where no character is left to
        // read.
        if (digits >= text.size() || text[digits] != 'd') return std::nullopt;
        converted = true;
        part = &pattern.suffix;
        // Leaves i on the 'd'; the loop's own increment then steps past it.
        i = digits;
    }
    // Without a frame number every frame would get the same file name.
    if (!converted) return std::nullopt;
    return pattern;
}

// The renderer's options; value names as the usage line has them.
struct OptionSet {
    // An option given a value name as its last argument takes a value; help and version have none
    // and are plain flags.
    QCommandLineOption help{{"h", "help"}, "Show this help and exit."};
    QCommandLineOption version{"version", "Show the version and exit."};
    QCommandLineOption seed{"seed", "Seed the random generator after start-up (default 1).", "N"};
    QCommandLineOption fps{
        "fps", "Frames a second, from 1 to 1000 (default 62.5: every frame one 16 ms tick).", "F"};
    QCommandLineOption key{"key",
                           "Press NAME (space, f2, f4, f9, f11, esc, p, alt+f4) before the first "
                           "frame whose clock is at MS or later.",
                           "MS:NAME"};
    QCommandLineOption option{
        "option", "Tick an Options box first: loop, bright-up, wait-vsync, high-speed, nec.",
        "NAME"};
    QCommandLineOption frames{"frames", "Stop after N frames.", "N"};
    QCommandLineOption scale{
        "scale",
        QString::fromStdString("Enlarge every pixel K times (default 1; " +
                               std::to_string(kSubsampledVideoScale) + " for " +
                               ListOf(
                                   [](const FormatDescription& f) {
                                       return f.halvesColour ? std::optional<std::string>(f.suffix)
                                                             : std::nullopt;
                                   },
                                   " and ") +
                               ", whose halved colour resolution would smear single pixels)."),
        "K"};
    QCommandLineOption aspect{"aspect",
                              "square: keep pixels square and state the 4:3 shape (default); "
                              "4:3: enlarge each pixel 5 across and 6 down.",
                              "square|4:3"};
    // The help marks the first stream format as the default, which is the one DefaultStreamFormat
    // picks. The two must keep to the same table order.
    QCommandLineOption format{"format",
                              QString::fromStdString("With --out -: write " +
                                                     StreamNames(" or ", ", ", " (default)") + "."),
                              QString::fromStdString(StreamNames("|", "|"))};
    QCommandLineOption out{
        "out",
        QString::fromStdString("Write " +
                               ListOf(
                                   [](const FormatDescription& f) {
                                       std::string item = f.outName;
                                       if (f.note != nullptr) {
                                           item += std::string(" (") + f.note;
                                           // The CRF is shown only inside the note's brackets, so
                                           // a row without a note does not show its CRF; 0 counts
                                           // as none.
                                           if (f.crf != 0) item += ", CRF " + std::to_string(f.crf);
                                           item += ")";
                                       }
                                       return std::optional<std::string>(item);
                                   },
                                   " or ") +
                               "; - writes the " +
                               ListOf(
                                   [](const FormatDescription& f) {
                                       return f.streamName ? std::optional<std::string>(f.name)
                                                           : std::nullopt;
                                   },
                                   " or ") +
                               " stream to standard output."),
        "FILE"};

    // Help and version are added as ordinary options, so the parser does nothing about them itself
    // and the caller decides what to print and which status to return.
    void AddTo(QCommandLineParser& parser) const {
        parser.setApplicationDescription(
            "Runs the demo without a screen on a virtual clock and records every frame.");
        parser.addOptions(
            {help, version, seed, fps, key, option, frames, scale, aspect, format, out});
    }
};

// The format a name ends in, or nothing.
std::optional<FrameFormat> FormatOfName(const std::string& name) {
    // The first row that fits wins, so order matters if one suffix is the end of another. The
    // comparison minds case, unlike that of --format values.
    for (const FormatDescription& format : FrameFormats())
        if (name.ends_with(format.suffix)) return format.format;
    return std::nullopt;
}

// The stream format of a --format value, in any case, or nothing.
std::optional<FrameFormat> StreamFormatOf(std::string value) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for bytes beyond ASCII. Only the value is lowered, so the table's
    // stream names must be in lower case to be found.
    std::transform(value.begin(), value.end(), value.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    for (const FormatDescription& format : FrameFormats())
        if (format.streamName != nullptr && value == format.streamName) return format.format;
    return std::nullopt;
}

// The default of --format: the first stream format.
FrameFormat DefaultStreamFormat() {
    for (const FormatDescription& format : FrameFormats())
        if (format.streamName != nullptr) return format.format;
    // Reached only if no row has a stream name.
    return FrameFormat::Y4m;
}

}  // namespace

std::string FrameNamePattern::NameOf(int frame) const {
    // The width is a minimum: with width 5, frame 123456 keeps all its digits, so names stay
    // distinct however long the run is.
    std::string number = std::to_string(frame);
    if (number.size() < std::size_t(width))
        number.insert(0, std::size_t(width) - number.size(), zeroPad ? '0' : ' ');
    return prefix + number + suffix;
}

std::optional<RenderOptions> ParseRenderOptions(const std::vector<std::string>& args,
                                                std::string* error) {
    const OptionSet set;
    QCommandLineParser parser;
    set.AddTo(parser);
    // Qt takes the first entry as the program's name and skips it; without it the first real
    // argument would be lost.
    QStringList arguments{"quil-render"};
    for (const std::string& arg : args) arguments << QString::fromStdString(arg);
    // Returning nullopt from here lets each check set the reason and leave in one statement.
    // `error` is written on failure only.
    const auto fail = [error](std::string reason) {
        *error = std::move(reason);
        return std::nullopt;
    };
    // parse() reports faults through its result, where process() would print a message and exit
    // the program.
    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        // Worded as getopt words them.
        if (!unknown.isEmpty()) {
            const std::string name = unknown.first().toStdString();
            return fail(name.size() == 1 ? "invalid option -- '" + name + "'"
                                         : "unrecognized option '--" + name + "'");
        }
        // Covers the other faults, such as an option whose value is missing.
        return fail(parser.errorText().toStdString());
    }
    if (!parser.positionalArguments().isEmpty())
        return fail("unexpected argument '" + parser.positionalArguments().first().toStdString() +
                    "'");

    RenderOptions options;
    // Answered before the values are read and before --out is required, so "--help --scale 0"
    // still shows the help. Help wins when both help and version are given.
    if (parser.isSet(set.help)) {
        options.request = RenderRequest::Help;
        return options;
    }
    if (parser.isSet(set.version)) {
        options.request = RenderRequest::Version;
        return options;
    }
    if (parser.isSet(set.seed)) {
        const std::string value = parser.value(set.seed).toStdString();
        const auto n = ParseNumber(value, 0, std::numeric_limits<unsigned>::max());
        if (!n) return fail("--seed takes a number from 0 to 4294967295: " + value);
        options.seed = unsigned(*n);
    }
    if (parser.isSet(set.fps)) {
        const std::string value = parser.value(set.fps).toStdString();
        const auto rate = ParseFrameRate(value);
        if (!rate) return fail("--fps takes a rate from 1 to 1000, such as 60 or 62.5: " + value);
        options.fps = *rate;
    }
    // values() gives every occurrence, so --key can be repeated; for options read with value() the
    // last one counts.
    for (const QString& text : parser.values(set.key)) {
        const std::string value = text.toStdString();
        const auto press = ParseKeyPress(value);
        if (!press)
            return fail(
                "--key takes MS:NAME with NAME one of space, f2, f4, f9, f11, esc, p, alt+f4: " +
                value);
        options.keys.push_back(*press);
    }
    for (const QString& text : parser.values(set.option)) {
        const std::string value = text.toStdString();
        const auto box = ParseOptionBox(value);
        if (!box)
            return fail("--option takes one of loop, bright-up, wait-vsync, high-speed, nec: " +
                        value);
        options.optionBoxes.push_back(*box);
    }
    if (parser.isSet(set.frames)) {
        const std::string value = parser.value(set.frames).toStdString();
        const auto n = ParseNumber(value, 1, std::numeric_limits<int>::max());
        if (!n) return fail("--frames takes a count from 1: " + value);
        options.frames = int(*n);
    }
    if (parser.isSet(set.aspect)) {
        const std::string value = parser.value(set.aspect).toStdString();
        const auto aspect = FindByName(kAspects, value);
        if (!aspect) return fail("--aspect takes square or 4:3: " + value);
        options.aspect = *aspect;
    }
    // Kept as typed beyond the block below, because the format's own limit is checked later and
    // its message quotes it.
    std::string scale;
    if (parser.isSet(set.scale)) {
        scale = parser.value(set.scale).toStdString();
        // A first bound for any format. "--scale 12 --aspect 4:3" passes here and is refused
        // further down, where the limit is at most 10.
        const auto n = ParseNumber(scale, 1, kMaxScale);
        if (!n)
            return fail("--scale takes a factor from 1 to " + std::to_string(kMaxScale) + ": " +
                        scale);
        options.scale = int(*n);
    }

    if (!parser.isSet(set.out)) return fail("no --out given");
    options.out = parser.value(set.out).toStdString();
    options.toStandardOutput = options.out == "-";
    if (options.toStandardOutput) {
        options.format = DefaultStreamFormat();
        if (parser.isSet(set.format)) {
            const std::string value = parser.value(set.format).toStdString();
            const auto format = StreamFormatOf(value);
            if (!format) return fail("--format takes " + StreamNames(" or ") + ": " + value);
            options.format = *format;
        }
    } else {
        // For a file the suffix alone decides the format, so a second statement of it is refused
        // rather than compared.
        if (parser.isSet(set.format)) return fail("--format goes with --out - only");
        const auto format = FormatOfName(options.out);
        if (!format)
            return fail("--out must end in " + Suffixes() +
                        ", or be - for standard output: " + options.out);
        options.format = *format;
    }
    const FormatDescription& format = DescriptionOf(options.format);
    // The whole of --out is read as the pattern, directories included, so a percent sign there
    // must be doubled too. For the other formats a percent sign has no special meaning.
    if (format.filePerFrame) {
        const auto pattern = ParsePngPattern(options.out);
        if (!pattern)
            return fail(std::string(format.name) +
                        " output needs one frame number in its name, such as frame%05d" +
                        format.suffix + ": " + options.out);
        options.pngNames = *pattern;
    }
    if (!format.scalable && (options.scale != 1 || options.aspect != RenderAspect::Square))
        return fail(std::string(format.name) + " frames cannot be scaled");
    const long long largest = LargestScale(format, options.aspect);
    if (options.scale > largest)
        return fail(
            "--scale takes a factor from 1 to " + std::to_string(largest) + " for " + format.name +
            (options.aspect == RenderAspect::FourThree ? " with --aspect 4:3" : "") + ": " + scale);
    // Only a scale that was not given is replaced: an explicit "--scale 1" stays 1. With 4:3 each
    // pixel already covers 5 x 6 output pixels, so the default stays 1 there.
    if (format.halvesColour && !parser.isSet(set.scale) && options.aspect == RenderAspect::Square)
        options.scale = kSubsampledVideoScale;
    // The presses were stored in the order typed, which need not be the order of their times.
    SortKeyPresses(options.keys);
    return options;
}

std::string RenderHelpText() {
    const OptionSet set;
    QCommandLineParser parser;
    set.AddTo(parser);
    // Qt names the program by the path it was started with; the usage names
    // it as the user types it.
    std::string text = parser.helpText().toStdString();
    // Everything before " [options]" is replaced, so a path of any length, or with spaces in it,
    // disappears. If Qt words the line in another way, the text is left as it is.
    const std::size_t options = text.find(" [options]");
    if (text.starts_with("Usage: ") && options != std::string::npos)
        text.replace(0, options, "Usage: quil-render");
    return text;
}
