// Fuzzes what the program reads from its environment: the input is split at
// zero bytes into QUIL_SYSTEM, QUIL_SCALE, HOME, XDG_DATA_HOME and
// XDG_DATA_DIRS. The emulated system must have display modes of real sizes
// and name each unknown word as given; the data folders Qt lists from the
// XDG variables must come out absolute, and the folders searched for the
// program's files absolute, without ".." and each once.
#include <QDir>
#include <QStandardPaths>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/seed_writer.h"
#include "fuzz/zero_separated.h"
#include "platform/host/data_folders.h"
#include "platform/host/present_scale.h"
#include "platform/win/emulated_system.h"
#include "platform/win/install_folders.h"

namespace {

const char* const kVariables[] = {"QUIL_SYSTEM", "QUIL_SCALE", "HOME", "XDG_DATA_HOME",
                                  "XDG_DATA_DIRS"};

fuzz::Seeds MakeSeeds() {
    return {
        {"defaults.env", fuzz::JoinWithZeros({"", "", "/home/user", "", ""})},
        {"set.env",
         fuzz::JoinWithZeros({"win95,no-ddraw,modes=320x200x8+640x480x8", "integer", "/home/user",
                              "/home/user/.data", "/usr/local/share:/usr/share"})},
        {"odd.env",
         fuzz::JoinWithZeros({",,fake-ddraw,,modes=0x1x8,bogus", "NEAREST", "/", "relative/home",
                              "::relative:/usr/share/../share:/usr/share/"})},
    };
}

// Absolute and without "..".
bool Plain(const std::string& folder) {
    if (folder.empty() || folder.front() != '/') return false;
    for (std::size_t at = 0; (at = folder.find("/..", at)) != std::string::npos; ++at)
        if (at + 3 == folder.size() || folder[at + 3] == '/') return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::WriteSeedsIfAsked(*argc, *argv, MakeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> values = fuzz::SplitAtZeros(data, size);
    values.resize(std::size(kVariables));
    for (std::size_t i = 0; i < values.size(); ++i) setenv(kVariables[i], values[i].c_str(), 1);

    std::vector<std::string> unknown;
    const EmulatedSystem system = ParseEmulatedSystem(values[0], &unknown);
    for (const EmulatedDisplayMode& mode : system.displayModes)
        if (mode.width == 0 || mode.height == 0 || mode.bitsPerPixel == 0) std::abort();
    for (const std::string& word : unknown)
        if (word.empty() || word.find(',') != std::string::npos ||
            values[0].find(word) == std::string::npos)
            std::abort();

    const ScaleFilter filter = ScaleFilterNamed(values[1].c_str());
    if (filter != ScaleFilter::Sharp && filter != ScaleFilter::Integer &&
        filter != ScaleFilter::Nearest)
        std::abort();

    std::vector<std::string> listed;
    for (const QString& folder :
         QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        listed.push_back(folder.toStdString());
    const std::string home = QDir::homePath().toStdString();
    InstallFolders folders{"/usr/games", UsableDataFolders(listed, home)};
    for (const std::string& folder : folders.dataFolders)
        if (folder.empty() || folder.front() != '/') std::abort();
    const std::vector<std::string> searched = InstalledFileFolders(folders, "quil");
    for (std::size_t i = 0; i < searched.size(); ++i) {
        if (!Plain(searched[i])) std::abort();
        if (std::find(searched.begin(), searched.begin() + std::ptrdiff_t(i), searched[i]) !=
            searched.begin() + std::ptrdiff_t(i))
            std::abort();
    }
    return 0;
}
