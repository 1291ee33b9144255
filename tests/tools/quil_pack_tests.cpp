/*
 * Exercises the create, list and extract commands, mostly in-process through RunPackCommand, with
 * each test in a temporary folder of its own. Generators build inputs that force particular packer
 * output, and a separate decoder shows which literal runs and back-references came out. Created
 * packs are read back through PackArchive, while hand-built ones feed list and extract. Failure
 * tests check the exit status, the error text and what is left on disk. Where a file size limit or
 * peak memory matters, the built program runs as a child process, which needs QUIL_BINARY_DIR in
 * the environment.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <utime.h>

#include <QTemporaryDir>
#include <cmath>
#include <functional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data/little_endian.h"
#include "data/pack_archive.h"
#include "tests/support/test_pack.h"
#include "tools/quil-pack/pack_command.h"

namespace {

// What a wrong command line ends with.
constexpr char kHelpHint[] = "Try 'quil-pack --help' for more information.\n";

using namespace test_pack;
namespace fs = std::filesystem;

constexpr UINT kReadFlags = CFile::modeRead | CFile::shareDenyWrite;

// Random bytes in which no 3 bytes recur within 256 bytes, so the packer
// finds no back-reference in them.
Bytes Unrepeating(std::size_t size, std::uint32_t seed) {
    // mt19937 gives the same sequence for a seed on every platform, so a failing input can be
    // reproduced.
    std::mt19937 random(seed);
    Bytes bytes;
    while (bytes.size() < size) {
        const std::uint8_t byte = std::uint8_t(random());
        // i is the index the candidate byte would take, so the new triple sits at i - 2, i - 1 and
        // i.
        const std::size_t i = bytes.size();
        bool repeats = false;
        // Compares the new triple with those starting 1 to 256 bytes before it. For i = 300 it
        // starts at 298 and j runs from 42 (distance 256) to 297 (distance 1). The i >= 2 test
        // keeps i - 2 from wrapping while there is no full triple yet.
        for (std::size_t j = i >= 258 ? i - 258 : 0; i >= 2 && j + 2 < i && !repeats; ++j)
            repeats =
                bytes[j] == bytes[i - 2] && bytes[j + 1] == bytes[i - 1] && bytes[j + 2] == byte;
        // A rejected byte leaves the size unchanged, so the next random value is tried at the same
        // position.
        if (!repeats) bytes.push_back(byte);
    }
    return bytes;
}

// Unlike Unrepeating, this lets triples recur by chance. In 102400 bytes about 102400 * 256 /
// 2^24, or 1.6, recur within 256 bytes, too few for packing to pay.
Bytes Random(std::size_t size, std::uint32_t seed) {
    std::mt19937 random(seed);
    Bytes bytes(size);
    for (std::uint8_t& byte : bytes) byte = std::uint8_t(random());
    return bytes;
}

Bytes Text() {
    const char* words[] = {"the",     "disc",   "texture", "wave", "depth",
                           "palette", "screen", "map",     "of",   "and"};
    // The fixed seed makes the text, and so its packed form, the same in every run.
    std::mt19937 random(7);
    std::string text;
    while (text.size() < 20000) {
        // The 10 must stay equal to the number of words in the array above.
        text += words[random() % 10];
        text += random() % 9 == 0 ? "\r\n" : " ";
    }
    return ToBytes(text);
}

// Angle and distance around the picture centre, like a screen map.
Bytes MapLike() {
    // 200 rows of 160 pixels with two bytes each give 64000 bytes. Neighbouring values change
    // slowly, so the input has repeats without being uniform.
    Bytes bytes;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 160; ++x) {
            // The half-pixel offset keeps dx and dy away from zero, so the division by the
            // distance below is defined. x stops at 159, so dx runs from -159.5 to -0.5.
            const double dx = x - 160 + 0.5, dy = y - 100 + 0.5;
            // A full turn is 256 steps, and the mask wraps negative angles. With dx = -0.5, dy =
            // 0.5 gives 96, while dy = -0.5 gives -96, stored as 160.
            bytes.push_back(std::uint8_t(std::lround(std::atan2(dy, dx) * 128 / M_PI) & 255));
            // The cap keeps pixels near the centre within a byte: at distance 0.71 the quotient is
            // about 5793 and becomes 255. At the far corner, distance 188, it is 21.
            bytes.push_back(std::uint8_t(std::min(255.0, 4096 / std::hypot(dx, dy))));
        }
    return bytes;
}

// A block of unrepeating bytes, then its last byte 300 more times: the
// packer must emit the whole block as one literal run.
Bytes LiteralRunThenRepeats(std::size_t run) {
    // The repeats that follow can be copied from distance 1, with the block's last byte as the
    // source, so the first literal run is exactly run bytes long.
    Bytes bytes = Unrepeating(run, std::uint32_t(run));
    bytes.insert(bytes.end(), 300, bytes.back());
    return bytes;
}

// distance unrepeating bytes, then copies of them.
Bytes Period(std::size_t distance) {
    // The first block has no earlier copy to refer to, so it comes out as a literal run of
    // distance bytes. The added 1000 gives other bytes than LiteralRunThenRepeats has for the same
    // number.
    const Bytes block = Unrepeating(distance, std::uint32_t(distance + 1000));
    // Whole blocks are appended, so the size may pass 4000: a distance of 33 takes 122 blocks, or
    // 4026 bytes.
    Bytes bytes;
    while (bytes.size() < 4000) bytes.insert(bytes.end(), block.begin(), block.end());
    return bytes;
}

// Unrepeating bytes in which every 64 bytes the first 6 reappear 32 later.
Bytes ShortCopiesAt32() {
    // 6400 bytes are 100 blocks of 64. A copy of 6 bytes at distance 32 is the largest in both
    // length and distance that the one-byte form can hold, so it tests both limits at once.
    Bytes bytes = Unrepeating(6400, 99);
    for (std::size_t at = 0; at + 64 <= bytes.size(); at += 64)
        std::copy_n(bytes.begin() + at, 6, bytes.begin() + at + 32);
    return bytes;
}

// One literal run and the copy after it. A stream may end with literals, and then length and
// distance stay 0.
struct Token {
    std::size_t literals;  // length of the literal run before the copy
    std::size_t length, distance;
    bool oneByte;
};

// The tokens of a method-2 stream, decoded here from the file layout.
std::vector<Token> Tokens(const Bytes& stream) {
    std::vector<Token> tokens;
    std::size_t at = 0;
    while (at < stream.size()) {
        // Zeroed, so that a last token without a copy shows length 0.
        Token token{};
        // The low bits of the first byte choose the header size. A clear bit 0 means one byte with
        // a run of 0 to 127, and the run may be 0 when two copies follow each other.
        if (!(stream[at] & 1)) {
            token.literals = stream[at] >> 1;
            at += 1;
        } else if (!(stream[at] & 2)) {
            // Low bits 01: two bytes, whose upper 14 bits count from 127, reaching 16510. A run of
            // 128 is stored as the word 5, since (5 >> 2) + 127 = 128.
            token.literals = (ReadLe16(stream.data() + at) >> 2) + 127;
            at += 2;
        } else {
            // Low bits 11: four bytes, counting from 16510, so a run of 16511 has 1 in its upper
            // 30 bits.
            token.literals = (ReadLe32(stream.data() + at) >> 2) + 16510;
            at += 4;
        }
        // The literal bytes are skipped, as only the shape of the stream is wanted.
        at += token.literals;
        // The stream may stop right after a literal run, with no copy to read.
        if (at < stream.size()) {
            token.oneByte = !(stream[at] & 1);
            if (token.oneByte) {
                // Two bits of length give 3 to 6 and five bits of distance give 1 to 32. The byte
                // 0x02 is thus 3 bytes from distance 2.
                token.length = (stream[at] >> 6) + 3;
                token.distance = ((stream[at] >> 1) & 31) + 1;
                at += 1;
            } else {
                // Seven bits of length give 4 to 131 and eight bits of distance give 1 to 256. The
                // word 0xFE01 is 131 bytes from distance 1.
                const std::uint32_t word = ReadLe16(stream.data() + at);
                token.length = (word >> 9) + 4;
                token.distance = ((word >> 1) & 255) + 1;
                at += 2;
            }
        }
        tokens.push_back(token);
    }
    return tokens;
}

class QuilPackTest : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so no test works with an invalid
    // folder.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    fs::path Root() const { return fs::path(m_dir.path().toStdString()); }

    // Both streams are emptied first, so after a call m_out and m_err hold the text of that
    // command alone. A test that needs earlier output must copy it before the next Run.
    int Run(const std::vector<std::string>& arguments) {
        m_out.str("");
        m_err.str("");
        return RunPackCommand(arguments, m_out, m_err);
    }

    // The entry's bytes read back through the reader, after checking that the
    // record's sizes match the bytes in the file.
    Bytes ReadBack(const fs::path& pack, const std::string& name, PackEntry* record = nullptr) {
        PackArchive archive;
        EXPECT_TRUE(archive.Open(pack.c_str(), kReadFlags));
        const int index = archive.OpenEntry(name.c_str());
        EXPECT_GE(index, 0) << name;
        // Returning here keeps a missing entry from being used as index -1. The expectation above
        // has already recorded the failure.
        if (index < 0) return {};
        if (record) *record = archive.EntryRecord(index);
        // One byte more than the record claims, so an entry that yields too much is seen as a
        // longer result instead of being cut to the expected size.
        Bytes bytes(archive.EntryRecord(index).UnpackedSize() + 1);
        bytes.resize(archive.ReadEntry(index, bytes.data(), UINT(bytes.size())));
        return bytes;
    }

    // The stored bytes of the only entry of a pack.
    static Bytes StoredBytes(const fs::path& pack) {
        std::ifstream in(pack, std::ios::binary);
        const Bytes file((std::istreambuf_iterator<char>(in)), {});
        // The 16-bit value at offset 8 is taken as the end of the directory. The rest of the file
        // belongs to one entry only if the pack has just one.
        const std::size_t directoryEnd = ReadLe16(file.data() + 8);
        return Bytes(file.begin() + std::ptrdiff_t(directoryEnd), file.end());
    }

    // The folder and its contents are deleted when the fixture is destroyed, after each test.
    QTemporaryDir m_dir;
    std::ostringstream m_out, m_err;
};

TEST_F(QuilPackTest, EveryEntryReadsBackAsItWasGiven) {
    struct Case {
        const char* what;
        Bytes input;
        bool repeats;                // must pack smaller
        std::size_t literalRun = 0;  // the length of the first literal run, when forced
        std::size_t distance = 0;    // a back-reference at this distance must occur
        bool oneByte = false;        // and be in the one-byte form
    };
    // The literal runs lie on both sides of the header limits at 127 and 16510, and the distances
    // on both sides of 32 and at 256. The 100 KiB of equal bytes give one literal and then copies
    // from distance 1.
    const Case cases[] = {
        {"empty", {}, false},
        {"one byte", {42}, false},
        {"all equal 100 KiB", Bytes(102400, 0x5A), true, 1, 1},
        {"random 100 KiB", Random(102400, 1), false},
        {"text", Text(), true},
        {"map-like 64000 bytes", MapLike(), true},
        {"literal run 127", LiteralRunThenRepeats(127), true, 127, 1},
        {"literal run 128", LiteralRunThenRepeats(128), true, 128, 1},
        {"literal run 16509", LiteralRunThenRepeats(16509), true, 16509, 1},
        {"literal run 16510", LiteralRunThenRepeats(16510), true, 16510, 1},
        {"literal run 16511", LiteralRunThenRepeats(16511), true, 16511, 1},
        {"distance 32", Period(32), true, 32, 32},
        {"distance 33", Period(33), true, 33, 33},
        {"distance 256", Period(256), true, 256, 256},
        {"short copies at distance 32", ShortCopiesAt32(), true, 32, 32, true},
    };
    for (const Case& c : cases) {
        const fs::path file = Root() / "in" / "DAT" / "entry.bin";
        const fs::path pack = Root() / "out.dat";
        WriteFile(file, c.input);
        // An assertion, because after a failed create the pack would be missing or left over from
        // the previous case.
        ASSERT_EQ(
            Run({"create", pack.string(), "--root", (Root() / "in").string(), "DAT/entry.bin"}), 0)
            << c.what << ": " << m_err.str();
        PackEntry record;
        EXPECT_EQ(ReadBack(pack, "DAT\\ENTRY.BIN", &record), c.input) << c.what;
        const Bytes stored = StoredBytes(pack);
        EXPECT_EQ(record.StoredSize(), stored.size()) << c.what;
        EXPECT_EQ(record.UnpackedSize(), c.input.size()) << c.what;
        // Input that packing does not shrink must be stored as it is, with method 0, so there is
        // no token stream to decode.
        if (!c.repeats) {
            EXPECT_EQ(record.Method(), 0) << c.what;
            EXPECT_EQ(stored, c.input) << c.what;
            continue;
        }
        EXPECT_EQ(record.Method(), PackEntry::kPacked) << c.what;
        EXPECT_LT(stored.size(), c.input.size()) << c.what;
        const std::vector<Token> tokens = Tokens(stored);
        if (c.literalRun) {
            ASSERT_FALSE(tokens.empty()) << c.what;
            // Only the first token has a forced run length; later ones depend on how the packer
            // splits the repeats.
            EXPECT_EQ(tokens[0].literals, c.literalRun) << c.what;
        }
        if (c.distance) {
            // One matching copy is enough, since the packer may use other distances elsewhere. A
            // last token without a copy has length 0 and does not count.
            EXPECT_TRUE(std::any_of(tokens.begin(), tokens.end(), [&c](const Token& t) {
                return t.length && t.distance == c.distance && (!c.oneByte || t.oneByte);
            })) << c.what;
        }
    }
}

// The root may stand anywhere, as --root DIR or --root=DIR, as getopt reads it.
TEST_F(QuilPackTest, TheRootMayComeFirstOrLastWithOrWithoutEquals) {
    WriteFile(Root() / "in" / "DAT" / "a.txt", ToBytes("first"));
    WriteFile(Root() / "in" / "b.txt", ToBytes("second"));
    // The arguments below are relative paths, so this object has to live until the loop ends.
    ScopedCurrentDirectory inRoot(Root());
    struct Case {
        std::vector<std::string> arguments;
        const char* pack;
    };
    // The third case also puts a bare -- before the last file, which ends the options but not the
    // list of files.
    const Case cases[] = {
        {{"--root=in", "create", "first.dat", "DAT/a.txt", "b.txt"}, "first.dat"},
        {{"create", "last.dat", "DAT/a.txt", "b.txt", "--root", "in"}, "last.dat"},
        {{"create", "--root", "in", "middle.dat", "DAT/a.txt", "--", "b.txt"}, "middle.dat"},
    };
    for (const Case& c : cases) {
        const std::string shown = testing::PrintToString(c.arguments);
        ASSERT_EQ(Run(c.arguments), 0) << shown << ": " << m_err.str();
        EXPECT_EQ(ReadBack(Root() / c.pack, "DAT\\A.TXT"), ToBytes("first")) << shown;
        EXPECT_EQ(ReadBack(Root() / c.pack, "B.TXT"), ToBytes("second")) << shown;
    }
}

TEST_F(QuilPackTest, NamesEntriesByTheirWindowsPathUnderTheRoot) {
    WriteFile(Root() / "in" / "DAT" / "font8.bmp", ToBytes("font"));
    // DAT and Dat are two folders on a case-sensitive file system, yet both must give entries
    // under DAT.
    WriteFile(Root() / "in" / "Dat" / "NelPal.bmp", ToBytes("palette"));
    WriteFile(Root() / "in" / "top.txt", ToBytes("top"));
    const fs::path font8 = Root() / "in" / "DAT" / "font8.bmp";
    // The access time comes first, then the modification time. They differ so that the check of
    // m_mtime below would notice if the wrong one were stored.
    struct utimbuf times = {1000000000, 833000000};
    ASSERT_EQ(utime(font8.c_str(), &times), 0);
    ScopedCurrentDirectory inRoot(Root());
    const fs::path pack = Root() / "quil.dat";
    // Relative to the root, relative to the current directory, absolute.
    ASSERT_EQ(Run({"create", "quil.dat", "--root", "in", "DAT/font8.bmp", "in/Dat/NelPal.bmp",
                   (Root() / "in" / "top.txt").string()}),
              0)
        << m_err.str();
    EXPECT_EQ(ReadBack(pack, "DAT\\FONT8.BMP"), ToBytes("font"));
    EXPECT_EQ(ReadBack(pack, "DAT\\NELPAL.BMP"), ToBytes("palette"));
    EXPECT_EQ(ReadBack(pack, "TOP.TXT"), ToBytes("top"));
    PackArchive archive;
    ASSERT_TRUE(archive.Open(pack.c_str(), kReadFlags));
    // The count is asserted before entry 0 is used by index.
    ASSERT_EQ(archive.EntryCount(), 3);
    EXPECT_EQ(archive.EntryName(0), "DAT\\FONT8.BMP");
    CFileStatus status;
    ASSERT_TRUE(archive.GetEntryStatus(0, status));
    EXPECT_EQ(status.m_mtime, 833000000);

    ASSERT_EQ(Run({"list", "quil.dat"}), 0) << m_err.str();
    // The name column is as wide as the longest name, the 14 characters of DAT\NELPAL.BMP, plus
    // two spaces.
    EXPECT_EQ(m_out.str(),
              "DAT\\FONT8.BMP   0           4           4\n"
              "DAT\\NELPAL.BMP  0           7           7\n"
              "TOP.TXT         0           3           3\n");
}

TEST_F(QuilPackTest, ExtractsEveryEntryIntoFolders) {
    // B.BIN is packed by hand: 0x06 announces 3 literals, abc, and 0x02 copies 3 bytes from
    // distance 2. The copy overlaps its own output and gives bcb, so the 6 bytes are abcbcb.
    WriteFile(Root() / "pack.dat",
              Build({{"DAT\\A.TXT", ToBytes("plain")},
                     {"DAT\\SUB\\B.BIN", {0x06, 'a', 'b', 'c', 0x02}, PackEntry::kPacked, 6},
                     {"C.TXT", {}}}));
    ASSERT_EQ(Run({"extract", (Root() / "pack.dat").string(), (Root() / "out").string()}), 0)
        << m_err.str();
    std::ifstream a(Root() / "out" / "DAT" / "A.TXT"), b(Root() / "out" / "DAT" / "SUB" / "B.BIN");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(a), {}), "plain");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(b), {}), "abcbcb");
    // An entry without data must still make a file.
    EXPECT_TRUE(fs::exists(Root() / "out" / "C.TXT"));
    // Only the files themselves: no temporary file is left beside them.
    EXPECT_EQ(std::distance(fs::recursive_directory_iterator(Root() / "out"), {}), 5);
}

// Each failing command exits with 2 after one line and leaves no file.
TEST_F(QuilPackTest, FailuresExitWithTwoAndWriteNothing) {
    const std::string root = (Root() / "in").string();
    WriteFile(Root() / "in" / "a.txt", ToBytes("a"));
    // Differs from a.txt only in case, so the two would get the same entry name when packed
    // together below.
    WriteFile(Root() / "in" / "A.TXT", ToBytes("A"));
    WriteFile(Root() / "outside.txt", ToBytes("o"));
    WriteFile(Root() / "text.dat", ToBytes("not a pack, only text"));
    Layout layout;
    Bytes damaged = Build({{"A", ToBytes("abc")}}, &layout);
    // One field of an otherwise well-formed pack is changed, so the failure comes from that value
    // alone.
    PutDoubleWord(damaged, layout.records[0] + 8, 100);
    WriteFile(Root() / "damaged.dat", damaged);
    Bytes badDirectory = Build({{"A", ToBytes("abc")}}, &layout);
    PutWord(badDirectory, layout.records[0] + 4, 0);
    WriteFile(Root() / "bad_directory.dat", badDirectory);
    // An intact pack, so that extracting it below the looping link can fail only because of the
    // target.
    WriteFile(Root() / "good.dat", Build({{"A", ToBytes("abc")}}));
    // A target below a link to itself: the file system cannot resolve it.
    fs::create_symlink("loop", Root() / "loop");
    for (const char* name :
         {"..\\ESCAPE.TXT", "\\ABSOLUTE.TXT", "C:\\DRIVE.TXT", "DAT\\..\\..\\UP.TXT", "DIR\\"}) {
        // The acceptable entry comes first. If names were checked one at a time while writing,
        // DAT/SAFE.TXT would already be in the target when the bad name was reached.
        WriteFile(Root() / "unsafe.dat",
                  Build({{"DAT\\SAFE.TXT", ToBytes("safe")}, {name, ToBytes("x")}}));
        // Each name starts without a target, so its existence afterwards can only come from this
        // run.
        fs::remove_all(Root() / "target");
        EXPECT_EQ(Run({"extract", (Root() / "unsafe.dat").string(), (Root() / "target").string()}),
                  2)
            << name;
        EXPECT_FALSE(fs::exists(Root() / "target")) << name;
        EXPECT_FALSE(fs::exists(Root() / "ESCAPE.TXT"));
    }

    const std::string out = (Root() / "new.dat").string();
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"pack"},
        {"create", out},
        {"create", out, "--root", root},
        {"create", out, "--base", root, "a.txt"},
        {"create", out, "--root", (Root() / "missing").string(), "a.txt"},
        {"create", out, "--root", root, "missing.txt"},
        {"create", out, "--root", root, "a.txt", "missing.txt"},
        {"create", out, "--root", root, (Root() / "outside.txt").string()},
        {"create", out, "--root", root, "."},
        {"create", out, "--root", root, "a.txt", "A.TXT"},
        {"create", (Root() / "no_folder" / "new.dat").string(), "--root", root, "a.txt"},
        {"list"},
        {"list", (Root() / "missing.dat").string()},
        {"list", (Root() / "text.dat").string()},
        {"list", (Root() / "damaged.dat").string()},
        {"list", (Root() / "bad_directory.dat").string()},
        {"extract", (Root() / "damaged.dat").string(), (Root() / "target").string()},
        {"extract", (Root() / "text.dat").string(), (Root() / "target").string()},
        {"extract", (Root() / "damaged.dat").string()},
        {"extract", (Root() / "good.dat").string(), (Root() / "loop" / "sub").string()},
    };
    for (const auto& arguments : cases) {
        const std::string shown = testing::PrintToString(arguments);
        // Counts the items directly in the test folder. A temporary file left there under an
        // unknown name would show as a changed count.
        const auto before = std::distance(fs::directory_iterator(Root()), {});
        EXPECT_EQ(Run(arguments), 2) << shown;
        const std::string error = m_err.str();
        EXPECT_EQ(error.rfind("quil-pack: ", 0), 0u) << shown;
        // A wrong command line adds the hint at --help.
        const bool usage = error.ends_with("\n" + std::string(kHelpHint));
        EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), usage ? 2 : 1)
            << shown << ": " << error;
        EXPECT_EQ(std::distance(fs::directory_iterator(Root()), {}), before) << shown;
        EXPECT_FALSE(fs::exists(out)) << shown;
        EXPECT_FALSE(fs::exists(Root() / "target")) << shown;
    }
}

TEST_F(QuilPackTest, AFailedCreateKeepsTheFileItWouldReplace) {
    WriteFile(Root() / "quil.dat", ToBytes("previous pack"));
    WriteFile(Root() / "in" / "a.txt", ToBytes("a"));
    // The first file is valid, so the command has good input before it meets the missing one.
    EXPECT_EQ(Run({"create", (Root() / "quil.dat").string(), "--root", (Root() / "in").string(),
                   "a.txt", "missing.txt"}),
              2);
    std::ifstream in(Root() / "quil.dat");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "previous pack");
    // The old pack and the input folder, with no temporary file beside them.
    EXPECT_EQ(std::distance(fs::directory_iterator(Root()), {}), 2);
}

// Runs the quil-pack program itself through the shell, for what only a
// process of its own shows: a file size limit and its peak memory.
struct ProgramRun {
    // The exit code, or -1 when the process did not exit by itself, as when a signal killed it.
    int status;
    long peakKiB;  // resident memory at its peak
};

ProgramRun RunProgram(const std::string& shellPrefix, const std::vector<std::string>& arguments) {
    // exec replaces the shell with the program, so a limit set by the prefix applies to it and its
    // exit status is the one returned.
    std::string command = shellPrefix + " exec '" + std::getenv("QUIL_BINARY_DIR") + "/quil-pack'";
    // Single quotes keep spaces and backslashes literal, so an argument must not contain a single
    // quote itself.
    for (const std::string& argument : arguments) command += " '" + argument + "'";
    command += " 2>/dev/null";
    const int status = std::system(command.c_str());
    rusage usage = {};
    // For children this gives the peak of the largest one waited for so far, not of the latest. An
    // earlier, larger child can therefore raise the figure but not lower it.
    getrusage(RUSAGE_CHILDREN, &usage);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, usage.ru_maxrss};
}

// Every file and folder below a folder, as paths relative to it.
std::set<std::string> TreeOf(const fs::path& folder) {
    // The iterator does not follow links to folders, so a link is listed as an item without the
    // contents of its target. The set makes the comparison independent of the order on disk.
    std::set<std::string> tree;
    for (const auto& item : fs::recursive_directory_iterator(folder))
        tree.insert(item.path().lexically_relative(folder).string());
    return tree;
}

TEST_F(QuilPackTest, ListShowsControlBytesInNamesEscaped) {
    // The second name would print a false extra row if its line feed went out raw. The third holds
    // a control character encoded in two bytes, which is escaped, and an accented letter, which
    // stays. Its literal is split because the 2 would otherwise be read as part of the hex escape.
    WriteFile(Root() / "names.dat", Build({{"DAT\\\x1b]0;title\x07X.BMP", ToBytes("a")},
                                           {"A\nB  0  1  1", ToBytes("b")},
                                           {"\xc2\x9b"
                                            "2J\x7f\xc3\xa9",
                                            ToBytes("c")}}));
    ASSERT_EQ(Run({"list", (Root() / "names.dat").string()}), 0) << m_err.str();
    // The column width follows the escaped names: the first takes 25 characters, to which two
    // spaces are added.
    EXPECT_EQ(m_out.str(),
              "DAT\\\\x1b]0;title\\x07X.BMP  0           1           1\n"
              "A\\x0aB  0  1  1            0           1           1\n"
              "\\xc2\\x9b2J\\x7f\xc3\xa9           0           1           1\n");
}

// Each pack below cannot be extracted whole: the command fails before it
// writes anything, and leaves the target and everything outside it as they
// were, whatever links the target holds.
TEST_F(QuilPackTest, AnExtractThatCannotCompleteWritesNothing) {
    // Longer than the 255 bytes that common Linux file systems allow for one name.
    const std::string longName(300, 'N');
    struct Case {
        const char* what;
        std::vector<Entry> entries;
        // Puts into the new, empty target what the case needs to find on disk.
        std::function<void(const fs::path& target)> prepare;
    };
    const auto nothing = [](const fs::path&) {};
    const fs::path outside = Root() / "outside";
    // In each case the first entry could be written by itself, so a run that stopped only at the
    // second would leave a file behind and change the tree.
    const Case cases[] = {
        {"slash and backslash give one path",
         {{"DAT\\NELPAL.BMP", ToBytes("1")}, {"DAT/NELPAL.BMP", ToBytes("2")}},
         nothing},
        {"names equal ignoring case",
         {{"DAT\\A.TXT", ToBytes("1")}, {"dat\\a.txt", ToBytes("2")}},
         nothing},
        {"a file and a folder of one name",
         {{"DAT\\A.TXT", ToBytes("1")}, {"DAT", ToBytes("2")}},
         nothing},
        {"an over-long name",
         {{"DAT\\A.TXT", ToBytes("1")}, {"DAT\\" + longName, ToBytes("2")}},
         nothing},
        {"a file on disk where a folder goes",
         {{"C.TXT", ToBytes("1")}, {"DAT\\A.TXT", ToBytes("2")}},
         [](const fs::path& t) { WriteFile(t / "DAT", ToBytes("file")); }},
        {"a folder on disk where a file goes",
         {{"C.TXT", ToBytes("1")}, {"DAT\\A.TXT", ToBytes("2")}},
         [](const fs::path& t) { fs::create_directories(t / "DAT" / "A.TXT"); }},
        {"a linked folder",
         {{"C.TXT", ToBytes("1")}, {"DAT\\A.TXT", ToBytes("2")}},
         [&outside](const fs::path& t) { fs::create_directory_symlink(outside, t / "DAT"); }},
        {"a linked file",
         {{"C.TXT", ToBytes("1")}, {"DAT\\A.TXT", ToBytes("2")}},
         [&outside](const fs::path& t) {
             fs::create_directories(t / "DAT");
             fs::create_symlink(outside / "kept.txt", t / "DAT" / "A.TXT");
         }},
        {"a dangling link",
         {{"C.TXT", ToBytes("1")}, {"DAT\\A.TXT", ToBytes("2")}},
         [&outside](const fs::path& t) {
             fs::create_directories(t / "DAT");
             // The link's target does not exist. Writing through the link would create new.txt in
             // the outside folder, which the check of that tree would show.
             fs::create_symlink(outside / "new.txt", t / "DAT" / "A.TXT");
         }},
        {"a relative link upwards",
         {{"C.TXT", ToBytes("1")}, {"DAT\\SUB\\A.TXT", ToBytes("2")}},
         [](const fs::path& t) {
             fs::create_directories(t / "DAT");
             // The link is resolved from target/DAT, so two steps up lead to the test folder and
             // then to outside.
             fs::create_directory_symlink("../../outside", t / "DAT" / "SUB");
         }},
    };
    for (const Case& c : cases) {
        // Removing a tree deletes the links in it and not what they point to. Both folders are
        // rebuilt so that no case sees the remains of another.
        fs::remove_all(Root() / "target");
        fs::remove_all(outside);
        WriteFile(outside / "kept.txt", ToBytes("kept"));
        WriteFile(Root() / "bad.dat", Build(c.entries));
        const fs::path target = Root() / "target";
        fs::create_directories(target);
        c.prepare(target);
        // Taken after prepare, so the items the case itself placed are expected to survive.
        const std::set<std::string> before = TreeOf(target);
        EXPECT_EQ(Run({"extract", (Root() / "bad.dat").string(), target.string()}), 2) << c.what;
        const std::string error = m_err.str();
        EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << c.what << ": " << error;
        EXPECT_EQ(TreeOf(target), before) << c.what;
        EXPECT_EQ(TreeOf(outside), std::set<std::string>{"kept.txt"}) << c.what;
        std::ifstream kept(outside / "kept.txt");
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "kept") << c.what;
    }
}

// A write that fails part way (here at the process's file size limit)
// removes the files and folders the run made; the target is made by the run
// too, so it goes as well.
TEST_F(QuilPackTest, AFailedWriteRemovesWhatTheExtractMade) {
    // The small entry comes before the one that breaks the limit, so there is finished output to
    // take back when the write fails.
    WriteFile(Root() / "big.dat", Build({{"DAT\\A.TXT", ToBytes("small")},
                                         {"DAT\\SUB\\BIG.BIN", Random(1 << 20, 5)},
                                         {"LAST.TXT", ToBytes("last")}}));
    const fs::path target = Root() / "new" / "target";
    // The limit counts blocks of 512 or 1024 bytes, depending on the shell, so it is 128 or 256
    // KiB, below the 1 MiB entry in both cases. Status 2 also shows that the limit's signal did
    // not kill the program, which would give -1.
    EXPECT_EQ(
        RunProgram("ulimit -f 256;", {"extract", (Root() / "big.dat").string(), target.string()})
            .status,
        2);
    // Neither new nor target existed before, so the topmost folder the run made must be gone.
    EXPECT_FALSE(fs::exists(Root() / "new"));
    // The same command succeeds without the limit, which shows that the pack itself was not the
    // cause.
    EXPECT_EQ(RunProgram("", {"extract", (Root() / "big.dat").string(), target.string()}).status,
              0);
    EXPECT_EQ(fs::file_size(target / "DAT" / "SUB" / "BIG.BIN"), 1u << 20);
}

// A pack that cannot be written whole (here at the file size limit) leaves
// the file it would replace, and no partial file beside it.
TEST_F(QuilPackTest, AFailedCreateWriteLeavesNoPartialFile) {
    // Random bytes do not shrink, so the pack is as large as its input and passes the limit.
    WriteFile(Root() / "in" / "big.bin", Random(1 << 20, 7));
    // The pack has a folder of its own, so the tree check below sees any partial file beside it.
    const fs::path out = Root() / "out";
    fs::create_directories(out);
    WriteFile(out / "quil.dat", ToBytes("previous pack"));
    EXPECT_EQ(RunProgram("ulimit -f 256;", {"create", (out / "quil.dat").string(), "--root",
                                            (Root() / "in").string(), "big.bin"})
                  .status,
              2);
    std::ifstream in(out / "quil.dat");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "previous pack");
    EXPECT_EQ(TreeOf(out), std::set<std::string>{"quil.dat"});
}

// A pack of a few MiB whose entry unpacks to 128 MiB (nothing but long
// back-references) is listed and extracted with memory for its stored bytes,
// not its unpacked ones.
TEST_F(QuilPackTest, ListAndExtractNeedMemoryForOnePieceAtATime) {
    constexpr std::uint32_t kUnpacked = 128u << 20;
    // 0x02 announces one literal, the zero that the copies then repeat from distance 1.
    Bytes stream = {0x02, 0};  // a literal zero byte
    // Each round adds 3 stored bytes for 131 unpacked ones. It runs 1024562 times, giving about 3
    // MB of stream.
    for (std::uint32_t out = 1; out + 131 <= kUnpacked; out += 131)
        stream.insert(stream.end(), {0x01, 0xFE, 0x00});  // 131 bytes at distance 1, no run
    // The last copy ends the stream, so the empty literal run after it is dropped.
    stream.resize(stream.size() - 1);
    // Without the 2 bytes of the first literal and with the dropped byte counted again, the stream
    // is 3 bytes per copy: 3073686 / 3 = 1024562 copies, and 1 + 1024562 * 131 = 134217623 bytes.
    const std::uint32_t unpacked = 1 + std::uint32_t((stream.size() - 2 + 1) / 3) * 131;
    WriteFile(Root() / "claims.dat",
              Build({{"DAT\\NELSCRN.MAP", stream, PackEntry::kPacked, unpacked}}));
    const ProgramRun list = RunProgram("", {"list", (Root() / "claims.dat").string()});
    EXPECT_EQ(list.status, 0);
    // 96 MiB is well below the unpacked size, so a program that held the whole entry in memory
    // would go over it.
    EXPECT_LT(list.peakKiB, 96 * 1024);
    const ProgramRun extract =
        RunProgram("", {"extract", (Root() / "claims.dat").string(), (Root() / "out").string()});
    EXPECT_EQ(extract.status, 0);
    EXPECT_LT(extract.peakKiB, 96 * 1024);
    EXPECT_EQ(fs::file_size(Root() / "out" / "DAT" / "NELSCRN.MAP"), unpacked);
}

// Paths are bytes: a folder named in Latin-1 works as the root of create,
// the pack of list and the target of extract.
TEST_F(QuilPackTest, PathsThatAreNotUtf8AreKeptAsBytes) {
    // The byte 0xE9 followed by a slash or the end of the name is not valid UTF-8, so a conversion
    // to text and back would change the path.
    const fs::path folder = Root() / "caf\xe9";
    WriteFile(folder / "in" / "DAT" / "A.TXT", ToBytes("latin"));
    const std::string pack = (folder / "p\xe9.dat").string();
    ASSERT_EQ(Run({"create", pack, "--root", (folder / "in").string(), "DAT/A.TXT"}), 0)
        << m_err.str();
    ASSERT_EQ(Run({"list", pack}), 0) << m_err.str();
    EXPECT_EQ(m_out.str(), "DAT\\A.TXT  0           5           5\n");
    ASSERT_EQ(Run({"extract", pack, (folder / "out\xe9").string()}), 0) << m_err.str();
    std::ifstream in(folder / "out\xe9" / "DAT" / "A.TXT");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "latin");
    // The whole tree is compared, so a folder made under a converted name would appear as an extra
    // item.
    EXPECT_EQ(TreeOf(Root()),
              (std::set<std::string>{"caf\xe9", "caf\xe9/in", "caf\xe9/in/DAT",
                                     "caf\xe9/in/DAT/A.TXT", "caf\xe9/p\xe9.dat", "caf\xe9/out\xe9",
                                     "caf\xe9/out\xe9/DAT", "caf\xe9/out\xe9/DAT/A.TXT"}));
}

// With SOURCE_DATE_EPOCH set, no time stamp is later than it: the same
// files make the same pack byte for byte whenever they were written.
TEST_F(QuilPackTest, SourceDateEpochMakesPacksReproducible) {
    const fs::path file = Root() / "in" / "DAT" / "A.TXT";
    const fs::path old = Root() / "in" / "OLD.TXT";
    WriteFile(file, ToBytes("same bytes"));
    WriteFile(old, ToBytes("old"));
    // Earlier than the SOURCE_DATE_EPOCH set below, so this time must be kept and not raised to
    // it.
    struct utimbuf oldTimes = {500000000, 500000000};
    ASSERT_EQ(utime(old.c_str(), &oldTimes), 0);
    // Sets the modification time of A.TXT, packs both files and returns the bytes of the pack, so
    // two calls differ only in that time and the pack's name.
    const auto pack = [this, &file](const char* name, time_t modified) {
        struct utimbuf times = {modified, modified};
        EXPECT_EQ(utime(file.c_str(), &times), 0);
        EXPECT_EQ(Run({"create", (Root() / name).string(), "--root", (Root() / "in").string(),
                       "DAT/A.TXT", "OLD.TXT"}),
                  0)
            << m_err.str();
        std::ifstream in(Root() / name, std::ios::binary);
        return Bytes((std::istreambuf_iterator<char>(in)), {});
    };
    // Run works in this process, so the command sees the variable at once.
    setenv("SOURCE_DATE_EPOCH", "820454400", 1);
    const Bytes first = pack("first.dat", 1700000000);
    // Both modification times are later than 820454400, so both are lowered to it and the packs
    // come out equal.
    const Bytes second = pack("second.dat", 1700000999);
    EXPECT_EQ(first, second);
    PackArchive archive;
    ASSERT_TRUE(archive.Open((Root() / "first.dat").c_str(), kReadFlags));
    EXPECT_EQ(archive.EntryRecord(0).TimeStamp(), 820454400u);
    EXPECT_EQ(archive.EntryRecord(1).TimeStamp(), 500000000u);

    // A value that is not a number must make create fail, not be ignored.
    setenv("SOURCE_DATE_EPOCH", "yesterday", 1);
    EXPECT_EQ(Run({"create", (Root() / "third.dat").string(), "--root", (Root() / "in").string(),
                   "OLD.TXT"}),
              2);
    EXPECT_FALSE(fs::exists(Root() / "third.dat"));
    // The variable would otherwise stay set for later tests in this process. Without it the real
    // time of A.TXT is stored, so the next pack differs from the first.
    unsetenv("SOURCE_DATE_EPOCH");
    EXPECT_NE(pack("fourth.dat", 1700000000), first);
}

TEST_F(QuilPackTest, HelpAndVersionGoToStandardOutput) {
    ASSERT_EQ(Run({"--help"}), 0);
    // Finding the text at position 0, with the search limited to that position, means that the
    // output starts with it.
    EXPECT_EQ(m_out.str().rfind("usage: quil-pack create OUT.dat --root DIR FILE...\n", 0), 0u);
    EXPECT_TRUE(m_err.str().empty());
    ASSERT_EQ(Run({"--version"}), 0);
    // Copied because the checks below need iterators into one string, and str() returns a new one
    // at each call.
    const std::string version = m_out.str();
    EXPECT_EQ(version.rfind("quil-pack ", 0), 0u);
    EXPECT_EQ(std::count(version.begin(), version.end(), '\n'), 1);
}

// The command line as GNU programs have it: the status and the first line.
TEST_F(QuilPackTest, CommandLinesGiveTheirStatusAndFirstLine) {
    struct Case {
        std::vector<std::string> arguments;
        int status;
        const char* firstLine;  // of standard output for 0, of standard error for 2
    };
    // Some cases hold two mistakes and fix which one is reported: an unknown --base comes before
    // the missing --root. Help and version succeed even where the command's other arguments are
    // incomplete.
    const Case cases[] = {
        {{"--help"}, 0, "usage: quil-pack create OUT.dat --root DIR FILE..."},
        {{"-h"}, 0, "usage: quil-pack create OUT.dat --root DIR FILE..."},
        {{"list", "--help"}, 0, "usage: quil-pack create OUT.dat --root DIR FILE..."},
        {{"--version"}, 0, "quil-pack " QUIL_TEST_VERSION},
        {{"extract", "x", "--version"}, 0, "quil-pack " QUIL_TEST_VERSION},
        {{}, 2, "quil-pack: missing command: create, list or extract"},
        {{"--bogus"}, 2, "quil-pack: unrecognized option '--bogus'"},
        {{"-v"}, 2, "quil-pack: invalid option -- 'v'"},
        {{"pack"}, 2, "quil-pack: unknown command 'pack': create, list or extract"},
        {{"list"}, 2, "quil-pack: list: missing PACK"},
        {{"list", "a.dat", "b.dat"}, 2, "quil-pack: list: unexpected argument 'b.dat'"},
        {{"extract", "a.dat"}, 2, "quil-pack: extract: missing DIR"},
        {{"extract", "a.dat", "d", "e"}, 2, "quil-pack: extract: unexpected argument 'e'"},
        {{"create"}, 2, "quil-pack: create: missing OUT.dat"},
        {{"create", "o.dat", "--base", "d", "f"}, 2, "quil-pack: unrecognized option '--base'"},
        {{"create", "o.dat", "d", "f"}, 2, "quil-pack: create: missing --root DIR"},
        {{"create", "o.dat", "--root"}, 2, "quil-pack: option '--root' requires an argument"},
        {{"create", "o.dat", "--root", "d"}, 2, "quil-pack: create: missing FILE"},
        {{"create", "o.dat", "--root="}, 2, "quil-pack: create: missing FILE"},
        {{"--help=x"}, 2, "quil-pack: option '--help' doesn't allow an argument"},
        {{"list", "--root", "d", "a.dat"}, 2, "quil-pack: list: --root is for create only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        EXPECT_EQ(Run(c.arguments), c.status);
        const std::string shown = c.status == 0 ? m_out.str() : m_err.str();
        EXPECT_EQ(shown.substr(0, shown.find('\n')), c.firstLine);
        // A wrong command line prints nothing but its message and the hint, and leaves standard
        // output empty for a program reading from it.
        if (c.status == 2) {
            EXPECT_TRUE(m_out.str().empty());
            EXPECT_EQ(shown, c.firstLine + std::string("\n") + kHelpHint);
        }
    }
}

}  // namespace
