// The folders where an installed program's files and help page are looked
// for, in order, from its executable's folder and the desktop's data folders.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/win/install_folders.h"

namespace {

namespace fs = std::filesystem;

using Folders = std::vector<std::string>;

// The search order is the executable's folder, then share/quil beside it, then quil in each data
// folder. A folder that turns up twice keeps its first place only.
TEST(InstallFoldersTest, InstalledFilesAreLookedForBesideTheProgramThenInTheDataFolders) {
    struct Case {
        InstallFolders install;
        Folders expected;
    };
    // The share folder comes from the executable's parent: /opt/q/bin gives /opt/q/share/quil. For
    // /usr/bin that is /usr/share/quil, which therefore moves ahead of the user's own folder. An
    // empty executable folder adds neither of the first two entries.
    const Case cases[] = {
        {{"/opt/q/bin", {"/home/u/.local/share", "/usr/local/share", "/usr/share"}},
         {"/opt/q/bin", "/opt/q/share/quil", "/home/u/.local/share/quil", "/usr/local/share/quil",
          "/usr/share/quil"}},
        // Installed under /usr: ../share/quil is also a data folder's, named once.
        {{"/usr/bin", {"/root/.local/share", "/usr/local/share", "/usr/share"}},
         {"/usr/bin", "/usr/share/quil", "/root/.local/share/quil", "/usr/local/share/quil"}},
        // Run from a build folder with no data folders.
        {{"/src/build", {}}, {"/src/build", "/src/share/quil"}},
        // Before the host knows the executable: only the data folders.
        {{"", {"/usr/share"}}, {"/usr/share/quil"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InstalledFileFolders(c.install, "quil"), c.expected)
            << c.install.executableFolder;
}

TEST(InstallFoldersTest, TheHelpPageIsLookedForWithTheDataThenWithTheDocuments) {
    const InstallFolders install = {"/opt/q/bin", {"/home/u/.local/share", "/usr/share"}};
    // The first four entries are the same as for installed files. After them come the doc/quil
    // folders in the same order, with none for the executable's own folder.
    const Folders expected = {
        "/opt/q/bin",         "/opt/q/share/quil",     "/home/u/.local/share/quil",
        "/usr/share/quil",    "/opt/q/share/doc/quil", "/home/u/.local/share/doc/quil",
        "/usr/share/doc/quil"};
    EXPECT_EQ(HelpFileFolders(install, "quil"), expected);
}

TEST(InstallFoldersTest, TheFirstHelpPageThatExistsIsFound) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path root = dir.path().toStdString();
    // Only bin and data are named here. The share folder used in the cases is derived from bin's
    // parent, which is root.
    const InstallFolders install = {(root / "bin").string(), {(root / "data").string()}};
    struct Case {
        std::vector<const char*> pages;  // folders under root holding quil.html
        const char* found;               // empty: none
    };
    // Each row drops the best place of the row before or swaps it for a lower one, so every
    // position in the order gets its turn as the winner. The last row has no page at all and
    // expects an empty string.
    const Case cases[] = {
        {{"bin", "share/quil", "share/doc/quil"}, "bin"},
        {{"share/quil", "data/quil", "share/doc/quil"}, "share/quil"},
        {{"data/quil", "share/doc/quil"}, "data/quil"},
        {{"share/doc/quil", "data/doc/quil"}, "share/doc/quil"},
        {{"data/doc/quil"}, "data/doc/quil"},
        {{}, ""},
    };
    for (const Case& c : cases) {
        // The pages lie under these three folders, so removing them keeps a page of an earlier row
        // from being found again. Removing a folder that does not exist is not an error.
        fs::remove_all(root / "bin");
        fs::remove_all(root / "share");
        fs::remove_all(root / "data");
        for (const char* page : c.pages) {
            fs::create_directories(root / page);
            std::ofstream(root / page / "quil.html") << "<html></html>";
        }
        const std::string expected =
            *c.found ? (root / c.found / "quil.html").string() : std::string();
        EXPECT_EQ(FindHelpFile(install, "quil"), expected) << c.found;
    }
}

TEST(InstallFoldersTest, ReplacedFoldersAreReportedUntilGivenBack) {
    // The folders are passed by address, and this object stays alive until the replacement has
    // been taken back.
    const InstallFolders replaced = {"/elsewhere/bin", {"/elsewhere/share"}};
    ReplaceInstallFolders(&replaced);
    EXPECT_EQ(GetInstallFolders().executableFolder, "/elsewhere/bin");
    EXPECT_EQ(GetInstallFolders().dataFolders, Folders{"/elsewhere/share"});
    // A null pointer ends the replacement, after which the host's own folders are reported again.
    // Leaving it out would pass the replaced folders on to later tests in the same process.
    ReplaceInstallFolders(nullptr);
    EXPECT_EQ(GetInstallFolders().executableFolder, HostInstallFolders().executableFolder);
}

TEST(InstallFoldersTest, TheDataFoldersAreTheXdgOnesWithTheirDefaults) {
    // The default data folder lies under the user's home, so the expected lists are built from it
    // at run time.
    const std::string home = QDir::homePath().toStdString();
    struct Case {
        const char* dataHome;  // nullptr: unset
        const char* dataDirs;
        Folders expected;
    };
    // The user's data folder comes first, then the list from XDG_DATA_DIRS in its own order. In
    // the last row the relative home falls back to the default, while the relative list entry is
    // simply dropped and /x/a stays alone.
    const Case cases[] = {
        {"/x/home", "/x/a:/x/b", {"/x/home", "/x/a", "/x/b"}},
        {nullptr, nullptr, {home + "/.local/share", "/usr/local/share", "/usr/share"}},
        // Relative folders are not the desktop's: they are left out.
        {"relative", "/x/a:relative/b", {home + "/.local/share", "/x/a"}},
    };
    // The environment belongs to the whole process, so both values are saved before the rows
    // overwrite them.
    const QByteArray savedHome = qgetenv("XDG_DATA_HOME");
    const QByteArray savedDirs = qgetenv("XDG_DATA_DIRS");
    for (const Case& c : cases) {
        for (const auto& [name, value] :
             {std::pair("XDG_DATA_HOME", c.dataHome), std::pair("XDG_DATA_DIRS", c.dataDirs)}) {
            // An unset variable and an empty one are different states of the environment, so a
            // null pointer removes the variable instead of storing an empty value.
            if (value != nullptr)
                qputenv(name, value);
            else
                qunsetenv(name);
        }
        // The folders have to be worked out anew on each call, since the variables change between
        // rows.
        EXPECT_EQ(HostInstallFolders().dataFolders, c.expected)
            << (c.dataHome ? c.dataHome : "unset");
    }
    qputenv("XDG_DATA_HOME", savedHome);
    qputenv("XDG_DATA_DIRS", savedDirs);
    // qgetenv returns an empty array for an unset variable too. A variable whose saved value was
    // empty is therefore removed again after the qputenv above.
    if (savedHome.isEmpty()) qunsetenv("XDG_DATA_HOME");
    if (savedDirs.isEmpty()) qunsetenv("XDG_DATA_DIRS");
}

}  // namespace
