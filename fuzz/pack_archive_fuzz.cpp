// Fuzzes the pack reader: the input is written to a file of its own, opened
// as the pack, and every entry is opened, read whole, sought, read line by
// line and queried, as the data files do. An input that begins with '!' is
// the pack after that byte in a file made 3 GiB long (sparse), so that
// size fields claiming gigabytes are backed by the file: only what the
// data can need may be read, for every entry the program would open.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/data_file.h"
#include "data/pack_archive.h"
#include "data/unpack.h"
#include "fuzz/allocation_limit.h"
#include "fuzz/scratch_file.h"
#include "fuzz/seed_writer.h"
#include "tests/support/test_pack.h"

namespace {

// Room for the fixed-size parts: the header copy, the directory, the entry
// array and the names.
constexpr std::size_t kFixedBytes = 1 << 20;

// The length of a sparse input's file, and its first byte.
constexpr std::uintmax_t kSparseFileBytes = std::uintmax_t(3) << 30;
constexpr std::uint8_t kSparseMark = '!';

// Lines read from an entry at each buffer size.
constexpr int kLinesRead = 300;

std::string packPath;

fuzz::Seeds MakeSeeds() {
    using test_pack::Build;
    using test_pack::Bytes;
    using test_pack::LiteralStream;
    using test_pack::ToBytes;
    const test_pack::Entry lines{"DAT\\NELSCRN.MAP", ToBytes("first\r\nsecond\nthird\r\rlast")};
    // A literal run of 3, then a back-reference of length 3 at distance 2.
    const test_pack::Entry repeated{
        "DAT\\FONT8.BMP", {0x06, 'a', 'b', 'c', 0x02}, PackEntry::kPacked, 6};
    const test_pack::Entry literal{"dat\\startup.bmp", LiteralStream(Bytes(200, 'x')),
                                   PackEntry::kPacked, 200};
    const test_pack::Entry sameName{"DAT\\FONT8.bmp", ToBytes("second of the name")};
    // An entry as is whose stored size claims 2 GB of the sparse file.
    test_pack::Layout layout;
    Bytes claims = Build({lines, repeated}, &layout);
    test_pack::PutDoubleWord(claims, layout.records.front() + 12, 2000u << 20);
    claims.insert(claims.begin(), kSparseMark);
    return {
        {"entries.dat", Build({lines, repeated, literal, sameName})},
        {"no-entries.dat", Build({})},
        {"sparse-claims.dat", claims},
    };
}

// Reads what the entry at index holds; aborts when the reader breaks its
// own rules (a second opener let in, a wrong length, a line that stalls).
void ExerciseEntry(PackArchive& pack, int index) {
    const std::string name = pack.EntryName(index);
    // Streaming an entry gives the bytes that opening it gives, or fails
    // where opening fails; a name equal to an earlier one opens that one.
    std::vector<std::uint8_t> streamed;
    const bool streams =
        pack.StreamEntry(index, [&streamed](const std::uint8_t* bytes, std::size_t count) {
            streamed.insert(streamed.end(), bytes, bytes + count);
            return true;
        });
    const bool shadowed = pack.FindEntry(name.c_str()) != index;
    const int opened = pack.OpenEntry(name.c_str());
    if (!shadowed && (opened >= 0) != streams) std::abort();
    if (opened < 0) return;
    if (!shadowed) {
        std::vector<std::uint8_t> whole(streamed.size() + 1);
        whole.resize(pack.ReadEntry(opened, whole.data(), UINT(whole.size())));
        if (whole != streamed) std::abort();
    }
    pack.SeekEntry(opened, 0, CFile::begin);
    if (pack.OpenEntry(name.c_str()) != -1) std::abort();

    CFileStatus status;
    pack.GetEntryStatus(opened, status);
    const std::int64_t size = pack.EntryRecord(opened).UnpackedSize();

    // One odd-sized read, then the rest in large ones.
    std::uint8_t chunk[4096];
    std::int64_t total = pack.ReadEntry(opened, chunk, 7);
    while (const UINT n = pack.ReadEntry(opened, chunk, sizeof chunk)) total += n;
    if (total != size) std::abort();

    pack.SeekEntry(opened, -3, CFile::end);
    pack.ReadEntry(opened, chunk, sizeof chunk);
    pack.SeekEntry(opened, 1 << 30, CFile::current);
    if (pack.ReadEntry(opened, chunk, sizeof chunk) != 0) std::abort();
    if (pack.SeekEntry(opened, -5, CFile::begin) != 0) std::abort();

    // Lines from the start and from near the end, a bounded number of each:
    // entries may unpack to megabytes.
    struct LineRun {
        int bufferSize;
        LONG offset;
        UINT origin;
    };
    char line[64];
    pack.ReadEntryLine(opened, line, 1);
    for (const LineRun run : {LineRun{2, -kLinesRead, CFile::end}, LineRun{5, 0, CFile::begin},
                              LineRun{int(sizeof line), 0, CFile::begin}}) {
        LONG before = pack.SeekEntry(opened, run.offset, run.origin);
        for (int i = 0; i < kLinesRead && pack.ReadEntryLine(opened, line, run.bufferSize) > 0;
             ++i) {
            const LONG after = pack.EntryPosition(opened);
            if (after <= before) std::abort();
            before = after;
        }
    }

    pack.CloseEntry(opened);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::WriteSeedsIfAsked(*argc, *argv, MakeSeeds);
    packPath = fuzz::MakeScratchFile();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const bool sparse = size > 0 && data[0] == kSparseMark;
    if (sparse) {
        ++data;
        --size;
    }
    std::ofstream(packPath, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    if (sparse) std::filesystem::resize_file(packPath, kSparseFileBytes);
    // Packed entries may expand by the stream format's own factor; nothing
    // else may grow with the file. In the sparse file the entries the
    // program opens (of at most the data cap) may take the cap and the most
    // a stream for it can hold.
    const std::size_t bound =
        (sparse
             ? std::size_t(kMaxDataFileBytes + MaxStoredSize(kMaxDataFileBytes))
             : std::size_t(std::max<std::uint64_t>(MaxUnpackedSize(std::uint32_t(size)), size))) +
        kFixedBytes;
    fuzz::WithAllocationLimit(bound, [sparse] {
        PackArchive pack;
        // The file exists, so it opens whatever it holds.
        if (!pack.Open(packPath.c_str(), CFile::modeRead | CFile::shareDenyWrite)) std::abort();
        for (int i = 0; i < pack.EntryCount(); ++i)
            if (!sparse || pack.EntryRecord(i).UnpackedSize() <= kMaxDataFileBytes)
                ExerciseEntry(pack, i);
        pack.Close();
    });
    return 0;
}
