// Builds a pack file: the header, the directory and each entry's bytes,
// packed with storage method 2 where that makes them smaller.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct PackInput {
    std::string name;  // as the program asks for it, e.g. "DAT\FONT8.BMP"
    std::vector<std::uint8_t> bytes;
    std::uint32_t timeStamp = 0;  // seconds since 1970
};

// The whole pack file, or nothing with a reason in error when the entries do
// not fit the format's limits.
std::optional<std::vector<std::uint8_t>> BuildPack(const std::vector<PackInput>& entries,
                                                   std::string& error);
