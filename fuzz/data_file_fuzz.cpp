// Fuzzes the two sources of a data file against each other: the input is
// written as a file on disk and as an entry of a pack (stored as is and
// packed), and each is opened through `DataFile` and read from its start as
// the program reads its files: line by line, as a BMP picture, as a BFNT
// font and as the screen map. Disk and pack must give the same results.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/data_file.h"
#include "data/pack_archive.h"
#include "fuzz/seed_writer.h"
#include "gfx/bfnt_image.h"
#include "gfx/bmp_image.h"
#include "scenes/screen_map.h"
#include "tests/support/image_files.h"
#include "tests/support/test_pack.h"
#include "tools/quil-pack/pack_stream.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

constexpr char kName[] = "DAT\\ENTRY.BIN";
constexpr int kLinesRead = 12;
// The readers load pictures and fonts of this size at most here, well above
// the program's own (320 x 200, 64 KiB of glyphs): their own bounds (16 MiB)
// would cost every input that claims that much the zeros of 16 MiB.
constexpr std::int32_t kFuzzPictureSide = 512;
constexpr std::int64_t kFuzzGlyphBytes = 128 * 1024;

// disk/DAT/ENTRY.BIN holds the input; read from pack/sub, whose parent
// pack/ holds quil.dat and which have no DAT folder, the same name is found
// only in the pack.
fs::path folder;

void RemoveFolder() { fs::remove_all(folder); }

fuzz::Seeds MakeSeeds() {
    using namespace image_files;
    std::vector<std::uint8_t> ramp(16 * 16);
    for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = std::uint8_t(i);
    const std::string lines = "first\r\nsecond\nthird\r\rlast\rX";
    Bytes map(kScreenMapCodedBytes);
    for (std::size_t i = 0; i < map.size(); ++i) map[i] = std::uint8_t(i * 7);
    return {
        {"picture.bmp", MakeBmp(16, 16, ramp, StaticColours())},
        {"lines.txt", Bytes(lines.begin(), lines.end())},
        {"map.bin", map},
    };
}

// Everything one source gives, for comparison.
struct Reading {
    std::vector<std::string> lines;
    int bmpResult = -1, bmpWidth = 0, bmpHeight = 0;
    Bytes bmpPixels, bmpPalette;
    int bfntResult = -1, bfntCells = 0;
    Bytes bfntPixels;
    Bytes map;  // the screen map's coded bytes

    bool operator==(const Reading&) const = default;
};

Bytes Pixels(const Image& image) {
    if (!image.pixels) return {};
    return Bytes(image.pixels.get(), image.pixels.get() + std::size_t(image.Width()) *
                                                              image.Height() *
                                                              std::size_t(image.CellCount()));
}

Reading Read(const fs::path& directory, int bufferSize) {
    fs::current_path(directory);
    Reading reading;
    // One opening, read from its start by each reader in turn: opening a
    // packed entry unpacks all of it, which is tested once.
    DataFile file;
    file.Open(kName, CFile::modeRead | CFile::shareDenyWrite);
    {
        std::vector<char> line(std::size_t(bufferSize) + 1, 'x');
        for (int i = 0; i < kLinesRead; ++i) {
            const int result = file.ReadString(line.data(), bufferSize);
            reading.lines.push_back(std::to_string(result) + ":" +
                                    (result > 0 ? std::string(line.data()) : ""));
            if (result == 0) break;
        }
    }
    {
        file.Seek(0, CFile::begin);
        std::uint8_t palette[768] = {};
        BmpImage picture;
        picture.palette = palette;
        reading.bmpResult = picture.Load(file, kFuzzPictureSide);
        if (reading.bmpResult == 0) {
            reading.bmpWidth = picture.Width();
            reading.bmpHeight = picture.Height();
            reading.bmpPixels = Pixels(picture);
            reading.bmpPalette.assign(palette, palette + sizeof palette);
        }
    }
    {
        file.Seek(0, CFile::begin);
        BfntImage font;
        reading.bfntResult = font.Load(file, kFuzzGlyphBytes);
        if (reading.bfntResult == 0) {
            reading.bfntCells = font.CellCount();
            reading.bfntPixels = Pixels(font);
        }
    }
    {
        file.Seek(0, CFile::begin);
        // The coded map as read; decoding is a function of it alone, so it
        // is decoded once, from the disk's reading.
        Bytes coded(kScreenMapCodedBytes);
        if (file.Read(coded.data(), UINT(coded.size())) == coded.size()) reading.map = coded;
    }
    return reading;
}

void WriteFile(const fs::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::WriteSeedsIfAsked(*argc, *argv, MakeSeeds);
    // Every input is written twice: in memory where the system has a memory
    // file system, which spares the disk's writing back.
    const char* base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    std::string name = std::string(base) + "/quil-data-file-fuzz-XXXXXX";
    if (!mkdtemp(name.data())) std::abort();
    folder = name;
    fs::create_directories(folder / "disk" / "DAT");
    fs::create_directories(folder / "pack" / "sub");
    std::atexit(RemoveFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The fuzzer keeps its files relative to where it was started.
    const fs::path start = fs::current_path();
    const Bytes input(data, data + size);
    // Buffer sizes from 1, where a buffer holds only the terminating zero.
    const int bufferSize = size ? data[0] % 64 + 1 : 1;
    WriteFile(folder / "disk" / "DAT" / "ENTRY.BIN", input);
    const Reading disk = Read(folder / "disk", bufferSize);
    if (!disk.map.empty()) {
        Bytes map(kScreenMapBytes);
        DecodeScreenMap(disk.map.data(), map.data());
    }
    const Bytes packed = PackStream(input);
    for (const test_pack::Entry& entry :
         {test_pack::Entry{kName, input},
          test_pack::Entry{kName, packed, PackEntry::kPacked, std::int64_t(size)}}) {
        WriteFile(folder / "pack" / "quil.dat", test_pack::Build({entry}));
        if (!thePackArchive.Open((folder / "pack" / "quil.dat").c_str(),
                                 CFile::modeRead | CFile::shareDenyWrite))
            std::abort();
        if (Read(folder / "pack" / "sub", bufferSize) != disk) std::abort();
        thePackArchive.Close();
    }
    fs::current_path(start);
    return 0;
}
