/*
 * Converts 8-bit strings to UTF-16, by code page or, for Latin-1, byte by byte.
 */
#include "platform/win32/win32_text.h"

#include "platform/win32/windows_api.h"

namespace {

std::wstring Widen(const std::string& text, UINT codePage) {
    // MultiByteToWideChar treats a length of 0 as an error.
    if (text.empty()) return {};
    const int length = MultiByteToWideChar(codePage, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring wide(std::size_t(length), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), int(text.size()), wide.data(), length);
    return wide;
}

}  // namespace

std::wstring WideFromUtf8(const std::string& text) { return Widen(text, CP_UTF8); }

std::wstring WideFromLatin1(const std::string& text) {
    std::wstring wide;
    wide.reserve(text.size());
    // Without the unsigned step a signed char 0xE9 would widen to 0xFFE9 instead of 0x00E9.
    for (const char c : text) wide.push_back(wchar_t(static_cast<unsigned char>(c)));
    return wide;
}

std::wstring WideFromLocal(const std::string& text) { return Widen(text, CP_ACP); }
