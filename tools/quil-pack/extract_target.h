// The folder that quil-pack extract writes into. Every path is checked
// before the first file is written, no symbolic link inside the folder is
// ever followed (each folder is opened from the one above it without
// following links), and a run that fails removes what it created.
#pragma once

#include <deque>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tools/replacing-file/replacing_file.h"

class ExtractTarget {
public:
    // A file's path below the target: its folder names and its own name, as
    // bytes.
    using Path = std::vector<std::string>;

    explicit ExtractTarget(std::filesystem::path root);
    ExtractTarget(const ExtractTarget&) = delete;
    ExtractTarget& operator=(const ExtractTarget&) = delete;
    // Unless every file was committed: removes the files written, then the
    // folders made, the target's own included.
    ~ExtractTarget();

    // Checks the paths of all files before anything is written: each name
    // fits the file system, no two paths are equal ignoring ASCII case (the
    // program finds its files that way, so it could not tell them apart),
    // no file's path is another's folder, and nothing on disk is in the way
    // (a symbolic link anywhere below the target, a file where a folder
    // goes, a folder or special file where a file goes). Empty when all is
    // well, else the reason.
    std::string Check(const std::vector<Path>& paths) const;

    // A new temporary file for path in its folder, the folders made as
    // needed; nullptr when they cannot be made or opened.
    ReplacingFile* NewFile(const Path& path);

    // Gives every new file its name; false when one cannot take it.
    bool CommitAll();

private:
    struct Pending {
        int folder;
        std::string name;
        bool existed;  // a file of that name was there before
        ReplacingFile file;
    };

    int OpenRoot();
    int OpenFolder(const Path& path);

    std::filesystem::path m_root;
    std::vector<std::filesystem::path> m_madeRoots;  // made for the target, outermost first
    std::map<std::string, int> m_folders;            // open folders by their path below the target
    std::vector<std::pair<int, std::string>> m_madeFolders;  // parent and name, in order made
    std::deque<Pending> m_files;  // stable, so `NewFile` can hand out its file
    bool m_bCommitted = false;
};
