// Where the pack is found: the current directory, its parent, then where an
// installed program keeps its data. An earlier place wins.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "data/pack_archive.h"
#include "data/pack_folders.h"
#include "platform/win/install_folders.h"
#include "tests/support/test_pack.h"

namespace {

using namespace test_pack;
namespace fs = std::filesystem;

// The places of one tree: the program runs in top/run, is installed in
// prefix/bin, and the desktop's data folders are home, local and system.
const char* const kPlaces[] = {"top/run",   "top",        "prefix/bin", "prefix/share/quil",
                               "home/quil", "local/quil", "system/quil"};

// Each test gets its own temporary tree and changes two things that belong to the whole process:
// the current directory and the install folders. TearDown has to undo both, or later tests would
// search a tree that no longer exists.
class PackFoldersTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        for (const char* place : kPlaces) fs::create_directories(Root() / place);
        m_previous = fs::current_path();
        fs::current_path(Root() / "top/run");
        // Only prefix/bin and the three bare data roots are handed over. The search itself has to
        // derive prefix/share/quil and add the quil folder to each root.
        const InstallFolders folders = {(Root() / "prefix/bin").string(),
                                        {(Root() / "home").string(), (Root() / "local").string(),
                                         (Root() / "system").string()}};
        ReplaceInstallFolders(&folders);
    }

    void TearDown() override {
        ReplaceInstallFolders(nullptr);
        // Leaves the tree before m_dir is destroyed, since QTemporaryDir then deletes the
        // directory the program was standing in.
        fs::current_path(m_previous);
    }

    fs::path Root() const { return fs::path(m_dir.path().toStdString()); }

    // A pack in each place of the set whose one entry is named after it.
    void PlacePacks(const std::set<std::string>& places) {
        // Clears the places outside the set too, so a pack written for the previous case cannot
        // win the next one.
        for (const char* place : kPlaces) {
            const fs::path pack = Root() / place / "quil.dat";
            fs::remove(pack);
            if (places.count(place)) WriteFile(pack, Build({{place, ToBytes(place)}}));
        }
    }

    QTemporaryDir m_dir;
    fs::path m_previous;
};

TEST_F(PackFoldersTest, TheFirstPlaceHoldingThePackIsUsed) {
    struct Case {
        std::set<std::string> places;
        const char* used;
    };
    // Each set leaves out the places ahead of the expected one, and all but the last also hold
    // later places, so a search in another order would open a pack with a different entry name.
    const Case cases[] = {
        {{"top/run", "top", "prefix/bin", "prefix/share/quil", "home/quil", "system/quil"},
         "top/run"},
        {{"top", "prefix/bin", "prefix/share/quil", "home/quil"}, "top"},
        {{"prefix/bin", "prefix/share/quil", "home/quil", "local/quil"}, "prefix/bin"},
        {{"prefix/share/quil", "home/quil", "system/quil"}, "prefix/share/quil"},
        {{"home/quil", "local/quil", "system/quil"}, "home/quil"},
        {{"local/quil", "system/quil"}, "local/quil"},
        {{"system/quil"}, "system/quil"},
    };
    for (const Case& c : cases) {
        PlacePacks(c.places);
        PackArchive archive;
        ASSERT_TRUE(archive.Open("quil.dat", CFile::modeRead | CFile::shareDenyWrite)) << c.used;
        ASSERT_EQ(archive.EntryCount(), 1) << c.used;
        EXPECT_EQ(archive.EntryName(0), c.used);
    }
}

TEST_F(PackFoldersTest, APackInNoPlaceIsNotOpened) {
    // The folders still exist but hold no pack, so the search has to go through them and come back
    // with nothing.
    PlacePacks({});
    PackArchive archive;
    EXPECT_FALSE(archive.Open("quil.dat", CFile::modeRead | CFile::shareDenyWrite));
}

TEST_F(PackFoldersTest, TheSearchNamesEveryPlaceInOrder) {
    std::vector<std::string> expected;
    for (const char* place : kPlaces) expected.push_back((Root() / place).string());
    EXPECT_EQ(PackSearchFolders(), expected);
}

TEST_F(PackFoldersTest, RunFromTheRootTheRootIsNamedOnce) {
    const std::filesystem::path saved = std::filesystem::current_path();
    // The parent of the root is the root itself, so the first two places coincide here and must be
    // merged into one.
    std::filesystem::current_path("/");
    const std::vector<std::string> folders = PackSearchFolders();
    // Put back before the assertions, because a failing ASSERT returns from the test at once.
    std::filesystem::current_path(saved);
    ASSERT_FALSE(folders.empty());
    EXPECT_EQ(folders.front(), "/");
    EXPECT_EQ(std::count(folders.begin(), folders.end(), "/"), 1);
}

}  // namespace
