// A replacing file reaches the disk before it takes its name, and its name
// reaches the disk after: the file is synced, then renamed, then the
// folder is synced, and a sync that fails fails the file with its reason.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <string>
#include <vector>

#include "tools/replacing-file/replacing_file.h"

namespace {

// What each sync saw: whether it was the folder, and whether the file had
// its name yet.
struct SyncSeen {
    bool folder;
    bool named;
};

std::vector<SyncSeen> theSyncs;
std::string theNamedPath;
int theSyncFailure = 0;  // the errno a sync fails with, or 0

int RecordingSync(int fd) {
    struct stat status;
    const bool folder = ::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode);
    theSyncs.push_back({folder, QFile(QString::fromStdString(theNamedPath)).size() == 5});
    if (theSyncFailure != 0) {
        errno = theSyncFailure;
        return -1;
    }
    return ::fsync(fd);
}

class ReplacingFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_folder = ::open(m_dir.path().toLocal8Bit().constData(), O_RDONLY | O_DIRECTORY);
        ASSERT_GE(m_folder, 0);
        theSyncs.clear();
        theSyncFailure = 0;
        theNamedPath = m_dir.filePath("out.dat").toStdString();
        QFile old(m_dir.filePath("out.dat"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    void TearDown() override { ::close(m_folder); }

    QStringList Entries() const {
        return QDir(m_dir.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    QTemporaryDir m_dir;
    int m_folder = -1;
};

TEST_F(ReplacingFileTest, TheFileIsSyncedBeforeItsNameAndTheFolderAfter) {
    ReplacingFile file(RecordingSync);
    ASSERT_TRUE(file.Create(m_folder, "out.dat"));
    ASSERT_TRUE(file.Write(reinterpret_cast<const std::uint8_t*>("whole"), 5));
    ASSERT_TRUE(file.Close());
    ASSERT_TRUE(file.Commit());
    ASSERT_EQ(theSyncs.size(), 2u);
    EXPECT_FALSE(theSyncs[0].folder);
    EXPECT_FALSE(theSyncs[0].named);
    EXPECT_TRUE(theSyncs[1].folder);
    EXPECT_TRUE(theSyncs[1].named);
    EXPECT_EQ(Entries(), QStringList{"out.dat"});
}

// Settled on one thread and named on another, as PNG frames are: the file
// is synced once, before its name, and the folder is left to the caller.
TEST_F(ReplacingFileTest, ASettledFileIsSyncedOnceAndRenameLeavesTheFolderToTheCaller) {
    ReplacingFile file(RecordingSync);
    ASSERT_TRUE(file.Create(m_folder, "out.dat"));
    ASSERT_TRUE(file.Write(reinterpret_cast<const std::uint8_t*>("whole"), 5));
    ASSERT_TRUE(file.Settle());
    ASSERT_TRUE(file.Close());
    ASSERT_TRUE(file.Rename());
    ASSERT_EQ(theSyncs.size(), 1u);
    EXPECT_FALSE(theSyncs[0].folder);
    EXPECT_FALSE(theSyncs[0].named);
    EXPECT_TRUE(file.IsCommitted());
    EXPECT_EQ(Entries(), QStringList{"out.dat"});
}

// A file that did not reach the disk never takes the name; the old file
// stays, and nothing else is left.
TEST_F(ReplacingFileTest, AFailedSyncFailsTheFileWithItsReasonAndLeavesTheOldOne) {
    theSyncFailure = EIO;
    {
        ReplacingFile file(RecordingSync);
        ASSERT_TRUE(file.Create(m_folder, "out.dat"));
        ASSERT_TRUE(file.Write(reinterpret_cast<const std::uint8_t*>("whole"), 5));
        EXPECT_FALSE(file.Close());
        EXPECT_EQ(errno, EIO);
    }
    QFile old(m_dir.filePath("out.dat"));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old");
    EXPECT_EQ(Entries(), QStringList{"out.dat"});
}

// A folder whose new entry cannot be synced fails the commit too.
TEST_F(ReplacingFileTest, AFailedFolderSyncFailsTheCommit) {
    ReplacingFile file(RecordingSync);
    ASSERT_TRUE(file.Create(m_folder, "out.dat"));
    ASSERT_TRUE(file.Write(reinterpret_cast<const std::uint8_t*>("whole"), 5));
    ASSERT_TRUE(file.Close());
    theSyncFailure = EIO;
    EXPECT_FALSE(file.Commit());
    EXPECT_EQ(errno, EIO);
}

// Where the file system can, the file being written has no name at all.
TEST_F(ReplacingFileTest, TheFileBeingWrittenHasNoName) {
    ReplacingFile file;
    ASSERT_TRUE(file.Create(m_folder, "out.dat"));
    if (!file.TemporaryName().empty()) GTEST_SKIP() << "the file system needs names";
    ASSERT_TRUE(file.Write(reinterpret_cast<const std::uint8_t*>("whole"), 5));
    EXPECT_EQ(Entries(), QStringList{"out.dat"});
}

}  // namespace
