/*
 * Builds both texts from the same PackSearchFolders list: the box text is capped, the single line
 * names every folder.
 */
#include "app/missing_pack_note.h"

#include <vector>

#include "app/resources/resource_ids.h"
#include "core/error_message.h"
#include "data/pack_folders.h"
#include "platform/win/resource_strings.h"

std::string MissingPackNote() {
    std::string note = ErrorMessageText(IDS_PACK_FILE, IDS_LOAD_ERROR) + "\n\n" +
                       LoadResourceString(IDS_PACK_FILE) + " was looked for in:";
    const std::vector<std::string> folders = PackSearchFolders();
    // Past the limit one line is given up for the count: 12 folders are all named, 13 give 11
    // names and "and 2 more folders", so the plural always holds.
    const std::size_t named =
        folders.size() <= kMostFoldersNamed ? folders.size() : kMostFoldersNamed - 1;
    for (std::size_t i = 0; i < named; ++i) note += "\n" + folders[i];
    if (named < folders.size())
        note += "\nand " + std::to_string(folders.size() - named) + " more folders";
    return note;
}

std::string MissingPackLine() {
    std::string line = LoadResourceString(IDS_PACK_FILE) + ": load error; looked for in ";
    // Empty for the first folder only.
    const char* separator = "";
    for (const std::string& folder : PackSearchFolders()) {
        line += separator + folder;
        separator = ", ";
    }
    return line;
}
