// A pack found nowhere is reported on the terminal too: the box's text and
// the folders it was looked for in.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <sstream>

#include "app/missing_pack_note.h"
#include "platform/win/install_folders.h"

namespace {

namespace fs = std::filesystem;

TEST(MissingPackNoteTest, TheBoxTextIsFollowedByTheFoldersSearched) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path root = dir.path().toStdString();
    fs::create_directories(root / "run");
    const fs::path previous = fs::current_path();
    fs::current_path(root / "run");
    const InstallFolders folders = {"/opt/q/bin", {"/usr/share"}};
    ReplaceInstallFolders(&folders);

    std::ostringstream out;
    WriteMissingPackNote(out);

    ReplaceInstallFolders(nullptr);
    fs::current_path(previous);
    EXPECT_EQ(out.str(), "quil.dat\nload error.\nquil.dat was looked for in " +
                             (root / "run").string() + ", " + root.string() +
                             ", /opt/q/bin, /opt/q/share/quil, /usr/share/quil.\n");
}

}  // namespace
