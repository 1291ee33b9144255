/*
 * Tests the pack archive reader, its unpacker and the function that names a file one directory up.
 * Most tests build a pack in memory, write it to a temporary directory, open it through
 * `PackArchive` and compare what its entries give back, with tables of cases for seeks, lines and
 * damaged fields. Entries are addressed by index, and the tests open an entry before reading it,
 * since opening starts it at position 0 and unpacks packed data. The global allocation functions
 * are replaced for the whole program so that two tests can put a limit on the largest block
 * requested.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>
#include <string>
#include <vector>

#include "data/pack_archive.h"
#include "tests/support/test_pack.h"

// The largest block allocated since the last reset, so a test can see that
// sizes read from a damaged file are refused before anything is allocated.
static std::size_t largestAllocation = 0;

// The size is recorded before `malloc` is tried, so a huge request counts even when it fails.
// `malloc(0)` may return null, which would look like running out of memory, so a size of 0 asks
// for 1 byte.
static void* Allocate(std::size_t size) {
    largestAllocation = std::max(largestAllocation, size);
    if (void* memory = std::malloc(size ? size : 1)) return memory;
    throw std::bad_alloc();
}
// Replacing the global operators makes allocations inside the archive code count as well as those
// made here. Memory taken by calling `malloc` directly is not counted.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
// The blocks come from `malloc`, so each of these deletes must end in `free`; the size passed to
// the sized forms is not needed.
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }

namespace {

using namespace test_pack;
namespace fs = std::filesystem;

constexpr UINT kReadFlags = CFile::modeRead | CFile::shareDenyWrite;

// gtest constructs a new fixture for each test, so no file, open pack or entry position carries
// over from one test to the next.
class PackArchiveTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    fs::path Root() const { return fs::path(m_dir.path().toStdString()); }

    // Writes the pack and opens it in `m_archive`.
    void OpenPack(const Bytes& pack) {
        // The assertion below needs a function returning void, and when it fails it ends only this
        // helper: the calling test goes on with an archive that did not open.
        WriteFile(Root() / "quil.dat", pack);
        ASSERT_TRUE(m_archive.Open((Root() / "quil.dat").c_str(), kReadFlags));
    }

    // Reads from the entry's current position, not from its start, and leaves the position at the
    // end. A second call without a seek or a reopening therefore gives an empty string.
    std::string ReadAll(int index) {
        std::string text;
        // Smaller than most of the entries read, so that the text has to be joined from several
        // reads. "font bytes" takes one read of 7, one of 3 and a last one that returns 0 and ends
        // the loop.
        char buffer[7];
        while (const UINT n = m_archive.ReadEntry(index, buffer, sizeof buffer))
            text.append(buffer, n);
        return text;
    }

    // Declared before the archive so that it is destroyed after it: the directory is removed only
    // once the archive object is gone.
    QTemporaryDir m_dir;
    PackArchive m_archive;
};

// Case is ignored, but the rest of the name must match in full: a missing extension or a slash in
// place of the backslash gives -1.
TEST_F(PackArchiveTest, FindsEntriesWithoutRegardToCase) {
    OpenPack(Build({{"DAT\\FONT8.BMP", ToBytes("font bytes"), 0, -1, 832000000},
                    {"DAT\\NELPAL.BMP", ToBytes("palette")}}));
    EXPECT_EQ(m_archive.EntryCount(), 2);
    EXPECT_EQ(m_archive.FindEntry("dat\\font8.bmp"), 0);
    EXPECT_EQ(m_archive.FindEntry("Dat\\NelPal.Bmp"), 1);
    EXPECT_EQ(m_archive.FindEntry("DAT\\FONT8"), -1);
    EXPECT_EQ(m_archive.FindEntry("DAT/FONT8.BMP"), -1);
    const int index = m_archive.OpenEntry("dat\\font8.bmp");
    ASSERT_EQ(index, 0);
    EXPECT_EQ(ReadAll(index), "font bytes");
    CFileStatus status;
    // A value other than 0 shows that `GetEntryStatus` really writes the access time. The record's
    // single time stamp fills both the creation and the modification time.
    status.m_atime = 99;
    ASSERT_TRUE(m_archive.GetEntryStatus(index, status));
    EXPECT_EQ(status.m_ctime, 832000000);
    EXPECT_EQ(status.m_mtime, 832000000);
    EXPECT_EQ(status.m_atime, 0);
    EXPECT_EQ(status.m_size, 10);
    EXPECT_EQ(status.m_attribute, 0);
    EXPECT_STREQ(status.m_szFullName, "DAT\\FONT8.BMP");
    EXPECT_EQ(m_archive.OpenEntry("DAT\\NELPAL.BMP"), 1);
    EXPECT_EQ(ReadAll(1), "palette");
}

// The second entry has the exact spelling asked for, yet index 0 is returned: order in the
// directory decides, not the closeness of the match.
TEST_F(PackArchiveTest, TheFirstOfTwoNamesDifferingInCaseWins) {
    OpenPack(Build({{"dat\\font8.bmp", ToBytes("first")}, {"DAT\\FONT8.BMP", ToBytes("second")}}));
    EXPECT_EQ(m_archive.FindEntry("DAT\\FONT8.BMP"), 0);
    ASSERT_EQ(m_archive.OpenEntry("DAT\\FONT8.BMP"), 0);
    EXPECT_EQ(ReadAll(0), "first");
}

TEST_F(PackArchiveTest, AnEntryIsOpenForOneReaderAtATime) {
    OpenPack(Build({{"A", ToBytes("abc")}}));
    ASSERT_EQ(m_archive.OpenEntry("A"), 0);
    // The entry is already open, so even a name that finds it is refused until `CloseEntry`. The
    // seek to 2 then shows that the position is not kept across closing and reopening.
    EXPECT_EQ(m_archive.OpenEntry("a"), -1);
    m_archive.SeekEntry(0, 2, CFile::begin);
    m_archive.CloseEntry(0);
    ASSERT_EQ(m_archive.OpenEntry("A"), 0);
    EXPECT_EQ(m_archive.EntryPosition(0), 0);
    EXPECT_EQ(ReadAll(0), "abc");
}

TEST_F(PackArchiveTest, SeeksClampBelowZeroAndNotAboveTheEnd) {
    OpenPack(Build({{"A", ToBytes("0123456789")}}));
    ASSERT_EQ(m_archive.OpenEntry("A"), 0);
    struct Case {
        LONG start, offset;
        UINT origin;
        LONG position;
        std::string rest;
    };
    // Positions below 0 become 0, as 6 - 9 does, while those past the end are kept and simply read
    // nothing. From the end, 10 + 0x7FFFFFFF would overflow a LONG, so the result stays at
    // 0x7FFFFFFF. An origin of 3 is none of the three known ones and leaves the position at its
    // start of 3.
    const Case cases[] = {
        {0, 4, CFile::begin, 4, "456789"},
        {0, -4, CFile::begin, 0, "0123456789"},
        {6, 2, CFile::current, 8, "89"},
        {6, -9, CFile::current, 0, "0123456789"},
        {0, -3, CFile::end, 7, "789"},
        {0, 0, CFile::end, 10, ""},
        {0, 5, CFile::end, 15, ""},
        {0, -20, CFile::end, 0, "0123456789"},
        {0, 100000, CFile::begin, 100000, ""},
        {0, 0x7FFFFFFF, CFile::end, 0x7FFFFFFF, ""},
        {3, 9, 3, 3, "3456789"},
    };
    for (const Case& c : cases) {
        // The previous case read to the end, so each case first puts the position back to its own
        // start.
        m_archive.SeekEntry(0, c.start, CFile::begin);
        EXPECT_EQ(m_archive.SeekEntry(0, c.offset, c.origin), c.position)
            << c.offset << " from " << c.origin;
        EXPECT_EQ(m_archive.EntryPosition(0), c.position);
        EXPECT_EQ(ReadAll(0), c.rest) << c.offset << " from " << c.origin;
    }
}

// A positive result counts the characters plus the ending zero, so "XY" gives 3 and a blank line
// gives 1. That keeps a blank line apart from the end of the entry, which gives 0.
TEST_F(PackArchiveTest, ReadsLinesEndedByCarriageReturnLineFeedOrZero) {
    struct Case {
        std::string contents;
        int bufferSize;
        std::vector<std::pair<int, std::string>> lines;  // result and text; a 0 result ends
    };
    // A carriage return followed by a line feed is one line end, but "\r\r" and "\n\r\n" are two
    // and leave a blank line between them. A buffer of 4 holds 3 characters and the zero, so
    // "ABCDEFG" comes in pieces of 3, 3 and 1. When the pieces fit exactly, as for "ABCDEF\n", the
    // line end is still unread and comes back as a blank line.
    const Case cases[] = {
        {"XY\r\nZ", 16, {{3, "XY"}, {2, "Z"}, {0, ""}}},
        {"XY\rZ", 16, {{3, "XY"}, {2, "Z"}, {0, ""}}},
        {"XY\nZ\n", 16, {{3, "XY"}, {2, "Z"}, {0, ""}}},
        {"XY\n\r\nZ", 16, {{3, "XY"}, {1, ""}, {2, "Z"}, {0, ""}}},
        {"XY\r\rZ", 16, {{3, "XY"}, {1, ""}, {2, "Z"}, {0, ""}}},
        {"XY\r", 16, {{3, "XY"}, {0, ""}}},
        {std::string("XY\0Z", 4), 16, {{3, "XY"}, {2, "Z"}, {0, ""}}},
        {"ABCDEFG\n", 4, {{4, "ABC"}, {4, "DEF"}, {2, "G"}, {0, ""}}},
        {"ABCDEF\n", 4, {{4, "ABC"}, {4, "DEF"}, {1, ""}, {0, ""}}},
        {"", 16, {{0, ""}}},
    };
    for (const Case& c : cases) {
        PackArchive archive;
        WriteFile(Root() / "lines.dat", Build({{"T", ToBytes(c.contents)}}));
        ASSERT_TRUE(archive.Open((Root() / "lines.dat").c_str(), kReadFlags));
        ASSERT_EQ(archive.OpenEntry("T"), 0);
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            // Filled with '#' so that a missing ending zero shows up in the text compared below.
            // At the end of the entry the buffer is not looked at.
            std::vector<char> buffer(c.bufferSize, '#');
            const int result = archive.ReadEntryLine(0, buffer.data(), c.bufferSize);
            EXPECT_EQ(result, c.lines[i].first)
                << "line " << i << " of " << testing::PrintToString(c.contents);
            if (result > 0) {
                EXPECT_EQ(std::string(buffer.data()), c.lines[i].second);
            }
        }
    }
}

// Streams alternate literal runs and copies, beginning with a run. A one-byte run header holds
// twice the count, so 0x06 announces 3 bytes. The copy 0x02 then takes 3 bytes from 2 back,
// reading a byte it has just written: "abc" grows by "bcb".
TEST(UnpackTest, ExpandsLiteralRunsAndBackReferences) {
    struct Case {
        const char* what;
        Bytes stream;
        Bytes expected;
    };
    // Long enough to need the widest run header. The `i / 251` term keeps the pattern from
    // repeating every 256 bytes, so data taken from the wrong place would differ.
    Bytes longRun(16600);
    for (std::size_t i = 0; i < longRun.size(); ++i) longRun[i] = std::uint8_t(i * 7 + i / 251);
    Bytes run200(longRun.begin(), longRun.begin() + 200);
    Bytes longCopy = {'a', 'b'};
    // Appends from 2 bytes behind the growing end, which is what an overlapping copy does byte by
    // byte. The result is 2 + 131 = 133 bytes of alternating 'a' and 'b'.
    for (int i = 0; i < 131; ++i) longCopy.push_back(longCopy[i]);
    const Case cases[] = {
        {"run of 3, copy 3 from 2 back",
         {0x06, 'a', 'b', 'c', 0x02},
         {'a', 'b', 'c', 'b', 'c', 'b'}},
        {"empty stream", {}, {}},
        {"runs of 0 around a copy", {0x02, 'x', 0x00, 0x00}, {'x', 'x', 'x', 'x'}},
        {"one-byte copy: 6 from 32 back",
         [] {
             // The header 64 announces 32 bytes. In the copy byte 0xFE the top two bits are 3,
             // giving a length of 3 + 3 = 6, and the five bits below them are 31, giving a
             // distance of 31 + 1 = 32, the very first byte written.
             Bytes s = {64};
             for (int i = 0; i < 32; ++i) s.push_back(std::uint8_t(i));
             s.push_back(0xFE);
             return s;
         }(),
         [] {
             Bytes e;
             for (int i = 0; i < 32; ++i) e.push_back(std::uint8_t(i));
             for (int i = 0; i < 6; ++i) e.push_back(std::uint8_t(i));
             return e;
         }()},
        {"two-byte copy: 131 from 2 back", {0x04, 'a', 'b', 0x03, 0xFE}, longCopy},
        {"16-bit run header", LiteralStream(run200), run200},
        {"32-bit run header", LiteralStream(longRun), longRun},
    };
    for (const Case& c : cases) {
        // Four guard bytes follow the output, outside the size given to `Unpack`. They must still
        // be 0xEE afterwards, which shows that nothing was written past the end.
        Bytes output(c.expected.size() + 4, 0xEE);
        ASSERT_TRUE(Unpack(c.stream.data(), std::uint32_t(c.stream.size()), output.data(),
                           std::uint32_t(c.expected.size())))
            << c.what;
        EXPECT_EQ(Bytes(output.begin(), output.end() - 4), c.expected) << c.what;
        EXPECT_EQ(Bytes(output.end() - 4, output.end()), Bytes(4, 0xEE)) << c.what;
    }
}

TEST(UnpackTest, RefusesStreamsThatLeaveTheirBuffers) {
    struct Case {
        const char* what;
        Bytes stream;
        std::uint32_t unpackedSize;
    };
    // Each stream breaks one limit. In "copy past the output", 2 literal bytes and a copy of 3
    // need 5 bytes where 4 are allowed; in "run past the stream", 0x08 announces 4 bytes and only
    // 3 follow. The cut cases end in the middle of a header.
    const Case cases[] = {
        {"copy before the start", {0x02, 'a', 0x02}, 10},
        {"copy with nothing written", {0x00, 0x00}, 10},
        {"copy past the output", {0x04, 'a', 'b', 0x02}, 4},
        {"run past the output", {0x06, 'a', 'b', 'c'}, 2},
        {"run past the stream", {0x08, 'a', 'b', 'c'}, 10},
        {"16-bit run header cut", {0x01}, 10},
        {"32-bit run header cut", {0x03, 0x00, 0x00}, 10},
        {"two-byte copy cut", {0x02, 'a', 0x01}, 10},
    };
    for (const Case& c : cases) {
        Bytes output(c.unpackedSize);
        EXPECT_FALSE(
            Unpack(c.stream.data(), std::uint32_t(c.stream.size()), output.data(), c.unpackedSize))
            << c.what;
    }
}

TEST_F(PackArchiveTest, UnpacksPackedEntriesWhenOpened) {
    // "P" and "S" store the same five bytes, and only the flag decides whether they are unpacked.
    // "SHORT" promises 6 bytes but its stream yields 3, which still opens.
    OpenPack(Build({{"P", {0x06, 'a', 'b', 'c', 0x02}, PackEntry::kPacked, 6},
                    {"S", {0x06, 'a', 'b', 'c', 0x02}, 0, 5},
                    {"SHORT", {0x06, 'a', 'b', 'c'}, PackEntry::kPacked, 6}}));
    ASSERT_EQ(m_archive.OpenEntry("P"), 0);
    EXPECT_EQ(ReadAll(0), "abcbcb");
    ASSERT_EQ(m_archive.OpenEntry("S"), 1);
    // The literal is split because a hex escape takes in every hex digit after it, and 'a', 'b'
    // and 'c' are hex digits.
    EXPECT_EQ(ReadAll(1),
              "\x06"
              "abc\x02");
    // A stream that ends early leaves zeros, never stale memory.
    ASSERT_EQ(m_archive.OpenEntry("SHORT"), 2);
    EXPECT_EQ(ReadAll(2), std::string("abc\0\0\0", 6));
}

// Damaged packs, each a good pack with one field changed: they open with no
// entries, or the damaged entry fails to open while the others still do.
TEST_F(PackArchiveTest, DamagedPacksOpenEmptyOrRefuseTheEntry) {
    Layout layout;
    const Bytes good = Build({{"DAT\\A.TXT", ToBytes("first entry")},
                              {"DAT\\B.BIN", {0x06, 'a', 'b', 'c', 0x02}, PackEntry::kPacked, 6}},
                             &layout);
    // Within a record the damage below uses the name length at +4, the unpacked size at +8, the
    // stored size at +12 and the name at +20.
    const std::size_t a = layout.records[0];
    const std::size_t b = layout.records[1];
    struct Case {
        const char* what;
        std::function<void(Bytes&)> damage;
        int entries;
        bool opensA, opensB;
    };
    // Faults in the header or in a name empty the whole directory, while faults in sizes or data
    // are found only when the entry is opened, so the count stays 2. Data positions follow from
    // the stored sizes of the entries before, which is why a huge size in A also stops B from
    // opening. The words are signed: 0xFFFF as a count means -1. In the last case 0x08 copies from
    // 5 back with only 3 bytes written.
    const Case cases[] = {
        {"intact", [](Bytes&) {}, 2, true, true},
        {"header cut to 15 bytes", [](Bytes& p) { p.resize(15); }, 0, false, false},
        {"other magic", [](Bytes& p) { p[2] = 'b'; }, 0, false, false},
        {"magic not ended by zero", [](Bytes& p) { p[3] = '!'; }, 0, false, false},
        {"no entries", [](Bytes& p) { PutWord(p, 6, 0); }, 0, false, false},
        {"negative entry count", [](Bytes& p) { PutWord(p, 6, 0xFFFF); }, 0, false, false},
        {"directory end 0", [](Bytes& p) { PutWord(p, 8, 0); }, 0, false, false},
        {"directory end 15", [](Bytes& p) { PutWord(p, 8, 15); }, 0, false, false},
        {"negative directory end", [](Bytes& p) { PutWord(p, 8, 0x8000); }, 0, false, false},
        {"directory end beyond the file",
         [](Bytes& p) { PutWord(p, 8, std::uint32_t(p.size() + 1)); }, 0, false, false},
        {"directory cut before a record", [b](Bytes& p) { PutWord(p, 8, std::uint32_t(b + 10)); },
         0, false, false},
        {"more records than the directory holds", [](Bytes& p) { PutWord(p, 6, 3); }, 0, false,
         false},
        {"name length 0", [a](Bytes& p) { PutWord(p, a + 4, 0); }, 0, false, false},
        {"negative name length", [a](Bytes& p) { PutWord(p, a + 4, 0xFFF0); }, 0, false, false},
        {"name past the directory end", [b](Bytes& p) { PutWord(p, b + 4, 200); }, 0, false, false},
        {"name without its zero", [b](Bytes& p) { p[b + 20 + 9] = 'X'; }, 0, false, false},
        {"stored size beyond the file", [b](Bytes& p) { PutDoubleWord(p, b + 12, 0xFFFFFFF0); }, 2,
         true, false},
        {"stored size one past the file", [b](Bytes& p) { PutDoubleWord(p, b + 12, 6); }, 2, true,
         false},
        {"data cut short", [](Bytes& p) { p.pop_back(); }, 2, true, false},
        {"earlier entry's stored size moves the data off the file",
         [a](Bytes& p) { PutDoubleWord(p, a + 12, 0x7FFFFFFF); }, 2, false, false},
        {"stored entry larger unpacked than stored", [a](Bytes& p) { PutDoubleWord(p, a + 8, 12); },
         2, false, true},
        {"stored entry unpacked size far too large",
         [a](Bytes& p) { PutDoubleWord(p, a + 8, 0xFFFFFFFF); }, 2, false, true},
        {"packed unpacked size beyond any stream",
         [b](Bytes& p) { PutDoubleWord(p, b + 8, 0xFFFFFFFF); }, 2, true, false},
        {"packed unpacked size just beyond the bound",
         [b](Bytes& p) { PutDoubleWord(p, b + 8, std::uint32_t(MaxUnpackedSize(5) + 1)); }, 2, true,
         false},
        {"packed stream longer than the unpacked size",
         [b](Bytes& p) { PutDoubleWord(p, b + 8, 5); }, 2, true, false},
        {"packed stream reaching before the start",
         [&layout](Bytes& p) { p[layout.data[1] + 4] = 0x08; }, 2, true, false},
    };
    for (const Case& c : cases) {
        Bytes pack = good;
        c.damage(pack);
        WriteFile(Root() / "damaged.dat", pack);
        PackArchive archive;
        // `Open` succeeds for every damaged pack; only the entry count and the results of
        // `OpenEntry` tell them apart.
        ASSERT_TRUE(archive.Open((Root() / "damaged.dat").c_str(), kReadFlags)) << c.what;
        EXPECT_EQ(archive.EntryCount(), c.entries) << c.what;
        EXPECT_EQ(archive.OpenEntry("DAT\\A.TXT") >= 0, c.opensA) << c.what;
        EXPECT_EQ(archive.OpenEntry("DAT\\B.BIN") >= 0, c.opensB) << c.what;
    }
}

TEST_F(PackArchiveTest, SizesTheFileCannotBackAreRefusedBeforeAllocating) {
    Layout layout;
    const Bytes good =
        Build({{"S", ToBytes("stored")}, {"P", {0x06, 'a', 'b', 'c', 0x02}, PackEntry::kPacked, 6}},
              &layout);
    struct Case {
        const char* what;
        std::size_t field;
        const char* entry;
    };
    const Case cases[] = {
        {"stored size", layout.records[0] + 12, "S"},
        {"unpacked size of a stored entry", layout.records[0] + 8, "S"},
        {"stored size of a packed entry", layout.records[1] + 12, "P"},
        {"unpacked size of a packed entry", layout.records[1] + 8, "P"},
    };
    for (const Case& c : cases) {
        Bytes pack = good;
        // Close to the top of the 32-bit range, so adding even a small offset in 32 bits would
        // wrap round to a small number that seems to fit.
        PutDoubleWord(pack, c.field, 0xFFFFFFF0);
        WriteFile(Root() / "huge.dat", pack);
        PackArchive archive;
        ASSERT_TRUE(archive.Open((Root() / "huge.dat").c_str(), kReadFlags));
        // Reset after `Open`, so that only blocks requested while opening the entry count. Staying
        // below the size of the pack proves that the false size never reached an allocation.
        largestAllocation = 0;
        EXPECT_EQ(archive.OpenEntry(c.entry), -1) << c.what;
        EXPECT_LT(largestAllocation, pack.size()) << c.what;
    }
}

TEST_F(PackArchiveTest, AnEntryCountTheDirectoryCannotHoldIsRefusedBeforeAllocating) {
    Bytes pack = Build({{"DAT\\A.TXT", ToBytes("first entry")}});
    PutWord(pack, 6, 0x7FFF);
    WriteFile(Root() / "many.dat", pack);
    PackArchive archive;
    // Reset before `Open` here, because the directory is read and its entry count checked inside
    // that call.
    largestAllocation = 0;
    ASSERT_TRUE(archive.Open((Root() / "many.dat").c_str(), kReadFlags));
    EXPECT_EQ(archive.EntryCount(), 0);
    // Not even one byte for each of the 32767 entries the header counts.
    EXPECT_LT(largestAllocation, 0x7FFFu);
}

TEST_F(PackArchiveTest, AFileThatIsNoPackOpensWithNoEntries) {
    OpenPack(ToBytes("just some text that is longer than a header"));
    // Open but empty is a valid state: `Open` reports whether the file could be opened, not
    // whether it is a pack.
    EXPECT_TRUE(m_archive.IsArchiveOpen());
    EXPECT_EQ(m_archive.EntryCount(), 0);
    EXPECT_EQ(m_archive.OpenEntry("DAT\\FONT8.BMP"), -1);
}

TEST_F(PackArchiveTest, AMissingPackFailsToOpen) {
    // The directory "sub" is never created and no file of this name exists one level up either, so
    // the search in the parent directory finds nothing as well.
    EXPECT_FALSE(m_archive.Open((Root() / "sub" / "missing.dat").c_str(), kReadFlags));
    EXPECT_FALSE(m_archive.IsArchiveOpen());
}

TEST_F(PackArchiveTest, FindsThePackInTheParentDirectory) {
    WriteFile(Root() / "quil.dat", Build({{"DAT\\A.TXT", ToBytes("from the parent")}}));
    fs::create_directories(Root() / "bin");
    // "bin" holds no pack, so the bare name can only be found one directory up.
    ScopedCurrentDirectory inBin(Root() / "bin");
    ASSERT_TRUE(m_archive.Open("quil.dat", kReadFlags));
    ASSERT_EQ(m_archive.OpenEntry("dat\\a.txt"), 0);
    EXPECT_EQ(ReadAll(0), "from the parent");
}

TEST_F(PackArchiveTest, APackOpenedForWritingIsCreatedWhenMissing) {
    ScopedCurrentDirectory inRoot(Root());
    // The flags do not include `CFile::modeCreate`, yet a missing file is created when the pack is
    // opened for writing. The new file has no directory, so it counts 0 entries.
    ASSERT_TRUE(m_archive.Open("NEW.DAT", CFile::modeReadWrite));
    EXPECT_EQ(m_archive.EntryCount(), 0);
    EXPECT_TRUE(fs::exists(Root() / "NEW.DAT"));
}

TEST(MakeParentPathTest, NamesTheFileOneDirectoryUp) {
    struct Case {
        std::string path;
        bool made;
        std::string result;
    };
    // With two or more backslashes the part between the last two is dropped. A bare name gets
    // "..\\" in front. With exactly one backslash there is no directory to drop, so the result is
    // false and the path stays as it was, which also keeps "..\\quil.dat" from climbing a second
    // level.
    const Case cases[] = {
        {"quil.dat", true, "..\\quil.dat"},
        {"C:\\GAMES\\DEMO\\quil.dat", true, "C:\\GAMES\\quil.dat"},
        {"C:\\DEMO\\quil.dat", true, "C:\\quil.dat"},
        {"DEMO\\quil.dat", false, "DEMO\\quil.dat"},
        {"..\\quil.dat", false, "..\\quil.dat"},
    };
    for (const Case& c : cases) {
        std::string path = c.path;
        EXPECT_EQ(MakeParentPath(path), c.made) << c.path;
        EXPECT_EQ(path, c.result) << c.path;
    }
}

TEST_F(PackArchiveTest, StatusCutsNamesLongerThanTheRecordHolds) {
    const std::string longName(300, 'N');
    OpenPack(Build({{longName, ToBytes("x")}}));
    CFileStatus status;
    // The entry has not been opened: its status comes from the directory alone. One place in the
    // name field is kept for the ending zero, so at most `kMaxPath - 1` characters of the 300
    // remain.
    ASSERT_TRUE(m_archive.GetEntryStatus(0, status));
    EXPECT_EQ(std::string(status.m_szFullName), longName.substr(0, kMaxPath - 1));
}

TEST_F(PackArchiveTest, CloseFreesEverything) {
    OpenPack(Build({{"A", ToBytes("abc")}}));
    ASSERT_EQ(m_archive.OpenEntry("A"), 0);
    // Closes the pack while an entry is still open. The same entry opens again after the pack is
    // reopened, so its open state went with the old directory.
    m_archive.Close();
    EXPECT_FALSE(m_archive.IsArchiveOpen());
    EXPECT_FALSE(m_archive.IsOpen());
    EXPECT_EQ(m_archive.EntryCount(), 0);
    EXPECT_EQ(m_archive.OpenEntry("A"), -1);
    ASSERT_TRUE(m_archive.Open((Root() / "quil.dat").c_str(), kReadFlags));
    EXPECT_EQ(m_archive.OpenEntry("A"), 0);
}

}  // namespace
