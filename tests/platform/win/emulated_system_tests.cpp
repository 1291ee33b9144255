/*
 * Drives the word parser of the emulated Windows system and the emulated system palette. Most
 * checks feed a comma-separated string to ParseEmulatedSystem and compare fields of the returned
 * EmulatedSystem. Words it does not accept go to the caller's vector, and the result keeps its
 * defaults for them. SystemPaletteEntry is asked for single indices and needs no parsed system.
 */
#include <gtest/gtest.h>

#include <array>

#include "platform/win/emulated_system.h"

TEST(EmulatedSystem, WordsChangeTheSystem) {
    struct Case {
        const char* text;
        DWORD platform;
        bool dibSection, wing, directDraw, fake;
    };
    // The empty text yields the defaults the other rows depart from: an NT platform with DIB
    // sections, WinG and DirectDraw present and the fake one off. The last row ends in a comma, so
    // an empty word must be skipped without being reported.
    const Case cases[] = {
        {"", VER_PLATFORM_WIN32_NT, true, true, true, false},
        {"win95", VER_PLATFORM_WIN32_WINDOWS, true, true, true, false},
        {"win32s", VER_PLATFORM_WIN32s, true, true, true, false},
        {"no-dibsection,no-wing", VER_PLATFORM_WIN32_NT, false, false, true, false},
        {"no-ddraw", VER_PLATFORM_WIN32_NT, true, true, false, false},
        {"win95,fake-ddraw,", VER_PLATFORM_WIN32_WINDOWS, true, true, true, true},
    };
    for (const Case& c : cases) {
        std::vector<std::string> unknown;
        const EmulatedSystem system = ParseEmulatedSystem(c.text, &unknown);
        EXPECT_TRUE(unknown.empty()) << c.text;
        EXPECT_EQ(system.platformId, c.platform) << c.text;
        EXPECT_EQ(system.hasCreateDIBSection, c.dibSection) << c.text;
        EXPECT_EQ(system.hasWinG, c.wing) << c.text;
        EXPECT_EQ(system.hasDirectDraw, c.directDraw) << c.text;
        EXPECT_EQ(system.fakeDirectDraw, c.fake) << c.text;
    }
}

TEST(EmulatedSystem, ModesReplaceTheAdaptersList) {
    // The list of unknown words is optional: a null pointer is accepted.
    const EmulatedSystem standard = ParseEmulatedSystem("", nullptr);
    EXPECT_EQ(standard.displayModes, (std::vector<EmulatedDisplayMode>{{320, 200, 8},
                                                                       {320, 240, 8},
                                                                       {640, 400, 8},
                                                                       {640, 480, 8},
                                                                       {800, 600, 8},
                                                                       {1024, 768, 8}}));
    // Modes are joined by plus signs inside one word, since the comma already separates words. The
    // two given modes replace the standard six and are not appended to them.
    const EmulatedSystem two = ParseEmulatedSystem("modes=320x240x8+640x480x16", nullptr);
    EXPECT_EQ(two.displayModes, (std::vector<EmulatedDisplayMode>{{320, 240, 8}, {640, 480, 16}}));
}

TEST(EmulatedSystem, UnknownWordsAndBadModesAreReportedAndIgnored) {
    std::vector<std::string> unknown;
    const EmulatedSystem system = ParseEmulatedSystem(
        "win95,win98,modes=320x200,modes=320x200x8+,modes=0x200x8,modes=320x200x8x1", &unknown);
    // A bad modes word is reported whole, even when part of it is valid: "modes=320x200x8+" has
    // one good mode before the empty one.
    EXPECT_EQ(unknown, (std::vector<std::string>{"win98", "modes=320x200", "modes=320x200x8+",
                                                 "modes=0x200x8", "modes=320x200x8x1"}));
    EXPECT_EQ(system.platformId, VER_PLATFORM_WIN32_WINDOWS);
    // Six is the length of the standard list, so no rejected word left a partial list behind.
    EXPECT_EQ(system.displayModes.size(), 6u);
}

TEST(EmulatedSystem, SystemPaletteHasTheTwentyStaticColoursAndBlackBetween) {
    // The static colours take indices 0 to 9 and 246 to 255. Rows 10 and 245 pin the first and
    // last black entries between them.
    const std::pair<int, std::array<int, 3>> cases[] = {
        {0, {0, 0, 0}},         {3, {128, 128, 0}},   {8, {192, 220, 192}},  {9, {166, 202, 240}},
        {10, {0, 0, 0}},        {128, {0, 0, 0}},     {245, {0, 0, 0}},      {246, {255, 251, 240}},
        {247, {160, 160, 164}}, {251, {255, 255, 0}}, {255, {255, 255, 255}}};
    for (const auto& [i, rgb] : cases) {
        const PALETTEENTRY e = SystemPaletteEntry(i);
        EXPECT_EQ((std::array<int, 3>{e.peRed, e.peGreen, e.peBlue}), rgb) << i;
        EXPECT_EQ(e.peFlags, 0) << i;
    }
}
