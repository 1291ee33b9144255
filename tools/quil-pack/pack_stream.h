// The packer of storage method 2: literal runs and back-references into the
// last 256 bytes, as the pack reader's Unpack expands them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The longest literal run a stream can carry; longer inputs cannot be packed.
constexpr std::size_t kMaxLiteralRun = (std::size_t(1) << 30) - 1 + 16510;

// A method-2 stream that expands to input. Inputs longer than kMaxLiteralRun
// are not accepted.
std::vector<std::uint8_t> PackStream(std::span<const std::uint8_t> input);
