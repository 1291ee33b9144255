// A CFile over bytes in memory, so readers can be fed fixtures built in tests.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/win/file.h"

// Serves reads from an owned byte vector through one position that Seek and Read share.
class MemoryFile : public CFile {
public:
    explicit MemoryFile(std::vector<std::uint8_t> bytes) : m_bytes(std::move(bytes)) {}

    LONG GetPosition() const override { return m_position; }
    LONG Seek(LONG offset, UINT from) override {
        const LONG base = from == begin ? 0 : from == current ? m_position : LONG(m_bytes.size());
        // A negative target leaves the position unchanged; one past the end is accepted, and Read
        // then returns 0.
        if (base + offset < 0) return -1;
        m_position = base + offset;
        return m_position;
    }
    UINT Read(void* buffer, UINT count) override {
        if (m_position >= LONG(m_bytes.size())) return 0;
        // With 10 bytes and position 8, a request for 5 copies 2.
        const UINT n = std::min<UINT>(count, UINT(m_bytes.size() - m_position));
        std::copy_n(m_bytes.begin() + m_position, n, static_cast<std::uint8_t*>(buffer));
        m_position += LONG(n);
        return n;
    }

private:
    std::vector<std::uint8_t> m_bytes;
    LONG m_position = 0;
};
