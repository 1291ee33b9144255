// A pack found nowhere: the box keeps its two lines first and then names
// every folder searched, each once; standard error gets it on one line.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <filesystem>

#include "app/missing_pack_note.h"
#include "platform/win/install_folders.h"

namespace {

namespace fs = std::filesystem;

TEST(MissingPackNoteTest, TheBoxTextIsFollowedByEachFolderSearchedOnce) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path root = dir.path().toStdString();
    fs::create_directories(root / "run");
    const fs::path previous = fs::current_path();
    fs::current_path(root / "run");
    struct Case {
        const char* what;
        InstallFolders folders;
        std::string folderLines;
        std::string folderList;  // on standard error's line
    };
    const Case cases[] = {
        {"installed elsewhere",
         {"/opt/q/bin", {"/usr/share"}},
         (root / "run").string() + "\n" + root.string() +
             "\n/opt/q/bin\n/opt/q/share/quil\n/usr/share/quil",
         (root / "run").string() + ", " + root.string() +
             ", /opt/q/bin, /opt/q/share/quil, /usr/share/quil"},
        // A copied program started in its own folder: that folder is named once.
        {"the program's folder is the current one",
         {(root / "run").string(), {"/usr/share"}},
         (root / "run").string() + "\n" + root.string() + "\n" + (root / "share/quil").string() +
             "\n/usr/share/quil",
         (root / "run").string() + ", " + root.string() + ", " + (root / "share/quil").string() +
             ", /usr/share/quil"},
    };
    for (const Case& c : cases) {
        ReplaceInstallFolders(&c.folders);
        EXPECT_EQ(MissingPackNote(),
                  "quil.dat\nload error.\n\nquil.dat was looked for in:\n" + c.folderLines)
            << c.what;
        EXPECT_EQ(MissingPackLine(), "quil.dat: load error; looked for in " + c.folderList)
            << c.what;
    }
    ReplaceInstallFolders(nullptr);
    fs::current_path(previous);
}

// Many data folders (45 in XDG_DATA_DIRS) would make a box taller than the
// screen: the list stops at kMostFoldersNamed lines, the last saying how
// many more folders were searched.
TEST(MissingPackNoteTest, ManyFoldersAreCutWithHowManyMore) {
    InstallFolders folders{"/opt/q/bin", {}};
    for (int i = 0; i < 45; ++i) folders.dataFolders.push_back("/data/" + std::to_string(i));
    ReplaceInstallFolders(&folders);
    const std::string note = MissingPackNote();
    ReplaceInstallFolders(nullptr);
    // The current folder, its parent, the program's two and the 45.
    const std::string listed = note.substr(note.find("looked for in:\n") + 15);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), '\n') + 1, long(kMostFoldersNamed));
    EXPECT_TRUE(listed.ends_with("\n/data/6/quil\nand 38 more folders")) << listed;
}

}  // namespace
