#include "data/pack_folders.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/win/install_folders.h"

namespace {

// The folder of the program's files in the desktop's data folders.
constexpr char kDataFolderName[] = "quil";

bool theCurrentFolderSearched = true;

}  // namespace

std::vector<std::string> InstalledPackFolders() {
    return InstalledFileFolders(GetInstallFolders(), kDataFolderName);
}

std::vector<std::string> PackSearchFolders() {
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    std::vector<std::string> candidates;
    if (SearchesCurrentFolder()) candidates = {current.string(), current.parent_path().string()};
    const std::vector<std::string> installed = InstalledPackFolders();
    candidates.insert(candidates.end(), installed.begin(), installed.end());
    // The program's folder is often the current one too, and the root is its
    // own parent; each folder is named once.
    std::vector<std::string> folders;
    for (const std::string& folder : candidates)
        if (std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(folder);
    return folders;
}

bool SearchesCurrentFolder() { return theCurrentFolderSearched; }

void SearchInstalledFoldersOnly() { theCurrentFolderSearched = false; }
