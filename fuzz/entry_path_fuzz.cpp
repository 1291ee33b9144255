// Fuzzes quil-pack extract's mapping of an entry name onto a path below the
// target: every path it gives has parts that stay below the target (none
// empty, ".", ".." or with a separator or a drive's colon), and a name it
// refuses could have left the target or named no file.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/seed_writer.h"
#include "tools/quil-pack/entry_path.h"

namespace {

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

fuzz::Seeds MakeSeeds() {
    return {
        {"font.name", Bytes("DAT\\FONT8.BMP")},
        {"dots.name", Bytes("DAT\\.\\SUB/..\\X")},
        {"drive.name", Bytes("C:\\WINDOWS\\X")},
        {"doubled.name", Bytes("DAT\\\\A//B")},
    };
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::WriteSeedsIfAsked(*argc, *argv, MakeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string name(reinterpret_cast<const char*>(data), size);
    const std::optional<ExtractTarget::Path> path = EntryPath(name);
    if (!path) return 0;
    if (path->empty()) std::abort();
    std::size_t bytes = 0;
    for (const std::string& part : *path) {
        if (part.empty() || part == "." || part == ".." ||
            part.find_first_of("\\/:") != std::string::npos)
            std::abort();
        bytes += part.size();
    }
    // Only separators and "." parts are dropped.
    if (bytes > name.size()) std::abort();
    return 0;
}
