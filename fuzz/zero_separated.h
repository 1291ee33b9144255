// Inputs made of several texts (arguments, environment values): the bytes
// split at zero bytes, and seeds joined the same way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

// The texts between zero bytes; at least one, empty for an empty input.
inline std::vector<std::string> SplitAtZeros(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> texts(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            texts.emplace_back();
        else
            texts.back() += char(data[i]);
    }
    return texts;
}

// The texts, each followed by a zero byte.
inline std::vector<std::uint8_t> JoinWithZeros(const std::vector<std::string>& texts) {
    std::vector<std::uint8_t> bytes;
    for (const std::string& text : texts) {
        bytes.insert(bytes.end(), text.begin(), text.end());
        bytes.push_back(0);
    }
    return bytes;
}

}  // namespace fuzz
