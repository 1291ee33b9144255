// Fuzzes the framework's settings file: the input is the file the desktop
// keeps the program's settings in (Qt's INI format), and the framework reads
// its recent-file list from it, as the program does at start-up. At most
// the entries asked for come back, none empty.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "fuzz/seed_writer.h"
#include "platform/win/afx_win_app.h"

namespace {

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

fuzz::Seeds MakeSeeds() {
    return {
        {"recent.conf",
         Bytes("[Recent%20File%20List]\nFile1=/home/user/a.txt\nFile2=\"b, c\"\nFile4=d\n")},
        {"odd.conf",
         Bytes("[General]\nx=@ByteArray(\\0\\x1)\n[Recent File List]\nFile3=@Invalid()\n"
               "File1=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x12)\n")},
    };
}

std::string theFolder;
std::string theFile;

void RemoveTheFolder() {
    unlink(theFile.c_str());
    rmdir((theFolder + "/Fuzz").c_str());
    rmdir(theFolder.c_str());
}

// An application that only reads its settings.
class SettingsApp : public CWinApp {
public:
    SettingsApp() : CWinApp("Quil") {}
    int Run() override { return 0; }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::WriteSeedsIfAsked(*argc, *argv, MakeSeeds);
    // The desktop's settings folder is one of the fuzzer's own.
    char folder[] = "/tmp/quil-fuzz-settings-XXXXXX";
    if (mkdtemp(folder) == nullptr) std::abort();
    setenv("XDG_CONFIG_HOME", folder, 1);
    theFolder = folder;
    if (mkdir((theFolder + "/Fuzz").c_str(), 0700) != 0) std::abort();
    theFile = theFolder + "/Fuzz/Quil.conf";
    std::atexit(RemoveTheFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::ofstream(theFile, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    SettingsApp app;
    app.SetRegistryKey("Fuzz");
    app.LoadStdProfileSettings(4);
    if (app.m_recentFiles.size() > 4) std::abort();
    for (const std::string& file : app.m_recentFiles)
        if (file.empty()) std::abort();
    return 0;
}
