// Where an installed program keeps its files: the folder of its executable
// and the desktop's data folders. The files themselves are looked for in the
// folders these give, in a fixed order, by the callers.
#pragma once

#include <string>
#include <vector>

struct InstallFolders {
    std::string executableFolder;
    // $XDG_DATA_HOME (~/.local/share unless set), then each folder of
    // $XDG_DATA_DIRS (/usr/local/share:/usr/share unless set).
    std::vector<std::string> dataFolders;
};

// The folders of this process, or those that `ReplaceInstallFolders` gave.
InstallFolders GetInstallFolders();
// Replaces the folders `GetInstallFolders` reports (tests place files where an
// installed program looks for them); nullptr gives the process's own back.
void ReplaceInstallFolders(const InstallFolders* folders);
// The process's own folders, as the host finds them.
InstallFolders HostInstallFolders();

// The folders, in order, where an installed file of the program whose data
// folder is called name is looked for: beside the executable, then
// ../share/name from the executable's folder, then name in each data folder.
std::vector<std::string> InstalledFileFolders(const InstallFolders& folders,
                                              const std::string& name);

// The folders, in order, where the help page of that program is looked for:
// its installed file folders, then doc/name under ../share from the
// executable's folder and under each data folder.
std::vector<std::string> HelpFileFolders(const InstallFolders& folders, const std::string& name);
// The first of those folders' name.html that exists; empty when none does.
std::string FindHelpFile(const InstallFolders& folders, const std::string& name);
