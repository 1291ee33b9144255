// Fuzzes quil-pack's command line: the input is split at zero bytes into
// arguments and run in a folder of the fuzzer's own, which holds two files
// to pack and a pack to list and extract, made afresh for each input. An
// argument with a slash or ".." could reach beyond that folder, so such
// inputs are passed over. The run ends with 0, or with 2 after its error.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/seed_writer.h"
#include "fuzz/zero_separated.h"
#include "tests/support/test_pack.h"
#include "tools/quil-pack/pack_command.h"

namespace {

std::filesystem::path theFolder;

void RemoveTheFolder() {
    std::error_code error;
    std::filesystem::remove_all(theFolder, error);
}

// The folder's files for each input: a.txt, b.bmp and the pack p.dat.
void MakeTheFiles() {
    std::error_code error;
    for (const auto& item : std::filesystem::directory_iterator(theFolder, error))
        std::filesystem::remove_all(item.path(), error);
    test_pack::WriteFile(theFolder / "a.txt", test_pack::ToBytes("a\r\nb\n"));
    test_pack::WriteFile(theFolder / "b.bmp", test_pack::Bytes(300, 'b'));
    test_pack::WriteFile(theFolder / "p.dat",
                         test_pack::Build({{"DAT\\A.TXT", test_pack::ToBytes("a")},
                                           {"DAT\\B.BMP", {0x06, 'a', 'b', 'c', 0x02}, 2, 6},
                                           {"dat\\sub\\c", test_pack::ToBytes("c")}}));
}

fuzz::Seeds MakeSeeds() {
    return {
        {"create.args", fuzz::JoinWithZeros({"create", "o.dat", "--root", ".", "a.txt", "b.bmp"})},
        {"list.args", fuzz::JoinWithZeros({"list", "p.dat"})},
        {"extract.args", fuzz::JoinWithZeros({"extract", "p.dat", "out"})},
        {"help.args", fuzz::JoinWithZeros({"--version", "create", "--help"})},
    };
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::WriteSeedsIfAsked(*argc, *argv, MakeSeeds);
    char folder[] = "/tmp/quil-fuzz-pack-XXXXXX";
    if (mkdtemp(folder) == nullptr) std::abort();
    theFolder = folder;
    std::atexit(RemoveTheFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> arguments = fuzz::SplitAtZeros(data, size);
    for (const std::string& argument : arguments)
        if (argument.find('/') != std::string::npos || argument.find("..") != std::string::npos)
            return 0;
    MakeTheFiles();
    // Run in the folder; back in the fuzzer's own for what it writes.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(theFolder);
    std::ostringstream out, err;
    const int status = RunPackCommand(arguments, out, err);
    std::filesystem::current_path(previous);
    if (status == 0 && !err.str().empty()) std::abort();
    if (status != 0 &&
        (status != 2 || !err.str().starts_with("quil-pack: ") || !err.str().ends_with("\n")))
        std::abort();
    return 0;
}
