// The renderer (the whole program) against data that is no ordinary file or
// that asks for more memory than there is.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/data_file.h"
#include "data/pack_archive.h"
#include "tests/support/build_folder.h"
#include "tests/support/test_pack.h"

namespace {

using namespace test_pack;

struct RenderRun {
    int status = -1;  // -1: did not end in time, or by a signal
    QString err;
};

// Runs a copy of the renderer that has no data of its own beside it, in
// root/run, under the shell command prefix (a ulimit, say).
RenderRun RenderIn(const QTemporaryDir& root, const QStringList& args, const QString& prefix = {}) {
    QDir(root.path()).mkpath("run");
    QDir(root.path()).mkpath("bin");
    const QString renderer = root.filePath("bin/quil-render");
    if (!QFile::exists(renderer)) QFile::copy(BinaryDir() + "/quil-render", renderer);
    QProcess process;
    process.setWorkingDirectory(root.filePath("run"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_DATA_HOME", root.path());
    environment.insert("XDG_DATA_DIRS", root.path());
    process.setProcessEnvironment(environment);
    process.start("bash", QStringList{"-c", prefix + " exec \"$0\" \"$@\"", renderer} + args);
    RenderRun run;
    if (!process.waitForFinished(20000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    if (process.exitStatus() == QProcess::NormalExit) run.status = process.exitCode();
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

// The build's own data files, in a pack of their own.
std::vector<Entry> BuiltEntries() {
    PackArchive pack;
    EXPECT_TRUE(pack.Open((BinaryDir() + "/quil.dat").toLocal8Bit().constData(), CFile::modeRead));
    std::vector<Entry> entries;
    for (int i = 0; i < pack.EntryCount(); ++i) {
        const int index = pack.OpenEntry(pack.EntryName(i).c_str());
        Bytes bytes(pack.EntryRecord(i).UnpackedSize());
        pack.ReadEntry(index, bytes.data(), UINT(bytes.size()));
        pack.CloseEntry(index);
        entries.push_back({pack.EntryName(i), bytes});
    }
    return entries;
}

TEST(HostileDataTest, AFifoInPlaceOfThePackIsALoadErrorAtOnce) {
    QTemporaryDir root;
    QDir(root.path()).mkpath("run");
    ASSERT_EQ(mkfifo(root.filePath("run/quil.dat").toLocal8Bit().constData(), 0600), 0);
    const RenderRun run = RenderIn(root, {"--frames", "1", "--out", root.filePath("x.raw")});
    EXPECT_EQ(run.status, 1);
    // The program's line on standard error, then the box it answered.
    EXPECT_TRUE(run.err.startsWith("quil.dat: load error; looked for in ") &&
                run.err.contains("\nquil.dat\nload error.\n"))
        << run.err.toStdString();
}

// A FIFO where the framework's settings file lies is passed over: reading
// it would wait for a writer for ever.
TEST(HostileDataTest, AFifoInPlaceOfTheSettingsFileIsPassedOver) {
    const QDir config(QString::fromLocal8Bit(std::getenv("XDG_CONFIG_HOME")));
    ASSERT_TRUE(config.mkpath("Tiro_77%"));
    const QByteArray fifo = config.filePath("Tiro_77%/Quil.conf").toLocal8Bit();
    ASSERT_EQ(mkfifo(fifo.constData(), 0600), 0);
    QTemporaryDir root;
    const RenderRun run = RenderIn(root, {"--frames", "1", "--out", root.filePath("x.raw")});
    ::unlink(fifo.constData());
    // No data beside the copy: the run ends with its load error, not a hang.
    EXPECT_EQ(run.status, 1) << run.err.toStdString();
}

// A FIFO in place of a data file is passed over: the pack's copy is read.
TEST(HostileDataTest, AFifoInPlaceOfADataFileIsPassedOver) {
    QTemporaryDir root;
    QDir(root.path()).mkpath("run/DAT");
    WriteFile(std::filesystem::path(root.filePath("run/quil.dat").toStdString()),
              Build(BuiltEntries()));
    ASSERT_EQ(mkfifo(root.filePath("run/DAT/FONT16.FNT").toLocal8Bit().constData(), 0600), 0);
    const RenderRun run = RenderIn(root, {"--frames", "1", "--out", root.filePath("x.raw")});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
}

// An entry whose stored size claims 2 GB (the file made that large, sparse)
// is refused before anything is read: as is, its stored size must be its
// unpacked one; packed, no stream for its unpacked size needs that many.
TEST(HostileDataTest, AStoredSizeOfGigabytesIsALoadErrorWithoutReadingIt) {
    constexpr std::uint32_t kClaimed = 2000u * 1024 * 1024;
    for (const std::uint8_t method : {std::uint8_t(0), PackEntry::kPacked}) {
        SCOPED_TRACE(int(method));
        std::vector<Entry> entries = BuiltEntries();
        // The title picture, last in the file, is the one that claims.
        std::rotate(entries.begin(),
                    std::find_if(entries.begin(), entries.end(),
                                 [](const Entry& e) { return e.name == "DAT\\STARTUP.BMP"; }) +
                        1,
                    entries.end());
        ASSERT_EQ(entries.back().name, "DAT\\STARTUP.BMP");
        entries.back().unpacked = std::int64_t(entries.back().stored.size());
        entries.back().method = method;
        Layout layout;
        Bytes pack = Build(entries, &layout);
        PutDoubleWord(pack, layout.records.back() + 12, kClaimed);
        QTemporaryDir root;
        const std::filesystem::path path = root.filePath("run/quil.dat").toStdString();
        std::filesystem::create_directories(path.parent_path());
        WriteFile(path, pack);
        std::filesystem::resize_file(path, layout.data.back() + kClaimed);
        const RenderRun run =
            RenderIn(root, {"--key", "0:space", "--frames", "3", "--out", root.filePath("x.raw")});
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.err.startsWith("DAT\\STARTUP.BMP\nload error.\n")) << run.err.toStdString();
        // The renderer's peak resident memory (the largest of the test's
        // children so far): what the program itself takes under the
        // sanitizers (about 100 MB), far below the 2 GB claimed.
        rusage usage = {};
        ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &usage), 0);
        EXPECT_LT(usage.ru_maxrss, 256 * 1024) << "KiB";
    }
}

// With too little memory for a screen map of the largest size allowed, the
// map's load fails with its box; nothing aborts. The address-space limit
// is the smallest that runs the real data, so the map's 32 MiB cannot fit.
TEST(HostileDataTest, AMapTooLargeForTheMemoryLeftIsALoadError) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer needs an unlimited address space";
#else
    std::vector<Entry> entries = BuiltEntries();
    QTemporaryDir plain;
    WriteFile(std::filesystem::path(plain.filePath("run/quil.dat").toStdString()), Build(entries));
    const QStringList args = {"--key", "0:space", "--frames",
                              "3",     "--out",   plain.filePath("x.raw")};
    int limit = 60000;  // KiB
    while (limit < 1000000 &&
           RenderIn(plain, args, QString("ulimit -v %1;").arg(limit)).status != 0)
        limit += 10000;
    ASSERT_LT(limit, 1000000);

    for (Entry& entry : entries)
        if (entry.name == "DAT\\NELSCRN.MAP") {
            entry.unpacked = kMaxDataFileBytes;
            entry.stored = RepeatStream(0, kMaxDataFileBytes);
            entry.method = PackEntry::kPacked;
        }
    QTemporaryDir large;
    WriteFile(std::filesystem::path(large.filePath("run/quil.dat").toStdString()), Build(entries));
    const RenderRun run = RenderIn(large, args, QString("ulimit -v %1;").arg(limit));
    EXPECT_EQ(run.status, 1) << "limit " << limit << " KiB";
    EXPECT_TRUE(run.err.startsWith("DAT\\NELSCRN.MAP\nload error.\n")) << run.err.toStdString();
#endif
}

}  // namespace
