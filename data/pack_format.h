// The layout of the pack file quil.dat, shared by its reader and its writer.
// All multi-byte numbers are little-endian.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pack_format {

// The 16-byte file header: magic "pra" and a zero, the entry count (signed
// 16-bit) and the directory end (signed 16-bit: the file offset of the first
// stored byte; the directory runs from the header up to it).
constexpr char kMagic[4] = {'p', 'r', 'a', '\0'};
constexpr std::size_t kHeaderSize = 16;
constexpr std::size_t kEntryCountAt = 6;
constexpr std::size_t kDirectoryEndAt = 8;

// The 20-byte directory record before each entry's name: storage method,
// name length (signed 16-bit, counting the terminating zero), unpacked size,
// stored size, time stamp (seconds since 1970).
constexpr std::size_t kRecordSize = 20;
constexpr std::size_t kMethodAt = 1;
constexpr std::size_t kNameLengthAt = 4;
constexpr std::size_t kUnpackedSizeAt = 8;
constexpr std::size_t kStoredSizeAt = 12;
constexpr std::size_t kTimeStampAt = 16;

// Storage methods: packed as below; any other value means stored as is.
constexpr std::uint8_t kStored = 0;
constexpr std::uint8_t kPacked = 2;

// A packed stream alternates literal runs and back-references. A run header
// is one byte with bit 0 clear (length = byte >> 1), a 16-bit word with bits
// 0 and 1 = 1, 0 (length = (word >> 2) + `kWordRunBase`) or a 32-bit word with
// both bits set (length = (word >> 2) + `kLongRunBase`).
constexpr std::uint32_t kByteRunMax = 127;
constexpr std::uint32_t kWordRunBase = 127;
constexpr std::uint32_t kLongRunBase = 16510;
constexpr std::size_t kMaxLiteralRun = (std::size_t(1) << 30) - 1 + kLongRunBase;

// A back-reference is one byte with bit 0 clear (length = (b >> 6) + 3,
// distance = ((b >> 1) & 31) + 1) or a 16-bit word with bit 0 set (length =
// (w >> 9) + 4, distance = ((w >> 1) & 255) + 1), reaching back at most one
// window of output.
constexpr std::uint32_t kByteCopyMinLength = 3;
constexpr std::uint32_t kByteCopyMaxLength = 6;
constexpr std::uint32_t kByteCopyMaxDistance = 32;
constexpr std::uint32_t kWordCopyMinLength = 4;
constexpr std::uint32_t kWordCopyMaxLength = 131;
constexpr std::uint32_t kWindow = 256;

}  // namespace pack_format
