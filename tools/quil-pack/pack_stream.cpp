#include "tools/quil-pack/pack_stream.h"

#include "tools/quil-pack/match_finder.h"

namespace {

// Lengths 3 to 6 at distances 1 to 32 fit in one byte, lengths 4 to 131 at
// distances 1 to 256 in two.
bool FitsOneByte(const Match& match) { return match.length <= 6 && match.distance <= 32; }

bool Encodable(const Match& match) {
    return match.length >= 4 || (match.length == 3 && FitsOneByte(match));
}

void PutWord(std::vector<std::uint8_t>& out, std::uint32_t word) {
    out.push_back(std::uint8_t(word));
    out.push_back(std::uint8_t(word >> 8));
}

// The run header in its shortest form: one byte up to 127, a 16-bit word
// up to 16510, a 32-bit word beyond; then the bytes.
void PutLiteralRun(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> run) {
    const std::size_t length = run.size();
    if (length <= 127) {
        out.push_back(std::uint8_t(length << 1));
    } else if (length <= 16510) {
        PutWord(out, std::uint32_t((length - 127) << 2 | 1));
    } else {
        const std::uint32_t word = std::uint32_t((length - 16510) << 2 | 3);
        PutWord(out, word & 0xFFFF);
        PutWord(out, word >> 16);
    }
    out.insert(out.end(), run.begin(), run.end());
}

void PutMatch(std::vector<std::uint8_t>& out, const Match& match) {
    if (FitsOneByte(match))
        out.push_back(std::uint8_t((match.length - 3) << 6 | (match.distance - 1) << 1));
    else
        PutWord(out, std::uint32_t((match.length - 4) << 9 | (match.distance - 1) << 1 | 1));
}

}  // namespace

std::vector<std::uint8_t> PackStream(std::span<const std::uint8_t> input) {
    std::vector<std::uint8_t> out;
    MatchFinder finder(input);
    std::size_t literalStart = 0;
    std::size_t position = 0;
    Match match = finder.Longest(0);
    while (position < input.size()) {
        if (!Encodable(match)) {
            match = finder.Longest(++position);
            continue;
        }
        // One step of lazy matching: a longer match one byte later is worth
        // the literal it costs.
        const Match next = finder.Longest(position + 1);
        if (Encodable(next) && next.length > match.length) {
            ++position;
            match = next;
            continue;
        }
        PutLiteralRun(out, input.subspan(literalStart, position - literalStart));
        PutMatch(out, match);
        position += match.length;
        literalStart = position;
        match = finder.Longest(position);
    }
    // The stream may end after a back-reference; pending bytes need a run.
    if (literalStart < input.size()) PutLiteralRun(out, input.subspan(literalStart));
    return out;
}
