// The Debian packages as cpack makes them from this build: quil and
// quil-render, the exporter apart with FFmpeg's libraries and depending on
// quil for the pack, each with the libraries its programs link. Both pass
// lintian's pedantic check: no error, no warning but the one they keep on
// purpose, no note but today's, and no hardening tag (a sanitizer or Debug
// build has no fortified functions, and only that tag may show there).
// Without dpkg-shlibdeps the packaging fails instead of leaving the
// libraries out.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include "tests/support/build_folder.h"

namespace {

constexpr int kToolTimeoutMs = 240000;

// The warning the packages keep: they are no upload that closes bugs.
const QStringList kKeptWarnings = {"initial-upload-closes-no-bugs"};
// The note they keep: the help page is not registered with doc-base.
const QStringList kKeptNotes = {"possible-documentation-but-no-doc-base-registration"};

// cpack -G DEB of this build into folder; its exit status and what it said.
std::pair<int, QString> MakePackages(
    const QString& folder,
    const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcess cpack;
    cpack.setProcessEnvironment(environment);
    cpack.setProcessChannelMode(QProcess::MergedChannels);
    cpack.start(QUIL_CPACK_COMMAND,
                {"-G", "DEB", "--config", BinaryDir() + "/CPackConfig.cmake", "-B", folder});
    if (!cpack.waitForFinished(kToolTimeoutMs)) return {-1, "cpack did not finish"};
    return {cpack.exitCode(), QString::fromLocal8Bit(cpack.readAll())};
}

// A field of a package's control file.
QString Field(const QString& package, const QString& field) {
    QProcess dpkg;
    dpkg.start("dpkg-deb", {"--field", package, field});
    if (!dpkg.waitForFinished(kToolTimeoutMs)) return {};
    return QString::fromLocal8Bit(dpkg.readAllStandardOutput()).trimmed();
}

TEST(DebianPackageTest, TwoPackagesNameTheirLibrariesAndLintianFindsOnlyWhatTheyKeep) {
    if (QStandardPaths::findExecutable("lintian").isEmpty())
        GTEST_SKIP() << "lintian is missing; scripts/setup-debian.sh --tests installs it";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const auto [status, said] = MakePackages(folder.path());
    ASSERT_EQ(status, 0) << said.toStdString();
    const QStringList quil = QDir(folder.path()).entryList({"quil_*.deb"}, QDir::Files);
    const QStringList render = QDir(folder.path()).entryList({"quil-render_*.deb"}, QDir::Files);
    ASSERT_EQ(quil.size(), 1);
    ASSERT_EQ(render.size(), 1);

    // The demo's package links no FFmpeg library; the exporter's does, and
    // takes the pack from quil of its own version.
    const QString quilDepends = Field(folder.filePath(quil.front()), "Depends");
    const QString renderDepends = Field(folder.filePath(render.front()), "Depends");
    const QString version = Field(folder.filePath(quil.front()), "Version");
    EXPECT_TRUE(quilDepends.contains("libqt6widgets6") && quilDepends.contains("libc6") &&
                quilDepends.contains("qt6-qpa-plugins"))
        << quilDepends.toStdString();
    EXPECT_FALSE(quilDepends.contains("libav")) << quilDepends.toStdString();
    EXPECT_TRUE(renderDepends.contains("quil (= " + version + ")") &&
                renderDepends.contains("libavcodec") && renderDepends.contains("libswscale"))
        << renderDepends.toStdString();
    EXPECT_EQ(Field(folder.filePath(quil.front()), "Section"), "games");
    EXPECT_EQ(Field(folder.filePath(render.front()), "Section"), "video");

    QProcess lintian;
    lintian.start("lintian", {"-I", "--pedantic", folder.filePath(quil.front()),
                              folder.filePath(render.front())});
    ASSERT_TRUE(lintian.waitForFinished(kToolTimeoutMs));
    const QString report = QString::fromLocal8Bit(lintian.readAllStandardOutput());
    for (const QString& line : report.split('\n', Qt::SkipEmptyParts)) {
        // "W: quil: tag [where]"
        const QString kind = line.section(':', 0, 0);
        const QString tag = line.section(':', 2).trimmed().section(' ', 0, 0);
        if (tag.startsWith("hardening-")) {
            const bool expected = !QUIL_TEST_FORTIFIED && tag == "hardening-no-fortify-functions";
            EXPECT_TRUE(expected) << line.toStdString();
            continue;
        }
        EXPECT_NE(kind, "E") << line.toStdString();
        if (kind == "W") {
            EXPECT_TRUE(kKeptWarnings.contains(tag)) << line.toStdString();
        }
        if (kind == "I" || kind == "P") {
            EXPECT_TRUE(kKeptNotes.contains(tag)) << line.toStdString();
        }
    }
}

TEST(DebianPackageTest, WithoutDpkgShlibdepsThePackagingFails) {
    QTemporaryDir folder;
    QTemporaryDir emptyPath;
    ASSERT_TRUE(folder.isValid() && emptyPath.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("PATH", emptyPath.path());
    const auto [status, said] = MakePackages(folder.path(), environment);
    EXPECT_NE(status, 0) << said.toStdString();
    EXPECT_TRUE(said.contains("dpkg-shlibdeps is needed")) << said.toStdString();
    EXPECT_TRUE(QDir(folder.path()).entryList({"*.deb"}, QDir::Files).isEmpty());
}

}  // namespace
