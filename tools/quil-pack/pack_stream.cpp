#include "tools/quil-pack/pack_stream.h"

#include "data/little_endian.h"
#include "data/pack_format.h"
#include "tools/quil-pack/match_finder.h"

using namespace pack_format;

namespace {

// Short copies near by fit in one byte, longer or farther ones in two.
bool FitsOneByte(const Match& match) {
    return match.length <= kByteCopyMaxLength && match.distance <= kByteCopyMaxDistance;
}

bool Encodable(const Match& match) {
    return match.length >= kWordCopyMinLength ||
           (match.length >= kByteCopyMinLength && FitsOneByte(match));
}

// The run header in its shortest form (one byte, a 16-bit word, a 32-bit
// word); then the bytes.
void PutLiteralRun(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> run) {
    const std::size_t length = run.size();
    if (length <= kByteRunMax)
        out.push_back(std::uint8_t(length << 1));
    else if (length <= kLongRunBase)
        AppendLe16(out, std::uint16_t((length - kWordRunBase) << 2 | 1));
    else
        AppendLe32(out, std::uint32_t((length - kLongRunBase) << 2 | 3));
    out.insert(out.end(), run.begin(), run.end());
}

void PutMatch(std::vector<std::uint8_t>& out, const Match& match) {
    if (FitsOneByte(match))
        out.push_back(
            std::uint8_t((match.length - kByteCopyMinLength) << 6 | (match.distance - 1) << 1));
    else
        AppendLe16(out, std::uint16_t((match.length - kWordCopyMinLength) << 9 |
                                      (match.distance - 1) << 1 | 1));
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
