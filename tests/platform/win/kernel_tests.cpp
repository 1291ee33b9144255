/*
 * Checks module loading, export lookup, the version query and the error mode of the emulated
 * Windows calls. Tests that depend on a particular system install one parsed from a string of
 * words and reset it at the end of each case, because the calls that follow read it as shared
 * state. The last test swaps the error mode and puts it back.
 */
#include <gtest/gtest.h>

#include "platform/win/emulated_system.h"
#include "platform/win/kernel.h"

TEST(Kernel, ModulesAndExportsFollowTheSystem) {
    struct Case {
        const char* system;
        const char* module;
        const char* entry;
        bool loads, found;
    };
    // Module names match in either case, as gdi32.dll shows, while export names must match
    // exactly: createdibsection is not found although GDI32.DLL loads.
    const Case cases[] = {
        {"", "KERNEL32.DLL", "GetVersionExA", true, true},
        {"", "gdi32.dll", "CreateDIBSection", true, true},
        {"no-dibsection", "GDI32.DLL", "CreateDIBSection", true, false},
        {"", "WING32.DLL", "WinGStretchBlt", true, true},
        {"", "WING32.DLL", "WinGGetDIBPointer", true, true},
        {"no-wing", "WING32.DLL", "WinGCreateDC", false, false},
        {"", "DDRAW.DLL", "DirectDrawCreate", true, true},
        {"", "DDRAW.DLL", "FakeDirectDraw", true, false},
        {"fake-ddraw", "DDRAW.DLL", "FakeDirectDraw", true, true},
        {"no-ddraw", "DDRAW.DLL", "DirectDrawCreate", false, false},
        {"", "USER64.DLL", "MessageBoxA", false, false},
        {"", "GDI32.DLL", "createdibsection", true, false},
    };
    for (const Case& c : cases) {
        SetEmulatedSystem(ParseEmulatedSystem(c.system, nullptr));
        // A module that failed to load is still passed on, so GetProcAddress must then give null
        // and FreeLibrary FALSE.
        HMODULE module = LoadLibraryA(c.module);
        EXPECT_EQ(IsLoadedModule(module), c.loads) << c.system << " " << c.module;
        EXPECT_EQ(GetProcAddress(module, c.entry) != nullptr, c.found)
            << c.system << " " << c.module << " " << c.entry;
        EXPECT_EQ(FreeLibrary(module), c.loads ? TRUE : FALSE);
        ResetEmulatedSystem();
    }
}

TEST(Kernel, VersionQueryReportsThePlatformOfTheSystem) {
    const std::pair<const char*, DWORD> cases[] = {{"", VER_PLATFORM_WIN32_NT},
                                                   {"win95", VER_PLATFORM_WIN32_WINDOWS},
                                                   {"win32s", VER_PLATFORM_WIN32s}};
    for (const auto& [words, platform] : cases) {
        SetEmulatedSystem(ParseEmulatedSystem(words, nullptr));
        OSVERSIONINFO info = {};
        info.dwOSVersionInfoSize = 148;
        EXPECT_EQ(GetVersionExA(&info), TRUE) << words;
        EXPECT_EQ(info.dwPlatformId, platform) << words;
        ResetEmulatedSystem();
    }
    // A size of 140 is refused where 148 was accepted above, and so is a null pointer.
    OSVERSIONINFO wrongSize = {};
    wrongSize.dwOSVersionInfoSize = 140;
    EXPECT_EQ(GetVersionExA(&wrongSize), FALSE);
    EXPECT_EQ(GetVersionExA(nullptr), FALSE);
}

TEST(Kernel, SetErrorModeReturnsThePreviousMode) {
    const UINT original = SetErrorMode(SEM_NOOPENFILEERRORBOX);
    // This call restores the original mode and at the same time returns the one set just before.
    EXPECT_EQ(SetErrorMode(original), SEM_NOOPENFILEERRORBOX);
}
