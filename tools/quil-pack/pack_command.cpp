#include "tools/quil-pack/pack_command.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringList>
#include <algorithm>
#include <cstring>
#include <iomanip>
#include <limits>
#include <optional>
#include <set>

#include "data/pack_archive.h"
#include "tools/quil-pack/pack_writer.h"

namespace {

constexpr int kFailure = 2;
constexpr char kUsage[] =
    "usage: quil-pack create OUT.dat --root DIR FILE... | list PACK | extract PACK DIR";

// Raised by the commands' steps; the message becomes the one error line.
struct CommandError {
    std::string message;
};

std::string Local(const QString& path) { return QFile::encodeName(path).toStdString(); }

std::string UpperAscii(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; });
    return text;
}

std::vector<std::uint8_t> ReadWholeFile(const QString& path) {
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        throw CommandError{"cannot read " + Local(path)};
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) throw CommandError{"cannot read " + Local(path)};
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

// Writes through a temporary file in the same folder that replaces path only
// once it is complete.
void WriteWholeFile(const QString& path, const std::vector<std::uint8_t>& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) !=
            qint64(bytes.size()) ||
        !file.commit())
        throw CommandError{"cannot write " + Local(path)};
}

// A relative FILE is looked for under DIR first, then in the current
// directory; either way it must lie under DIR.
PackInput ReadInput(const QDir& root, const QString& argument) {
    QString path = argument;
    if (QFileInfo(argument).isRelative() && QFileInfo::exists(root.filePath(argument)))
        path = root.filePath(argument);
    if (!QFileInfo(path).isFile()) throw CommandError{"cannot read " + Local(argument)};
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QString relative = root.relativeFilePath(absolute);
    if (relative.isEmpty() || relative == "." || relative.startsWith("../") || relative == ".." ||
        QDir::isAbsolutePath(relative))
        throw CommandError{Local(argument) + " is not under " + Local(root.path())};
    PackInput input;
    input.bytes = ReadWholeFile(absolute);
    std::string name = UpperAscii(Local(relative));
    std::replace(name.begin(), name.end(), '/', '\\');
    input.name = name;
    const qint64 seconds = QFileInfo(absolute).lastModified().toSecsSinceEpoch();
    input.timeStamp =
        std::uint32_t(std::clamp<qint64>(seconds, 0, std::numeric_limits<std::uint32_t>::max()));
    return input;
}

void Create(const std::vector<std::string>& arguments) {
    if (arguments.size() < 5 || arguments[2] != "--root") throw CommandError{kUsage};
    const QString output = QFile::decodeName(arguments[1].c_str());
    const QString rootPath = QFile::decodeName(arguments[3].c_str());
    if (!QFileInfo(rootPath).isDir()) throw CommandError{arguments[3] + " is not a directory"};
    const QDir root(QDir::cleanPath(QFileInfo(rootPath).absoluteFilePath()));
    std::vector<PackInput> inputs;
    std::set<std::string> names;
    for (std::size_t i = 4; i < arguments.size(); ++i) {
        PackInput input = ReadInput(root, QFile::decodeName(arguments[i].c_str()));
        if (!names.insert(input.name).second) throw CommandError{"two files named " + input.name};
        inputs.push_back(std::move(input));
    }
    std::string error;
    const std::optional<std::vector<std::uint8_t>> pack = BuildPack(inputs, error);
    if (!pack) throw CommandError{error};
    WriteWholeFile(output, *pack);
}

// Opens an existing pack file, refusing files that are not packs or whose
// directory is damaged, which the archive would show as empty.
void OpenPack(PackArchive& archive, const std::string& path) {
    QFile file(QFile::decodeName(path.c_str()));
    if (!QFileInfo(file).isFile() || !file.open(QIODevice::ReadOnly))
        throw CommandError{"cannot read " + path};
    const QByteArray header = file.read(16);
    if (header.size() < 16 || std::memcmp(header.constData(), "pra", 4) != 0)
        throw CommandError{path + " is not a pack file"};
    const std::int16_t count = std::int16_t(std::uint8_t(header[6]) | std::uint8_t(header[7]) << 8);
    if (!archive.Open(path.c_str(), CFile::modeRead | CFile::shareDenyWrite) ||
        (count > 0 && archive.EntryCount() == 0))
        throw CommandError{path + " has a damaged directory"};
}

std::vector<std::uint8_t> ReadEntry(PackArchive& archive, int index) {
    const std::string& name = archive.EntryName(index);
    const int entry = archive.OpenEntry(name.c_str());
    if (entry < 0) throw CommandError{"entry " + name + " is damaged"};
    std::vector<std::uint8_t> bytes(archive.EntryRecord(entry).UnpackedSize());
    const UINT read = archive.ReadEntry(entry, bytes.data(), UINT(bytes.size()));
    archive.CloseEntry(entry);
    if (read != bytes.size()) throw CommandError{"entry " + name + " is damaged"};
    return bytes;
}

void List(const std::vector<std::string>& arguments, std::ostream& out) {
    if (arguments.size() != 2) throw CommandError{kUsage};
    PackArchive archive;
    OpenPack(archive, arguments[1]);
    // Every entry is read, so that a damaged one fails the listing.
    std::size_t width = 0;
    for (int i = 0; i < archive.EntryCount(); ++i) {
        ReadEntry(archive, i);
        width = std::max(width, archive.EntryName(i).size());
    }
    for (int i = 0; i < archive.EntryCount(); ++i) {
        const PackEntry& record = archive.EntryRecord(i);
        out << std::left << std::setw(int(width)) << archive.EntryName(i) << std::right << "  "
            << int(record.Method()) << "  " << std::setw(10) << record.UnpackedSize() << "  "
            << std::setw(10) << record.StoredSize() << '\n';
    }
}

// The path under the target directory that an entry name gives: its
// backslashes (or slashes) separate folders; absolute names, drives and
// ".." would escape the target and are refused.
std::optional<QString> SafeRelativePath(const std::string& name) {
    if (name.empty() || name.front() == '\\' || name.front() == '/' || name.back() == '\\' ||
        name.back() == '/')
        return std::nullopt;
    QStringList parts;
    for (const QString& part :
         QFile::decodeName(name.c_str()).split(QRegularExpression("[\\\\/]"))) {
        if (part == ".." || part.contains(':')) return std::nullopt;
        if (!part.isEmpty() && part != ".") parts.append(part);
    }
    if (parts.isEmpty()) return std::nullopt;
    return parts.join('/');
}

void Extract(const std::vector<std::string>& arguments) {
    if (arguments.size() != 3) throw CommandError{kUsage};
    PackArchive archive;
    OpenPack(archive, arguments[1]);
    // Every name is checked and every entry read before anything is written.
    // Names equal but for case reach only the first entry, as in the reader.
    std::vector<std::pair<QString, std::vector<std::uint8_t>>> files;
    std::set<std::string> seen;
    for (int i = 0; i < archive.EntryCount(); ++i) {
        const std::string& name = archive.EntryName(i);
        if (!seen.insert(UpperAscii(name)).second) continue;
        const std::optional<QString> relative = SafeRelativePath(name);
        if (!relative)
            throw CommandError{"entry name " + name + " would leave the target directory"};
        files.emplace_back(*relative, ReadEntry(archive, i));
    }
    const QDir target(QFile::decodeName(arguments[2].c_str()));
    for (const auto& [relative, bytes] : files) {
        const QString path = target.filePath(relative);
        if (!QDir().mkpath(QFileInfo(path).path()))
            throw CommandError{"cannot create the folder of " + Local(path)};
        WriteWholeFile(path, bytes);
    }
}

}  // namespace

int RunPackCommand(const std::vector<std::string>& arguments, std::ostream& out,
                   std::ostream& err) {
    try {
        const std::string command = arguments.empty() ? std::string() : arguments[0];
        if (command == "create")
            Create(arguments);
        else if (command == "list")
            List(arguments, out);
        else if (command == "extract")
            Extract(arguments);
        else
            throw CommandError{kUsage};
        return 0;
    } catch (const CommandError& error) {
        err << "quil-pack: " << error.message << '\n';
        return kFailure;
    }
}
