// The Debian package as cpack makes it from this build passes lintian's
// pedantic check: no error, no warning but the two the package keeps on
// purpose, and no hardening tag (a sanitizer or Debug build has no fortified
// functions, and only that tag may show there).
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include "tests/support/build_folder.h"

namespace {

constexpr int kToolTimeoutMs = 240000;

// Warnings the package keeps: it is no upload that closes bugs, and the
// renderer and the pack tool are no games, so they stay in /usr/bin.
const QStringList kKeptWarnings = {"initial-upload-closes-no-bugs",
                                   "package-section-games-but-has-usr-bin"};

TEST(DebianPackageTest, LintianFindsNoErrorNoWarningAndNoHardeningGap) {
    if (QStandardPaths::findExecutable("lintian").isEmpty())
        GTEST_SKIP() << "lintian is missing; scripts/setup-debian.sh --tests installs it";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QProcess cpack;
    cpack.setProcessChannelMode(QProcess::MergedChannels);
    cpack.start(QUIL_CPACK_COMMAND,
                {"-G", "DEB", "--config", BinaryDir() + "/CPackConfig.cmake", "-B", folder.path()});
    ASSERT_TRUE(cpack.waitForFinished(kToolTimeoutMs));
    ASSERT_EQ(cpack.exitCode(), 0) << cpack.readAll().toStdString();
    const QStringList packages = QDir(folder.path()).entryList({"quil_*.deb"}, QDir::Files);
    ASSERT_EQ(packages.size(), 1);

    QProcess lintian;
    lintian.start("lintian", {"-I", "--pedantic", folder.filePath(packages.front())});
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
    }
}

}  // namespace
