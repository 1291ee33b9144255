/*
 * Checks that DataFile gives the same view of a file whether it lies on disk or in the pack
 * archive. The fixture builds a temporary directory with the pack in it and runs from a
 * subdirectory, so a name can be found in the current directory, in its parent or in the pack.
 * Tests write files and pack entries, open them by their backslash names, and compare source,
 * contents, positions and lines. The archive is a global that the tests share, so it is closed
 * after each one.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

#include "data/data_file.h"
#include "data/pack_archive.h"
#include "tests/support/test_pack.h"

namespace {

using namespace test_pack;
namespace fs = std::filesystem;

constexpr UINT kReadFlags = CFile::modeRead | CFile::shareDenyWrite;
// Values of m_source; it is 0 while the object has nothing open.
constexpr std::int32_t kPackEntry = 1;
constexpr std::int32_t kDiskFile = 2;

// The program runs in `Root()`/run with the pack in `Root()`: the parent of the
// current directory is `Root()`.
class DataFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        fs::create_directories(Root() / "run");
        m_cwd = std::make_unique<ScopedCurrentDirectory>(Root() / "run");
    }

    // Runs before the members are destroyed, so the pack is closed while its directory still
    // exists.
    void TearDown() override { thePackArchive.Close(); }

    fs::path Root() const { return fs::path(m_dir.path().toStdString()); }

    // Returns void because ASSERT_TRUE needs that; a failure here leaves this helper, not the
    // calling test.
    void OpenPack(const std::vector<Entry>& entries) {
        WriteFile(Root() / "pack.dat", Build(entries));
        ASSERT_TRUE(thePackArchive.Open((Root() / "pack.dat").c_str(), kReadFlags));
    }

    static std::string ReadAll(DataFile& file) {
        std::string text;
        // Smaller than the test contents, so reading goes on across calls: "disk FONT8" comes as 5
        // and 5 bytes, then 0 ends the loop.
        char buffer[5];
        while (const UINT n = file.Read(buffer, sizeof buffer)) text.append(buffer, n);
        return text;
    }

    QTemporaryDir m_dir;
    // Declared after m_dir and so destroyed before it, while the directory still exists.
    std::unique_ptr<ScopedCurrentDirectory> m_cwd;
};

// FONT8 exists in all three places and the current directory wins. Of the two spellings there, the
// exact one is taken before the lower-case one. FONT16 is found in the parent although its case
// differs, and the pack also ignores case.
TEST_F(DataFileTest, LooksOnDiskThenInTheParentThenInThePack) {
    OpenPack({{"DAT\\FONT8.BMP", ToBytes("pack font8")},
              {"DAT\\FONT16.FNT", ToBytes("pack font16")},
              {"DAT\\NELPAL.BMP", ToBytes("pack palette")}});
    WriteFile(Root() / "run" / "dat" / "font8.bmp", ToBytes("disk font8"));
    WriteFile(Root() / "run" / "DAT" / "FONT8.BMP", ToBytes("disk FONT8"));
    WriteFile(Root() / "Dat" / "Font16.fnt", ToBytes("parent font16"));
    WriteFile(Root() / "Dat" / "Font8.bmp", ToBytes("parent font8"));
    struct Case {
        const char* name;
        std::int32_t source;
        std::string contents;
    };
    const Case cases[] = {
        {"DAT\\FONT8.BMP", kDiskFile, "disk FONT8"},
        {"DAT\\FONT16.FNT", kDiskFile, "parent font16"},
        {"DAT\\NELPAL.BMP", kPackEntry, "pack palette"},
        {"dat\\nelpal.bmp", kPackEntry, "pack palette"},
    };
    for (const Case& c : cases) {
        DataFile file;
        ASSERT_TRUE(file.Open(c.name, kReadFlags)) << c.name;
        EXPECT_EQ(file.m_source, c.source) << c.name;
        EXPECT_EQ(ReadAll(file), c.contents) << c.name;
    }
}

// From position 6 only 4 of the 10 bytes are left, so a request for 8 returns 4. A seek to before
// the start stops at 0 instead of failing.
TEST_F(DataFileTest, ReadsSeeksAndReportsAPackEntry) {
    OpenPack({{"DAT\\NELSCRN.MAP", ToBytes("0123456789"), 0, -1, 820454400}});
    DataFile file;
    ASSERT_TRUE(file.Open("DAT\\NELSCRN.MAP", kReadFlags));
    EXPECT_EQ(file.Seek(4, CFile::begin), 4);
    EXPECT_EQ(file.Seek(2, CFile::current), 6);
    EXPECT_EQ(file.GetPosition(), 6);
    char buffer[8] = {};
    EXPECT_EQ(file.Read(buffer, 8), 4u);
    EXPECT_EQ(std::string(buffer, 4), "6789");
    EXPECT_EQ(file.Seek(-5, CFile::begin), 0);
    CFileStatus status;
    ASSERT_TRUE(file.GetStatus(status));
    EXPECT_EQ(status.m_mtime, 820454400);
    EXPECT_EQ(status.m_size, 10);
    EXPECT_STREQ(status.m_szFullName, "DAT\\NELSCRN.MAP");
}

// An entry that claims more than any reader uses is not unpacked at all; one
// of the largest size allowed opens and reads whole.
TEST_F(DataFileTest, AnEntryClaimingMoreThanADataFileUsesIsNotFound) {
    // The limit is inclusive: kMaxDataFileBytes opens, one byte more does not. The refusal comes
    // from DataFile, since the archive itself opens the larger entry.
    OpenPack({{"DAT\\BIG.BMP", RepeatStream('b', kMaxDataFileBytes), PackEntry::kPacked,
               kMaxDataFileBytes},
              {"DAT\\HUGE.MAP", RepeatStream('h', kMaxDataFileBytes + 1), PackEntry::kPacked,
               kMaxDataFileBytes + 1}});
    DataFile file;
    EXPECT_FALSE(file.Open("DAT\\HUGE.MAP", kReadFlags));
    EXPECT_EQ(file.m_source, 0);
    ASSERT_TRUE(file.Open("DAT\\BIG.BMP", kReadFlags));
    // The last byte lies at size - 1, so asking for two bytes there returns one.
    EXPECT_EQ(file.Seek(-1, CFile::end), LONG(kMaxDataFileBytes - 1));
    char last[2] = {};
    EXPECT_EQ(file.Read(last, 2), 1u);
    EXPECT_EQ(last[0], 'b');
    // The pack itself holds the larger entry intact.
    const int huge = thePackArchive.OpenEntry("DAT\\HUGE.MAP");
    ASSERT_GE(huge, 0);
    EXPECT_EQ(thePackArchive.SeekEntry(huge, -1, CFile::end), LONG(kMaxDataFileBytes));
    EXPECT_EQ(thePackArchive.ReadEntry(huge, last, 2), 1u);
    EXPECT_EQ(last[0], 'h');
}

// Covers an entry from the pack, a file from disk and a name that did not open. After Close they
// behave alike: reads give 0, a seek gives -1 and the position is 0.
TEST_F(DataFileTest, AClosedFileDeliversNothing) {
    OpenPack({{"DAT\\A", ToBytes("pack")}});
    WriteFile(Root() / "run" / "disk.txt", ToBytes("disk"));
    for (const char* name : {"DAT\\A", "DISK.TXT", "MISSING"}) {
        DataFile file;
        file.Open(name, kReadFlags);
        file.Close();
        char buffer[8];
        CFileStatus status;
        EXPECT_EQ(file.m_source, 0) << name;
        EXPECT_EQ(file.Read(buffer, 8), 0u) << name;
        EXPECT_EQ(file.Seek(0, CFile::begin), -1) << name;
        EXPECT_EQ(file.GetPosition(), 0) << name;
        EXPECT_EQ(file.ReadString(buffer, 8), 0) << name;
        EXPECT_FALSE(file.GetStatus(status)) << name;
    }
}

// Open lets go of what the object held before it knows whether the new name exists, so a failure
// does not leave the old file readable.
TEST_F(DataFileTest, AFailedOpenLeavesTheObjectClosed) {
    OpenPack({{"DAT\\A", ToBytes("pack")}});
    WriteFile(Root() / "run" / "disk.txt", ToBytes("disk"));
    for (const char* held : {"DAT\\A", "DISK.TXT"}) {
        DataFile file;
        ASSERT_TRUE(file.Open(held, kReadFlags));
        EXPECT_FALSE(file.Open("DAT\\MISSING", kReadFlags)) << held;
        EXPECT_EQ(file.m_source, 0) << held;
        char buffer[8];
        EXPECT_EQ(file.Read(buffer, 8), 0u) << held;
    }
    // The entry held before the failed open was let go.
    DataFile again;
    EXPECT_TRUE(again.Open("DAT\\A", kReadFlags));
}

// The pack hands an entry to one holder at a time, so a second open fails until the first object
// closes it.
TEST_F(DataFileTest, AnEntryOpensThroughOneObjectAtATime) {
    OpenPack({{"DAT\\FONT8.BMP", ToBytes("font")}});
    DataFile second;
    {
        DataFile first;
        ASSERT_TRUE(first.Open("DAT\\FONT8.BMP", kReadFlags));
        EXPECT_FALSE(second.Open("DAT\\FONT8.BMP", kReadFlags));
        first.Close();
        ASSERT_TRUE(second.Open("DAT\\FONT8.BMP", kReadFlags));
        EXPECT_FALSE(first.Open("DAT\\FONT8.BMP", kReadFlags));
        second.Close();
        // Left open on purpose: the end of the block has to release the entry for the open that
        // follows.
        ASSERT_TRUE(first.Open("DAT\\FONT8.BMP", kReadFlags));
    }
    // Destruction closed it.
    ASSERT_TRUE(second.Open("DAT\\FONT8.BMP", kReadFlags));
    EXPECT_EQ(ReadAll(second), "font");
}

// The disk line reader and the pack's line reader give the same lines.
TEST_F(DataFileTest, ReadsLinesAlikeFromDiskAndPack) {
    struct Case {
        std::string contents;
        int bufferSize;
        std::vector<std::pair<int, std::string>> lines;  // result and text; a 0 result ends
    };
    const Case cases[] = {
        {"X\rY", 16, {{2, "X"}, {2, "Y"}, {0, ""}}},
        {"XY\r\nZ", 16, {{3, "XY"}, {2, "Z"}, {0, ""}}},
        {"XY\nZ\n", 16, {{3, "XY"}, {2, "Z"}, {0, ""}}},
        {"XY\r\rZ", 16, {{3, "XY"}, {1, ""}, {2, "Z"}, {0, ""}}},
        {"XY\r", 16, {{3, "XY"}, {0, ""}}},
        {std::string("XY\0Z", 4), 16, {{3, "XY"}, {2, "Z"}, {0, ""}}},
        {"ABCDEFG\r\n", 4, {{4, "ABC"}, {4, "DEF"}, {2, "G"}, {0, ""}}},
        {"", 16, {{0, ""}}},
        // A buffer of one byte holds only the terminator: no byte is read,
        // so neither the data nor its end is ever reached.
        {"X", 1, {{1, ""}, {1, ""}}},
        {"", 1, {{1, ""}, {1, ""}}},
    };
    for (const Case& c : cases) {
        OpenPack({{"T.TXT", ToBytes(c.contents)}});
        WriteFile(Root() / "run" / "disk.txt", ToBytes(c.contents));
        for (const char* name : {"T.TXT", "DISK.TXT"}) {
            DataFile file;
            ASSERT_TRUE(file.Open(name, kReadFlags));
            for (std::size_t i = 0; i < c.lines.size(); ++i) {
                // Filled with '#', so the text compares equal only if ReadString has written the
                // terminator itself.
                std::vector<char> buffer(c.bufferSize, '#');
                const int result = file.ReadString(buffer.data(), c.bufferSize);
                EXPECT_EQ(result, c.lines[i].first)
                    << name << " line " << i << " of " << testing::PrintToString(c.contents);
                if (result > 0) {
                    EXPECT_EQ(std::string(buffer.data()), c.lines[i].second) << name;
                }
            }
        }
        // The next row writes and opens a new pack under the same name.
        thePackArchive.Close();
    }
}

// After a CR the reader has to look at the next byte to see whether it is an LF, and keeps the Y
// it finds for the next line. Opening another file must drop it, or the second line would read
// "YZ" with a result of 3.
TEST_F(DataFileTest, AHeldBackByteStaysWithItsFile) {
    WriteFile(Root() / "run" / "one.txt", ToBytes("X\rY"));
    WriteFile(Root() / "run" / "two.txt", ToBytes("Z"));
    DataFile file;
    char buffer[8];
    ASSERT_TRUE(file.Open("ONE.TXT", kReadFlags));
    ASSERT_EQ(file.ReadString(buffer, 8), 2);
    ASSERT_TRUE(file.Open("TWO.TXT", kReadFlags));
    ASSERT_EQ(file.ReadString(buffer, 8), 2);
    EXPECT_STREQ(buffer, "Z");
}

}  // namespace
