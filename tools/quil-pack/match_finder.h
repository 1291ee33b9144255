// Finds the longest earlier copy of the bytes at a position within the
// 256-byte window of the packed format, through hash chains of 3-byte
// prefixes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "data/pack_format.h"

struct Match {
    std::size_t length = 0;    // bytes, 0 for none
    std::size_t distance = 0;  // bytes back from the position, 1 to 256
};

class MatchFinder {
public:
    static constexpr std::size_t kWindow = pack_format::kWindow;
    static constexpr std::size_t kMinLength = pack_format::kByteCopyMinLength;
    static constexpr std::size_t kMaxLength = pack_format::kWordCopyMaxLength;

    explicit MatchFinder(std::span<const std::uint8_t> input);

    // The longest match at position among the positions before it (the
    // nearest of equally long ones), at most `kMaxLength` bytes. Positions
    // must be asked for in increasing order.
    Match Longest(std::size_t position);

private:
    static constexpr std::size_t kHashBits = 16;
    static constexpr std::uint32_t kNone = UINT32_MAX;

    std::uint32_t Hash(std::size_t position) const;
    void InsertUpTo(std::size_t position);

    std::span<const std::uint8_t> m_input;
    std::vector<std::uint32_t> m_head;  // latest position per hash
    std::vector<std::uint32_t> m_prev;  // earlier position of the same hash
    std::size_t m_inserted = 0;         // positions below this are chained
};
