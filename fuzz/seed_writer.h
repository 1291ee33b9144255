// `<fuzzer> --write-seeds DIR` writes the harness's small valid files into
// DIR and exits; any other command line goes to the fuzzer.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace fuzz {

using Seeds = std::vector<std::pair<std::string, std::vector<std::uint8_t>>>;

inline void WriteSeedsIfAsked(int argc, char** argv, Seeds (*makeSeeds)()) {
    if (argc != 3 || std::string(argv[1]) != "--write-seeds") return;
    const std::filesystem::path directory = argv[2];
    std::filesystem::create_directories(directory);
    for (const auto& [name, bytes] : makeSeeds()) {
        std::ofstream out(directory / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "%s: cannot be written\n", (directory / name).c_str());
            std::exit(1);
        }
    }
    std::exit(0);
}

}  // namespace fuzz
