// Where the pack file is looked for beyond the current directory and its
// parent: the folders where an installed program keeps its data.
#pragma once

#include <string>
#include <vector>

// The folders, in order, tried after the current directory and its parent:
// beside the executable, ../share/quil from there, quil in each data folder.
std::vector<std::string> InstalledPackFolders();

// Every folder the pack is looked for in, in order, the current directory
// and its parent written out, each once: what the user is told when it is
// found nowhere.
std::vector<std::string> PackSearchFolders();

// Whether the pack and the data files are looked for in the current
// directory and its parent (the program's own order), or in the installed
// folders alone (a screen saver, started in whatever folder its daemon is
// in, where anyone may have left a file).
bool SearchesCurrentFolder();
void SearchInstalledFoldersOnly();
