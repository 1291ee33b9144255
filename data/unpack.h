// Expanding the packed streams of storage method 2: literal runs and
// back-references into the last 256 bytes of output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

// The largest piece of output handed on at once.
constexpr std::size_t kUnpackPiece = 64 * 1024;

// Takes the next count bytes of output; false stops the expansion.
using ByteSink = std::function<bool(const std::uint8_t* bytes, std::size_t count)>;

// Expands a stream of `storedSize` bytes into exactly `unpackedSize` bytes of
// output, handed to write in pieces of at most `kUnpackPiece` bytes, so that memory stays
// bounded whatever the stream claims. A stream that ends early is followed
// by zeros. False when the stream is damaged (runs past its own end or the
// output's, or reaches back before the output's start) or write refused.
bool UnpackTo(const std::uint8_t* packed, std::uint32_t storedSize, std::uint32_t unpackedSize,
              const ByteSink& write);

// The same into one buffer of `unpackedSize` bytes.
bool Unpack(const std::uint8_t* packed, std::uint32_t storedSize, std::uint8_t* output,
            std::uint32_t unpackedSize);

// The most bytes a method-2 stream of `storedSize` bytes can expand to.
std::uint64_t MaxUnpackedSize(std::uint32_t storedSize);
// The most bytes a method-2 stream that expands to unpackedSize bytes can
// hold: a larger stored size is damage, refused before it is read.
std::uint64_t MaxStoredSize(std::uint32_t unpackedSize);
