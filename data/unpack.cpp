#include "data/unpack.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "data/little_endian.h"
#include "data/pack_format.h"

using namespace pack_format;

namespace {

// Output collected in pieces: the buffer keeps one window of bytes already
// handed on in front of the new ones, for the back-references to reach.
class OutputWindow {
public:
    OutputWindow(std::uint32_t size, const ByteSink& write)
        : m_bytes(kWindow + kUnpackPiece), m_size(size), m_write(write) {}

    std::uint32_t Remaining() const { return m_size - m_total; }

    bool Literal(const std::uint8_t* bytes, std::uint32_t count) {
        if (count > Remaining()) return false;
        while (count > 0) {
            const std::uint32_t n = std::uint32_t(std::min<std::size_t>(count, Room()));
            std::memcpy(m_bytes.data() + m_fill, bytes, n);
            m_fill += n;
            m_total += n;
            bytes += n;
            count -= n;
            if (!Room() && !Flush()) return false;
        }
        return true;
    }

    bool Copy(std::uint32_t distance, std::uint32_t length) {
        if (distance > m_total || length > Remaining()) return false;
        // Byte by byte: a distance below the length repeats the last bytes.
        for (std::uint32_t i = 0; i < length; ++i) {
            m_bytes[m_fill] = m_bytes[m_fill - distance];
            ++m_fill;
            ++m_total;
            if (!Room() && !Flush()) return false;
        }
        return true;
    }

    // Zeros up to the full size, then the last piece.
    bool Finish() {
        while (Remaining() > 0) {
            const std::uint32_t n = std::uint32_t(std::min<std::size_t>(Remaining(), Room()));
            std::memset(m_bytes.data() + m_fill, 0, n);
            m_fill += n;
            m_total += n;
            if (!Room() && !Flush()) return false;
        }
        return Flush();
    }

private:
    std::size_t Room() const { return m_bytes.size() - m_fill; }

    bool Flush() {
        if (m_fill > m_start && !m_write(m_bytes.data() + m_start, m_fill - m_start)) return false;
        const std::size_t keep = std::min<std::size_t>(m_fill, kWindow);
        std::memmove(m_bytes.data(), m_bytes.data() + m_fill - keep, keep);
        m_fill = keep;
        m_start = keep;
        return true;
    }

    std::vector<std::uint8_t> m_bytes;
    // The first window's room stays unused, so that every piece, the first
    // included, is at most `kUnpackPiece`; no reference reaches before the
    // output's start.
    std::size_t m_fill = kWindow;   // bytes in the buffer
    std::size_t m_start = kWindow;  // the first byte not yet handed on
    std::uint32_t m_total = 0;
    const std::uint32_t m_size;
    const ByteSink& m_write;
};

}  // namespace

bool UnpackTo(const std::uint8_t* packed, std::uint32_t storedSize, std::uint32_t unpackedSize,
              const ByteSink& write) {
    OutputWindow output(unpackedSize, write);
    std::uint32_t in = 0;
    while (in < storedSize) {
        std::uint32_t run;
        if (!(packed[in] & 1)) {
            run = packed[in] >> 1;
            in += 1;
        } else if (!(packed[in] & 2)) {
            if (storedSize - in < 2) return false;
            run = (ReadLe16(packed + in) >> 2) + kWordRunBase;
            in += 2;
        } else {
            if (storedSize - in < 4) return false;
            run = (ReadLe32(packed + in) >> 2) + kLongRunBase;
            in += 4;
        }
        if (run > storedSize - in || !output.Literal(packed + in, run)) return false;
        in += run;
        if (in == storedSize) break;

        std::uint32_t length;
        std::uint32_t distance;
        if (!(packed[in] & 1)) {
            length = (packed[in] >> 6) + kByteCopyMinLength;
            distance = ((packed[in] >> 1) & (kByteCopyMaxDistance - 1)) + 1u;
            in += 1;
        } else {
            if (storedSize - in < 2) return false;
            const std::uint16_t word = ReadLe16(packed + in);
            length = (word >> 9) + kWordCopyMinLength;
            distance = ((word >> 1) & (kWindow - 1)) + 1u;
            in += 2;
        }
        if (!output.Copy(distance, length)) return false;
    }
    return output.Finish();
}

bool Unpack(const std::uint8_t* packed, std::uint32_t storedSize, std::uint8_t* output,
            std::uint32_t unpackedSize) {
    return UnpackTo(packed, storedSize, unpackedSize,
                    [&output](const std::uint8_t* bytes, std::size_t count) {
                        output = std::copy_n(bytes, count, output);
                        return true;
                    });
}

std::uint64_t MaxUnpackedSize(std::uint32_t storedSize) {
    // Every back-reference follows a literal run header, so it costs at least
    // three stored bytes for at most `kWordCopyMaxLength` unpacked ones;
    // literal runs yield fewer bytes than they cost.
    return std::uint64_t(storedSize) * kWordCopyMaxLength / 3;
}

std::uint64_t MaxStoredSize(std::uint32_t unpackedSize) {
    // A literal run and the back-reference after it cost no more bytes than
    // they yield (a copy yields at least one byte more than its code; a
    // 2-byte run header comes with at least 127 literals), except after a
    // 4-byte run header, which costs 2 more and comes with at least
    // kLongRunBase literals; the last run may lack its reference (its
    // header's 4 bytes at most).
    return std::uint64_t(unpackedSize) + 2 * (unpackedSize / kLongRunBase) + 4;
}
