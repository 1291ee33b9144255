// Fuzzes the packer against the reader: the input is packed by quil-pack's
// stream packer and must unpack to itself, and it is cut into entries of a
// whole pack that, written to a file and read back through the pack reader,
// must give every entry's bytes as they were given, opened or streamed.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "data/pack_archive.h"
#include "fuzz/scratch_file.h"
#include "fuzz/seed_writer.h"
#include "tools/quil-pack/pack_stream.h"
#include "tools/quil-pack/pack_writer.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

std::string packPath;

fuzz::Seeds MakeSeeds() {
    Bytes repeats;
    for (int i = 0; i < 3000; ++i) repeats.push_back(std::uint8_t(i % 7 == 0 ? i : i % 40));
    Bytes text;
    for (const char* word : {"the ", "disc ", "texture ", "the ", "wave\r\n", "disc "})
        text.insert(text.end(), word, word + std::char_traits<char>::length(word));
    return {{"repeats.bin", repeats}, {"text.bin", text}, {"zeros.bin", Bytes(20000, 0)}};
}

void CheckStream(const Bytes& input) {
    const Bytes stream = PackStream(input);
    Bytes output(input.size());
    if (!Unpack(stream.data(), std::uint32_t(stream.size()), output.data(),
                std::uint32_t(output.size())) ||
        output != input)
        std::abort();
}

// The first input byte chooses up to three cut points; each piece is an
// entry, named in turn.
std::vector<PackInput> Entries(const Bytes& input) {
    std::vector<PackInput> entries;
    const std::size_t count = input.empty() ? 1 : input[0] % 3 + 1;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t begin = input.size() * i / count, end = input.size() * (i + 1) / count;
        entries.push_back(
            {"DAT\\ENTRY" + std::to_string(i) + ".BIN",
             Bytes(input.begin() + std::ptrdiff_t(begin), input.begin() + std::ptrdiff_t(end)),
             std::uint32_t(i)});
    }
    return entries;
}

void CheckPack(const Bytes& input) {
    const std::vector<PackInput> entries = Entries(input);
    std::string error;
    const auto pack = BuildPack(entries, error);
    if (!pack) std::abort();
    std::ofstream(packPath, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(pack->data()), std::streamsize(pack->size()));
    PackArchive archive;
    if (!archive.Open(packPath.c_str(), CFile::modeRead | CFile::shareDenyWrite) ||
        archive.EntryCount() != int(entries.size()))
        std::abort();
    for (int i = 0; i < archive.EntryCount(); ++i) {
        const PackInput& entry = entries[std::size_t(i)];
        Bytes streamed;
        if (!archive.StreamEntry(i,
                                 [&streamed](const std::uint8_t* bytes, std::size_t count) {
                                     streamed.insert(streamed.end(), bytes, bytes + count);
                                     return true;
                                 }) ||
            streamed != entry.bytes)
            std::abort();
        const int opened = archive.OpenEntry(entry.name.c_str());
        if (opened != i || archive.EntryRecord(i).TimeStamp() != entry.timeStamp) std::abort();
        Bytes read(entry.bytes.size() + 1);
        read.resize(archive.ReadEntry(opened, read.data(), UINT(read.size())));
        if (read != entry.bytes) std::abort();
        archive.CloseEntry(opened);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::WriteSeedsIfAsked(*argc, *argv, MakeSeeds);
    packPath = fuzz::MakeScratchFile();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Bytes input(data, data + size);
    CheckStream(input);
    CheckPack(input);
    return 0;
}
