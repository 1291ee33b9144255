#include "app/missing_pack_note.h"

#include "app/resources/resource_ids.h"
#include "core/error_message.h"
#include "data/pack_folders.h"
#include "platform/win/resource_strings.h"

void WriteMissingPackNote(std::ostream& out) {
    out << ErrorMessageText(IDS_PACK_FILE, IDS_LOAD_ERROR) << '\n'
        << LoadResourceString(IDS_PACK_FILE) << " was looked for in";
    const char* separator = " ";
    for (const std::string& folder : PackSearchFolders()) {
        out << separator << folder;
        separator = ", ";
    }
    out << ".\n";
}
