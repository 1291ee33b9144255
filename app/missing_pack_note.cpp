#include "app/missing_pack_note.h"

#include "app/resources/resource_ids.h"
#include "core/error_message.h"
#include "data/pack_folders.h"
#include "platform/win/resource_strings.h"

std::string MissingPackNote() {
    std::string note = ErrorMessageText(IDS_PACK_FILE, IDS_LOAD_ERROR) + "\n\n" +
                       LoadResourceString(IDS_PACK_FILE) + " was looked for in:";
    for (const std::string& folder : PackSearchFolders()) note += "\n" + folder;
    return note;
}

std::string MissingPackLine() {
    std::string line = LoadResourceString(IDS_PACK_FILE) + ": load error; looked for in ";
    const char* separator = "";
    for (const std::string& folder : PackSearchFolders()) {
        line += separator + folder;
        separator = ", ";
    }
    return line;
}
