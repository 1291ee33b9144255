// The manual pages stay true to the programs: every option a program's
// --help prints is described in its page, and mandoc finds nothing to
// complain of in any page.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>

#include "tests/support/build_folder.h"

namespace {

constexpr int kToolTimeoutMs = 60000;

struct Page {
    const char* program;
    const char* page;  // below the build folder
};

const Page kPages[] = {
    {"quil", "packaging/quil.6"},
    {"quil-render", "packaging/quil-render.1"},
    {"quil-pack", "packaging/quil-pack.1"},
};

QString RunTool(const QString& program, const QStringList& args, int* status = nullptr) {
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(kToolTimeoutMs)) return {};
    if (status != nullptr) *status = process.exitCode();
    return QString::fromLocal8Bit(process.readAllStandardOutput() + process.readAllStandardError());
}

// The options a help text names: words that start with one or two dashes
// where a word begins, such as "-h, --help" or "--seed <N>".
QStringList OptionsOf(const QString& help) {
    static const QRegularExpression option(R"((?:^|[\s\[|,(])(--?[a-z][a-z0-9-]*))");
    QStringList options;
    for (auto match = option.globalMatch(help); match.hasNext();) {
        const QString name = match.next().captured(1);
        if (!options.contains(name)) options << name;
    }
    return options;
}

TEST(ManualPagesTest, EveryOptionTheHelpPrintsIsInThePage) {
    for (const Page& page : kPages) {
        SCOPED_TRACE(page.program);
        int status = -1;
        const QString help = RunTool(BinaryDir() + "/" + page.program, {"--help"}, &status);
        ASSERT_EQ(status, 0);
        const QStringList options = OptionsOf(help);
        EXPECT_TRUE(options.contains("--help")) << help.toStdString();
        QFile file(BinaryDir() + "/" + page.page);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << page.page;
        // The page writes a dash as \-.
        const QString source = QString::fromUtf8(file.readAll()).replace("\\-", "-");
        for (const QString& name : options) {
            const QRegularExpression inPage(QRegularExpression::escape(name) + "(?![a-z0-9-])");
            EXPECT_TRUE(source.contains(inPage))
                << name.toStdString() << " is not in " << page.page;
        }
    }
}

TEST(ManualPagesTest, MandocFindsNothingToReport) {
    if (QStandardPaths::findExecutable("mandoc").isEmpty())
        GTEST_SKIP() << "mandoc is missing; scripts/setup-debian.sh --tests installs it";
    for (const Page& page : kPages) {
        int status = -1;
        const QString report =
            RunTool("mandoc", {"-T", "lint", "-W", "all", BinaryDir() + "/" + page.page}, &status);
        EXPECT_EQ(status, 0) << page.page;
        EXPECT_EQ(report, "") << page.page;
    }
}

}  // namespace
