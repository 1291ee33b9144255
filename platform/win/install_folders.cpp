/*
 * Builds ordered lists of folders in which a program's files may lie, and picks the first help
 * page present. GetInstallFolders supplies the starting folders, from the host unless a
 * replacement is set. The lists are composed from path text alone; FindHelpFile is the step that
 * looks for a file, and list order decides which copy wins.
 */
#include "platform/win/install_folders.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/host/host.h"

namespace {

// Holds a copy, so the caller's structure need not outlive the call; while it is empty, the host
// is asked on each request.
std::optional<InstallFolders> theReplacedFolders;

}  // namespace

InstallFolders HostInstallFolders() {
    const std::filesystem::path program = TheHost().ProgramPath();
    return {program.parent_path().string(), TheHost().DataFolders()};
}

InstallFolders GetInstallFolders() {
    return theReplacedFolders ? *theReplacedFolders : HostInstallFolders();
}

void ReplaceInstallFolders(const InstallFolders* folders) {
    if (folders != nullptr)
        theReplacedFolders = *folders;
    else
        theReplacedFolders.reset();
}

std::vector<std::string> InstalledFileFolders(const InstallFolders& folders,
                                              const std::string& name) {
    std::vector<std::filesystem::path> found;
    // An empty folder is skipped because the paths built from it would be relative to the current
    // directory.
    if (!folders.executableFolder.empty()) {
        const std::filesystem::path executableFolder(folders.executableFolder);
        found = {executableFolder, executableFolder / ".." / "share" / name};
    }
    for (const std::string& dataFolder : folders.dataFolders)
        found.push_back(std::filesystem::path(dataFolder) / name);
    // Written without "..", so that messages name the folders plainly, and
    // each once: a later copy of a folder could never be the one used.
    std::vector<std::string> result;
    for (const std::filesystem::path& folder : found) {
        // The cleanup is textual and follows no symbolic links. An executable in /usr/bin and the
        // data folder /usr/share both yield /usr/share/name, which is kept once.
        const std::string plain = folder.lexically_normal().string();
        if (std::find(result.begin(), result.end(), plain) == result.end()) result.push_back(plain);
    }
    return result;
}

std::vector<std::string> HelpFileFolders(const InstallFolders& folders, const std::string& name) {
    std::vector<std::string> result = InstalledFileFolders(folders, name);
    // This list begins with the executable's folder again, which the check below drops.
    const std::vector<std::string> documents = InstalledFileFolders(folders, "doc/" + name);
    for (const std::string& folder : documents)
        if (std::find(result.begin(), result.end(), folder) == result.end())
            result.push_back(folder);
    return result;
}

std::string FindHelpFile(const InstallFolders& folders, const std::string& name) {
    for (const std::string& folder : HelpFileFolders(folders, name)) {
        const std::string page = folder + '/' + name + ".html";
        std::error_code error;
        // With an error code passed in, a folder that cannot be examined counts as a miss instead
        // of throwing.
        if (std::filesystem::is_regular_file(page, error)) return page;
    }
    return {};
}
