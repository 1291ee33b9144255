#include "tools/quil-pack/pack_command.h"

#include <fcntl.h>
#include <getopt.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iterator>
#include <limits>
#include <new>
#include <optional>
#include <set>

#include "data/little_endian.h"
#include "data/pack_archive.h"
#include "tools/quil-pack/entry_path.h"
#include "tools/quil-pack/extract_target.h"
#include "tools/quil-pack/pack_writer.h"
#include "tools/quil-pack/upper_ascii.h"
#include "tools/replacing-file/replacing_file.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFailure = 2;
constexpr char kHelp[] =
    "usage: quil-pack create OUT.dat --root DIR FILE...\n"
    "       quil-pack list PACK\n"
    "       quil-pack extract PACK DIR\n"
    "       quil-pack -h | --help | --version\n"
    "\n"
    "-h, --help  prints this help and exits\n"
    "--version   prints the version and exits\n"
    "--root DIR  (create) the folder the FILEs lie under; --root=DIR too, and\n"
    "            options may stand anywhere (-- ends them)\n"
    "\n"
    "create   packs the files under DIR into OUT.dat, each named by its path below\n"
    "         DIR in capitals with backslashes (DAT/font8.bmp becomes DAT\\FONT8.BMP);\n"
    "         with SOURCE_DATE_EPOCH set, no time stamp is later than it\n"
    "list     shows each entry's name, storage method, unpacked and stored size\n"
    "extract  writes every entry below DIR, or nothing when one cannot be written\n"
    "\n"
    "Exit status: 0 on success, 2 after a one-line error (a wrong command line\n"
    "adds a line pointing here).\n";

// Raised by the commands' steps; the message becomes the one error line,
// followed by a hint at --help when the command line was wrong.
struct CommandError {
    std::string message;
    bool usage = false;
};

CommandError UsageError(std::string message) { return {std::move(message), true}; }

// The command line read as getopt_long reads a GNU program's: options
// anywhere among the operands, --root DIR or --root=DIR, -- ending them.
struct CommandLine {
    std::vector<std::string> operands;  // the command and its arguments
    std::optional<std::string> root;
    enum class Answer { None, Help, Version };
    Answer answer = Answer::None;       // --help or --version, whichever came first
    std::optional<CommandError> error;  // the first wrong option
};

CommandLine ReadCommandLine(const std::vector<std::string>& arguments) {
    static const option kOptions[] = {{"help", no_argument, nullptr, 'h'},
                                      {"version", no_argument, nullptr, 'V'},
                                      {"root", required_argument, nullptr, 'r'},
                                      {nullptr, 0, nullptr, 0}};
    std::vector<std::string> words{"quil-pack"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    CommandLine line;
    // A leading '-' keeps the operands in place, in order; ':' reports a
    // missing value apart from an unknown option. No message of getopt's own.
    opterr = 0;
    optind = 0;
    for (int c;
         (c = getopt_long(int(words.size()), argv.data(), "-:h", kOptions, nullptr)) != -1;) {
        const std::string given = argv[std::size_t(optind) - 1];
        if (c == 1) {
            line.operands.emplace_back(optarg);
        } else if (c == 'h' || c == 'V') {
            if (line.answer == CommandLine::Answer::None)
                line.answer = c == 'h' ? CommandLine::Answer::Help : CommandLine::Answer::Version;
        } else if (c == 'r') {
            line.root = optarg;
        } else if (line.error) {
            continue;
        } else if (c == ':') {
            line.error = UsageError("option '" + given + "' requires an argument");
        } else if (optopt != 0 && given.starts_with("--")) {
            line.error = UsageError("option '" + given.substr(0, given.find('=')) +
                                    "' doesn't allow an argument");
        } else if (optopt != 0) {
            line.error = UsageError(std::string("invalid option -- '") + char(optopt) + "'");
        } else {
            line.error = UsageError("unrecognized option '" + given + "'");
        }
    }
    for (int i = optind; i < int(words.size()); ++i) line.operands.push_back(words[std::size_t(i)]);
    return line;
}

// A command's arguments past its name: too few, or one too many.
void CheckCount(const std::vector<std::string>& arguments, std::size_t count, const char* missing) {
    // The count includes the command's own name in arguments[0], so list, which takes one
    // argument, passes 2. With too many, the first surplus argument is the one named.
    if (arguments.size() < count) throw UsageError(arguments[0] + ": missing " + missing);
    if (arguments.size() > count)
        throw UsageError(arguments[0] + ": unexpected argument '" + arguments[count] + "'");
}

// Entry names are bytes from the pack: control characters (and the C1
// controls as UTF-8 writes them) are shown as \xHH, so that a name can
// neither drive the terminal nor forge a line.
std::string Printable(const std::string& name) {
    std::string shown;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto byte = std::uint8_t(name[i]);
        // UTF-8 writes U+0080 to U+009F as C2 80 to C2 9F. C2 before any other byte, as in C2 A9,
        // is left alone.
        const bool c1 = byte == 0xC2 && i + 1 < name.size() && std::uint8_t(name[i + 1]) >= 0x80 &&
                        std::uint8_t(name[i + 1]) <= 0x9F;
        auto escape = [&shown](std::uint8_t b) {
            constexpr char kDigits[] = "0123456789abcdef";
            // The high half of the byte comes first: 0x1B is shown as \x1b.
            shown += {'\\', 'x', kDigits[b >> 4], kDigits[b & 15]};
        };
        if (c1) {
            escape(byte);
            // Moves i on to the second byte, so the loop does not look at it again.
            escape(std::uint8_t(name[++i]));
        } else if (byte < 0x20 || byte == 0x7F) {
            escape(byte);
        } else {
            shown += char(byte);
        }
    }
    return shown;
}

std::vector<std::uint8_t> ReadWholeFile(const fs::path& path) {
    std::error_code error;
    std::ifstream in(path, std::ios::binary);
    // The file type is tested as well, because opening a folder as a stream can succeed on Linux.
    if (!fs::is_regular_file(path, error) || !in)
        throw CommandError{"cannot read " + path.string()};
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    if (in.bad()) throw CommandError{"cannot read " + path.string()};
    return bytes;
}

// SOURCE_DATE_EPOCH, the build's time for reproducible builds: no time
// stamp in the pack is later than it, so the same files always make the
// same pack.
std::optional<std::uint32_t> SourceDateEpoch() {
    const char* value = std::getenv("SOURCE_DATE_EPOCH");
    // An unset variable means no limit, while one that is set but empty is refused below.
    if (!value) return std::nullopt;
    std::uint32_t seconds = 0;
    const char* end = value + std::strlen(value);
    const auto [stop, error] = std::from_chars(value, end, seconds);
    // from_chars stops at the first character that is no digit, so 12x leaves stop short of end. A
    // number above 4294967295 comes back as an error instead of wrapping.
    if (value == end || stop != end || error != std::errc())
        throw CommandError{"SOURCE_DATE_EPOCH is not a number of seconds since 1970"};
    return seconds;
}

std::uint32_t TimeStamp(const fs::path& path, std::optional<std::uint32_t> latest) {
    struct stat status;
    if (::stat(path.c_str(), &status) != 0) throw CommandError{"cannot read " + path.string()};
    // The clamp turns a time before 1970 into 0 and one too large for 32 bits into the largest
    // value; a plain cast would wrap both to unrelated times.
    const auto seconds = std::uint32_t(
        std::clamp<std::int64_t>(status.st_mtime, 0, std::numeric_limits<std::uint32_t>::max()));
    return latest ? std::min(seconds, *latest) : seconds;
}

// A relative FILE is looked for under DIR first, then in the current
// directory; either way it must lie under DIR. Paths stay bytes throughout.
PackInput ReadInput(const fs::path& root, const std::string& argument,
                    std::optional<std::uint32_t> latest) {
    std::error_code error;
    fs::path path = argument;
    if (path.is_relative() && fs::exists(root / path, error)) path = root / path;
    if (!fs::is_regular_file(path, error)) throw CommandError{"cannot read " + argument};
    // Normalizing works on the text alone and resolves . and .. before the comparison with root.
    // With root /src, DAT/../A.BMP gives A.BMP, while ../A.BMP comes out starting with .. and is
    // refused.
    const fs::path absolute = fs::absolute(path).lexically_normal();
    const fs::path relative = absolute.lexically_relative(root);
    if (relative.empty() || relative == "." || *relative.begin() == "..")
        throw CommandError{argument + " is not under " + root.string()};
    PackInput input;
    input.bytes = ReadWholeFile(absolute);
    input.name = UpperAscii(relative.generic_string());
    std::replace(input.name.begin(), input.name.end(), '/', '\\');
    // The time is taken from the same resolved path as the bytes, not from the argument as typed.
    input.timeStamp = TimeStamp(absolute, latest);
    return input;
}

// Writes the pack under a temporary name in the output's folder that
// replaces the output only once it is complete.
void WritePack(const fs::path& output, const std::vector<std::uint8_t>& bytes) {
    const fs::path folderPath = output.parent_path().empty() ? "." : output.parent_path();
    const int folder = ::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int reason = errno;
    bool written = false;
    if (folder >= 0) {
        // The file goes (when it failed) while the folder is still open.
        {
            ReplacingFile file;
            written = file.Create(folder, output.filename()) &&
                      file.Write(bytes.data(), bytes.size()) && file.Close() && file.Commit();
            reason = errno;
        }
        ::close(folder);
    }
    if (!written)
        throw CommandError{"cannot write " + output.string() + ": " + std::strerror(reason)};
}

void Create(const std::vector<std::string>& arguments, const std::optional<std::string>& rootDir) {
    if (arguments.size() < 2) throw UsageError("create: missing OUT.dat");
    if (!rootDir) throw UsageError("create: missing --root DIR");
    if (arguments.size() < 3) throw UsageError("create: missing FILE");
    std::error_code error;
    if (!fs::is_directory(*rootDir, error)) throw CommandError{*rootDir + " is not a directory"};
    const fs::path root = fs::absolute(*rootDir).lexically_normal();
    const std::optional<std::uint32_t> latest = SourceDateEpoch();
    std::vector<PackInput> inputs;
    std::set<std::string> names;
    for (std::size_t i = 2; i < arguments.size(); ++i) {
        PackInput input = ReadInput(root, arguments[i], latest);
        if (!names.insert(input.name).second)
            throw CommandError{"two files named " + Printable(input.name)};
        inputs.push_back(std::move(input));
    }
    std::string reason;
    const std::optional<std::vector<std::uint8_t>> pack = BuildPack(inputs, reason);
    if (!pack) throw CommandError{reason};
    WritePack(arguments[1], *pack);
}

// Opens an existing pack file, refusing files that are not packs or whose
// directory is damaged, which the archive would show as empty.
void OpenPack(PackArchive& archive, const std::string& path) {
    std::error_code error;
    std::ifstream file(path, std::ios::binary);
    if (!fs::is_regular_file(path, error) || !file) throw CommandError{"cannot read " + path};
    std::uint8_t header[pack_format::kHeaderSize];
    // A file shorter than the header fails the read and is reported as no pack, just like one with
    // another magic.
    if (!file.read(reinterpret_cast<char*>(header), sizeof header) ||
        std::memcmp(header, pack_format::kMagic, sizeof pack_format::kMagic) != 0)
        throw CommandError{path + " is not a pack file"};
    // Read as a signed 16-bit number, so 0xFFFF counts as -1. A count of zero or below does not
    // set off the test for an empty directory that follows.
    const auto count = std::int16_t(ReadLe16(header + pack_format::kEntryCountAt));
    // A count above zero with no entries to show for it is what tells a damaged directory from a
    // pack that is really empty.
    if (!archive.Open(path.c_str(), CFile::modeRead | CFile::shareDenyWrite) ||
        (count > 0 && archive.EntryCount() == 0))
        throw CommandError{path + " has a damaged directory"};
}

CommandError Damaged(const PackArchive& archive, int index) {
    return CommandError{"entry " + Printable(archive.EntryName(index)) + " is damaged"};
}

void List(const std::vector<std::string>& arguments, std::ostream& out) {
    CheckCount(arguments, 2, "PACK");
    PackArchive archive;
    OpenPack(archive, arguments[1]);
    // Every entry is unpacked (and its bytes dropped), so that a damaged one
    // fails the listing.
    std::size_t width = 0;
    // Nothing is printed during this pass, so a damaged entry gives an error instead of half a
    // listing.
    for (int i = 0; i < archive.EntryCount(); ++i) {
        if (!archive.StreamEntry(i, [](const std::uint8_t*, std::size_t) { return true; }))
            throw Damaged(archive, i);
        // Measured on the shown form, because an escaped byte takes four characters.
        width = std::max(width, Printable(archive.EntryName(i)).size());
    }
    for (int i = 0; i < archive.EntryCount(); ++i) {
        const PackEntry& record = archive.EntryRecord(i);
        out << std::left << std::setw(int(width)) << Printable(archive.EntryName(i)) << std::right
            << "  " << int(record.Method()) << "  " << std::setw(10) << record.UnpackedSize()
            << "  " << std::setw(10) << record.StoredSize() << '\n';
    }
}

void Extract(const std::vector<std::string>& arguments) {
    // Without a pack the message asks for PACK; once one is given, the full count applies and a
    // missing folder is reported as DIR.
    CheckCount(arguments, arguments.size() < 2 ? 2 : 3, arguments.size() < 2 ? "PACK" : "DIR");
    PackArchive archive;
    OpenPack(archive, arguments[1]);
    std::vector<ExtractTarget::Path> paths;
    // The paths are collected in entry order, since the loop that writes uses the entry's index to
    // find its path.
    for (int i = 0; i < archive.EntryCount(); ++i) {
        std::optional<ExtractTarget::Path> path = EntryPath(archive.EntryName(i));
        if (!path)
            throw CommandError{"entry name " + Printable(archive.EntryName(i)) +
                               " would leave the target directory"};
        paths.push_back(std::move(*path));
    }
    // Every path is checked before the first file is written; a failure
    // after that removes what this run made.
    ExtractTarget target(arguments[2]);
    // The reason can quote names from the pack, so it is escaped like they are.
    if (const std::string reason = target.Check(paths); !reason.empty())
        throw CommandError{Printable(reason)};
    // Each entry goes to a temporary file, so damage in the last entry still means that none of
    // the earlier files takes its final name.
    for (int i = 0; i < archive.EntryCount(); ++i) {
        const std::string shown = Printable(arguments[2] + "/" + archive.EntryName(i));
        ReplacingFile* file = target.NewFile(paths[std::size_t(i)]);
        if (!file) throw CommandError{"cannot create " + shown};
        bool written = true;
        const bool streamed =
            archive.StreamEntry(i, [file, &written](const std::uint8_t* bytes, std::size_t count) {
                // The result is both kept and returned: written remembers a failed write after
                // StreamEntry has come back.
                return written = file->Write(bytes, count);
            });
        // Tested before streamed, so that a failed write is reported as such and not as a damaged
        // entry.
        if (!written || !file->Close()) throw CommandError{"cannot write " + shown};
        if (!streamed) throw Damaged(archive, i);
    }
    // When this throws, target is destroyed on the way out without a full commit, and its
    // destructor removes what the run made.
    if (!target.CommitAll()) throw CommandError{"cannot write below " + Printable(arguments[2])};
}

}  // namespace

int RunPackCommand(const std::vector<std::string>& arguments, std::ostream& out,
                   std::ostream& err) {
    try {
        const CommandLine line = ReadCommandLine(arguments);
        // --help and --version are answered wherever they stand.
        if (line.answer != CommandLine::Answer::None) {
            if (line.answer == CommandLine::Answer::Help)
                out << kHelp;
            else
                out << "quil-pack " << QUIL_VERSION << '\n';
            return 0;
        }
        if (line.error) throw *line.error;
        const std::vector<std::string>& operands = line.operands;
        const std::string command = operands.empty() ? std::string() : operands[0];
        if (line.root && command != "create" && !command.empty())
            throw UsageError(command + ": --root is for create only");
        if (command == "create")
            Create(operands, line.root);
        else if (command == "list")
            List(operands, out);
        else if (command == "extract")
            Extract(operands);
        else if (command.empty())
            throw UsageError("missing command: create, list or extract");
        else
            throw UsageError("unknown command '" + command + "': create, list or extract");
        return 0;
    } catch (const CommandError& error) {
        err << "quil-pack: " << error.message << '\n';
        if (error.usage) err << "Try 'quil-pack --help' for more information.\n";
    } catch (const std::bad_alloc&) {
        err << "quil-pack: out of memory\n";
    }
    return kFailure;
}
