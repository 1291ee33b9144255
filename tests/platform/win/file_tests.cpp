/*
 * Exercises path resolution and CFile against real files in a temporary folder. ResolveWindowsPath
 * turns a Windows spelling into the name found on disk, and CFile::Open is given such spellings
 * too, so a file written as DAT/DATA.BIN opens as \dat\data.bin. The other tests follow an open
 * file through reads, seeks, status and closing, and check which flags create or truncate. Names
 * that differ only in case must be able to coexist, so the temporary folder has to be on a
 * case-sensitive file system.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/win/file.h"

namespace {

namespace fs = std::filesystem;

// Each test gets its own fixture object and so a fresh, empty folder, which QTemporaryDir removes
// on destruction. Files left by one test cannot change how another resolves a name.
class FileTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running with an unusable root folder.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    std::string Root() const { return m_dir.path().toStdString(); }

    void Write(const std::string& relative, const std::string& text) {
        const fs::path path = fs::path(Root()) / relative;
        fs::create_directories(path.parent_path());
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before a test opens the file.
        std::ofstream(path, std::ios::binary) << text;
    }

    // A file that cannot be opened reads as an empty string. The first row of the open flags test
    // relies on this, as new.bin does not exist yet.
    std::string ReadAll(const std::string& relative) {
        std::ifstream in(fs::path(Root()) / relative, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    QTemporaryDir m_dir;
};

TEST_F(FileTest, ResolvesWindowsPathsComponentByComponent) {
    Write("dat/Font8.bmp", "x");
    Write("Dat2/sub/Nel.map", "x");
    struct Case {
        std::string windows, expected;
    };
    // Both kinds of slash separate components and a doubled one counts once. A ".." component
    // stays in the result and is not folded away, so the fifth row still passes through Dat2/sub.
    // Once DAT has matched dat, the unmatched rest keeps its own case.
    const Case cases[] = {
        {"\\DAT\\FONT8.BMP", "/dat/Font8.bmp"},
        {"\\dat\\font8.bmp", "/dat/Font8.bmp"},
        {"/DAT/FONT8.BMP", "/dat/Font8.bmp"},
        {"\\DAT2\\SUB\\NEL.MAP", "/Dat2/sub/Nel.map"},
        {"\\DAT2\\SUB\\..\\..\\DAT\\FONT8.BMP", "/Dat2/sub/../../dat/Font8.bmp"},
        {"\\DAT\\\\FONT8.BMP", "/dat/Font8.bmp"},
        // What does not exist is kept as given, so that it can be created.
        {"\\DAT\\MISSING\\X.BMP", "/dat/MISSING/X.BMP"},
        {"\\NEW.DAT", "/NEW.DAT"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResolveWindowsPath(Root() + c.windows), Root() + c.expected) << c.windows;
}

TEST_F(FileTest, ResolvesRelativePathsAgainstTheCurrentDirectory) {
    // Relative results get no "./" or absolute prefix, and an empty path stays empty.
    EXPECT_EQ(ResolveWindowsPath("..\\NO_SUCH_FILE.DAT"), "../NO_SUCH_FILE.DAT");
    EXPECT_EQ(ResolveWindowsPath("NO_SUCH_DIR\\X"), "NO_SUCH_DIR/X");
    EXPECT_EQ(ResolveWindowsPath(""), "");
}

TEST_F(FileTest, PrefersTheExactSpellingThenTheFirstInDirectoryOrder) {
    Write("Pal.bmp", "mixed");
    Write("PAL.BMP", "upper");
    Write("pal.bmp", "lower");
    EXPECT_EQ(ResolveWindowsPath(Root() + "\\PAL.BMP"), Root() + "/PAL.BMP");
    EXPECT_EQ(ResolveWindowsPath(Root() + "\\pal.bmp"), Root() + "/pal.bmp");
    // The order in which a directory lists its entries is unspecified, so the expected name is
    // read from the same kind of listing instead of being written down. The spelling pAL.BMP
    // equals none of the three files, which forces the fallback.
    std::string first;
    for (const fs::directory_entry& entry : fs::directory_iterator(Root())) {
        first = entry.path().filename().string();
        break;
    }
    EXPECT_EQ(ResolveWindowsPath(Root() + "\\pAL.BMP"), Root() + "/" + first);
}

TEST_F(FileTest, ReadsSeeksAndReportsItsPosition) {
    Write("DAT/DATA.BIN", "0123456789");
    CFile file;
    ASSERT_TRUE(
        file.Open((Root() + "\\dat\\data.bin").c_str(), CFile::modeRead | CFile::shareDenyWrite));
    char buffer[16] = {};
    EXPECT_EQ(file.Read(buffer, 4), 4u);
    EXPECT_EQ(std::string(buffer, 4), "0123");
    EXPECT_EQ(file.GetPosition(), 4);
    // The read left the position at 4, and two further on is 6. Three back from the end of ten
    // bytes is 7, which leaves only three bytes for the next read.
    EXPECT_EQ(file.Seek(2, CFile::current), 6);
    EXPECT_EQ(file.Seek(-3, CFile::end), 7);
    EXPECT_EQ(file.Read(buffer, 16), 3u);
    EXPECT_EQ(std::string(buffer, 3), "789");
    EXPECT_EQ(file.Read(buffer, 16), 0u);
    // A target before the start and an unknown origin both give -1. A target past the end is
    // allowed, and reading there yields zero bytes.
    EXPECT_EQ(file.Seek(-1, CFile::begin), -1);
    EXPECT_EQ(file.Seek(0, 7), -1);
    EXPECT_EQ(file.Seek(20, CFile::begin), 20);
    EXPECT_EQ(file.Read(buffer, 16), 0u);
}

TEST_F(FileTest, ReportsStatusFromTheFileSystem) {
    Write("a.bin", "12345");
    const std::string name = Root() + "\\A.BIN";
    CFile file;
    ASSERT_TRUE(file.Open(name.c_str(), CFile::modeRead));
    CFileStatus status;
    ASSERT_TRUE(file.GetStatus(status));
    EXPECT_EQ(status.m_size, 5);
    struct stat info;
    ASSERT_EQ(stat((Root() + "/a.bin").c_str(), &info), 0);
    EXPECT_EQ(status.m_mtime, info.st_mtime);
    // The status carries the name as it was passed to Open, backslash and capitals included, not
    // the resolved a.bin.
    EXPECT_STREQ(status.m_szFullName, name.c_str());
}

TEST_F(FileTest, FailsToOpenWhatIsMissingOrNoFile) {
    fs::create_directories(fs::path(Root()) / "dir");
    CFile file;
    CFileException error;
    EXPECT_FALSE(file.Open((Root() + "\\MISSING.BIN").c_str(), CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
    // A folder is found under its other spelling but refused as a file. The exception argument may
    // be left out.
    EXPECT_FALSE(file.Open((Root() + "\\DIR").c_str(), CFile::modeRead));
    EXPECT_FALSE(file.Open("", CFile::modeRead));
    EXPECT_FALSE(file.IsOpen());
}

// A FIFO in a file's place is refused at once, for reading and for writing,
// rather than waiting for a writer or reader that never comes.
TEST_F(FileTest, AFifoIsRefusedWithoutWaiting) {
    ASSERT_EQ(mkfifo((Root() + "/fifo").c_str(), 0600), 0);
    // modeCreate is included because creating would otherwise accept a name that already exists.
    for (const UINT flags : {UINT(CFile::modeRead), UINT(CFile::modeWrite),
                             UINT(CFile::modeReadWrite | CFile::modeCreate)}) {
        CFile file;
        CFileException error;
        EXPECT_FALSE(file.Open((Root() + "\\FIFO").c_str(), flags, &error)) << flags;
        EXPECT_FALSE(file.IsOpen()) << flags;
    }
}

TEST_F(FileTest, AClosedFileReadsNothing) {
    Write("a.bin", "12345");
    CFile file;
    ASSERT_TRUE(file.Open((Root() + "/a.bin").c_str(), CFile::modeRead));
    file.Close();
    char buffer[4];
    CFileStatus status;
    // After Close, Read reports zero bytes while the position calls report -1.
    EXPECT_EQ(file.Read(buffer, 4), 0u);
    EXPECT_EQ(file.Seek(0, CFile::begin), -1);
    EXPECT_EQ(file.GetPosition(), -1);
    EXPECT_FALSE(file.GetStatus(status));
}

TEST_F(FileTest, OpenFlagsCreateTruncateAndWrite) {
    Write("keep.bin", "old contents");
    Write("cut.bin", "old contents");
    struct Case {
        const char* name;
        UINT flags;
        bool opens;
        std::string after;
    };
    // The rows run in order and share the folder: new.bin must still be missing for the first row
    // and is created by the second. modeCreate empties an existing file unless modeNoTruncate is
    // added.
    const Case cases[] = {
        {"new.bin", CFile::modeWrite, false, ""},
        {"new.bin", CFile::modeWrite | CFile::modeCreate, true, ""},
        {"cut.bin", CFile::modeReadWrite | CFile::modeCreate, true, ""},
        {"keep.bin", CFile::modeReadWrite | CFile::modeCreate | CFile::modeNoTruncate, true,
         "old contents"},
        {"keep.bin", CFile::modeRead | CFile::shareExclusive, true, "old contents"},
    };
    for (const Case& c : cases) {
        CFile file;
        EXPECT_EQ(file.Open((Root() + "\\" + c.name).c_str(), c.flags) != 0, c.opens) << c.name;
        // Close comes before the contents are read back, and it also runs after a failed Open, so
        // it has to accept a file that never opened.
        file.Close();
        EXPECT_EQ(ReadAll(c.name), c.after) << c.name;
    }
    CFile file;
    ASSERT_TRUE(file.Open((Root() + "\\KEEP.BIN").c_str(), CFile::modeWrite));
    char buffer[4];
    // A file opened for writing only gives no bytes, although keep.bin still has contents.
    EXPECT_EQ(file.Read(buffer, 4), 0u);
}

}  // namespace
