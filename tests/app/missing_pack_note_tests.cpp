// A pack found nowhere: the box keeps its two lines first and then names
// every folder searched, each once; standard error gets it on one line.
#include <gtest/gtest.h>

#include <QTemporaryDir>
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

}  // namespace
