/*
 * Finds repeated bytes by chaining positions whose first three bytes hash alike. Longest first
 * chains the positions before the one asked for, then follows that hash's chain backwards and
 * compares the bytes themselves. m_inserted only moves forward, so an earlier position asked for
 * later would meet candidates that lie after it.
 */
#include "tools/quil-pack/match_finder.h"

#include <algorithm>

MatchFinder::MatchFinder(std::span<const std::uint8_t> input)
    : m_input(input), m_head(std::size_t(1) << kHashBits, kNone), m_prev(input.size(), kNone) {}

std::uint32_t MatchFinder::Hash(std::size_t position) const {
    // Reads three bytes, so the caller must make sure that position + 2 is inside the input.
    const std::uint32_t prefix = std::uint32_t(m_input[position]) << 16 |
                                 std::uint32_t(m_input[position + 1]) << 8 | m_input[position + 2];
    // The product's top 16 bits index m_head. Different prefixes can share a hash, so a candidate
    // proves nothing until its bytes are compared.
    return (prefix * 2654435761u) >> (32 - kHashBits);
}

void MatchFinder::InsertUpTo(std::size_t position) {
    for (; m_inserted < position && m_inserted + kMinLength <= m_input.size(); ++m_inserted) {
        const std::uint32_t hash = Hash(m_inserted);
        m_prev[m_inserted] = m_head[hash];
        m_head[hash] = std::uint32_t(m_inserted);
    }
}

Match MatchFinder::Longest(std::size_t position) {
    InsertUpTo(position);
    Match best;
    if (position + kMinLength > m_input.size()) return best;
    const std::size_t limit = std::min(kMaxLength, m_input.size() - position);
    // Chains run from the nearest position back; each position is chained
    // once, so a walk sees at most the window's 256 candidates.
    for (std::uint32_t candidate = m_head[Hash(position)];
         candidate != kNone && position - candidate <= kWindow; candidate = m_prev[candidate]) {
        std::size_t length = 0;
        // A match may run on past position into its own bytes: in a run of equal bytes, distance 1
        // matches far more than one byte.
        while (length < limit && m_input[candidate + length] == m_input[position + length])
            ++length;
        // Only a strictly longer match replaces the best, which keeps the nearest of equals.
        if (length > best.length) {
            best = {length, position - candidate};
            if (length == limit) break;
        }
    }
    if (best.length < kMinLength) best = {};
    return best;
}
