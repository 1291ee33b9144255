#include "data/pack_folders.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/win/install_folders.h"

namespace {

// The folder of the program's files in the desktop's data folders.
constexpr char kDataFolderName[] = "quil";

}  // namespace

std::vector<std::string> InstalledPackFolders() {
    return InstalledFileFolders(GetInstallFolders(), kDataFolderName);
}

std::vector<std::string> PackSearchFolders() {
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    std::vector<std::string> folders = {current.string(), current.parent_path().string()};
    // The program's folder is often the current one too; each folder is named once.
    for (const std::string& folder : InstalledPackFolders())
        if (std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(folder);
    return folders;
}
