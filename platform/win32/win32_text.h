// The Windows API's UTF-16 strings and the program's 8-bit ones.
#pragma once

#include <string>

// UTF-8 text (titles, captions, dialog texts) as UTF-16.
std::wstring WideFromUtf8(const std::string& text);
// Latin-1 text (menus, status panes, font texts) as UTF-16.
std::wstring WideFromLatin1(const std::string& text);
// Text in the local 8-bit encoding (message boxes, file names) as UTF-16.
std::wstring WideFromLocal(const std::string& text);
