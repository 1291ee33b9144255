// The packer of storage method 2: literal runs and back-references into the
// last 256 bytes, as the pack reader's Unpack expands them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// A method-2 stream that expands to input. Inputs longer than the longest
// literal run (`pack_format::kMaxLiteralRun`) are not accepted.
std::vector<std::uint8_t> PackStream(std::span<const std::uint8_t> input);
