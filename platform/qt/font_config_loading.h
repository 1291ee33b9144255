// Fontconfig reads its configuration files and the font caches the first
// time a font is asked for, and the program's title needs fonts before its
// first frame. Started before Qt, this reading runs on a thread of its own
// while Qt opens the display, so that the first font Qt asks for finds the
// configuration read; the configuration and every font matched are the same.
#pragma once

#include <thread>

class FontConfigLoading {
public:
    // Starts the reading; where no thread can be made, Qt reads the
    // configuration itself when it first needs a font, as it would anyway.
    FontConfigLoading();
    ~FontConfigLoading();
    FontConfigLoading(const FontConfigLoading&) = delete;
    FontConfigLoading& operator=(const FontConfigLoading&) = delete;

    // Returns once the configuration is read; before Qt asks for a font.
    void Wait();

private:
    std::thread m_thread;
};
