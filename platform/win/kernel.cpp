/*
 * Answers library loading, lookups by name and version queries from tables built into the program.
 * LoadLibraryA has FindModule fill a new Module according to the current emulated system,
 * GetProcAddress searches that list, and FreeLibrary deletes it. The version query consults the
 * same emulated system, so the version reported and the libraries offered come from one
 * configuration.
 */
#include "platform/win/kernel.h"

#include <strings.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/win/ddraw.h"
#include "platform/win/emulated_system.h"
#include "platform/win/gdi.h"
#include "platform/win/wing.h"

// Each successful load creates its own Module, owned by whoever holds the handle. Its list is
// fixed at loading, so a later change of the emulated system shows only in later loads.
struct Module {
    std::vector<std::pair<std::string, FARPROC>> exports;
};

namespace {

// The function's signature is lost in the cast, so the caller must convert the pointer back to the
// exact type before calling it.
template <typename Function>
FARPROC Export(Function* function) {
    return reinterpret_cast<FARPROC>(function);
}

// The exports of the built-in module called name, or false when the emulated
// system has no such module.
bool FindModule(const char* name, Module& module) {
    const EmulatedSystem& system = CurrentEmulatedSystem();
    auto& exports = module.exports;
    // Case is ignored but the extension is required: "kernel32.dll" matches, "KERNEL32" does not.
    if (strcasecmp(name, "KERNEL32.DLL") == 0) {
        exports.emplace_back("GetVersionExA", Export(&GetVersionExA));
        exports.emplace_back("LoadLibraryA", Export(&LoadLibraryA));
        exports.emplace_back("GetProcAddress", Export(&GetProcAddress));
        exports.emplace_back("FreeLibrary", Export(&FreeLibrary));
        exports.emplace_back("SetErrorMode", Export(&SetErrorMode));
        return true;
    }
    if (strcasecmp(name, "GDI32.DLL") == 0) {
        // Without this entry the library still loads, and a program learns of the missing function
        // from a null GetProcAddress result.
        if (system.hasCreateDIBSection)
            exports.emplace_back("CreateDIBSection", Export(&CreateDIBSection));
        exports.emplace_back("SetDIBitsToDevice", Export(&SetDIBitsToDevice));
        exports.emplace_back("StretchDIBits", Export(&StretchDIBits));
        return true;
    }
    // When the system lacks the library, the name falls through to the final false and the load
    // fails as for an unknown name.
    if (strcasecmp(name, "WING32.DLL") == 0 && system.hasWinG) {
        exports.emplace_back("WinGCreateDC", Export(&WinGCreateDC));
        exports.emplace_back("WinGRecommendDIBFormat", Export(&WinGRecommendDIBFormat));
        exports.emplace_back("WinGCreateBitmap", Export(&WinGCreateBitmap));
        exports.emplace_back("WinGGetDIBPointer", Export(&WinGGetDIBPointer));
        exports.emplace_back("WinGGetDIBColorTable", Export(&WinGGetDIBColorTable));
        exports.emplace_back("WinGSetDIBColorTable", Export(&WinGSetDIBColorTable));
        exports.emplace_back("WinGBitBlt", Export(&WinGBitBlt));
        exports.emplace_back("WinGStretchBlt", Export(&WinGStretchBlt));
        return true;
    }
    if (strcasecmp(name, "DDRAW.DLL") == 0 && system.hasDirectDraw) {
        exports.emplace_back("DirectDrawCreate", Export(&DirectDrawCreate));
        // A replacement library marks itself with this export.
        if (system.fakeDirectDraw)
            exports.emplace_back("FakeDirectDraw", Export(&DirectDrawCreate));
        return true;
    }
    return false;
}

UINT errorMode = 0;

}  // namespace

HMODULE LoadLibraryA(const char* name) {
    if (name == nullptr) return nullptr;
    auto module = new Module;
    if (!FindModule(name, *module)) {
        delete module;
        return nullptr;
    }
    return module;
}

FARPROC GetProcAddress(HMODULE module, const char* name) {
    // The handle is checked before it is dereferenced. Export names, unlike library names, must
    // match in case.
    if (!IsLoadedModule(module) || name == nullptr) return nullptr;
    for (const auto& [exportName, address] : module->exports)
        if (exportName == name) return address;
    return nullptr;
}

BOOL FreeLibrary(HMODULE module) {
    // There is no reference count: loading a library twice gives two handles, and each has to be
    // freed once. The check looks only at the handle's value, so a freed handle must not be passed
    // again.
    if (!IsLoadedModule(module)) return FALSE;
    delete module;
    return TRUE;
}

UINT SetErrorMode(UINT mode) { return std::exchange(errorMode, mode); }

BOOL GetVersionExA(OSVERSIONINFO* info) {
    // The caller must fill in the size field beforehand; on a mismatch the record is left
    // untouched.
    if (info == nullptr || info->dwOSVersionInfoSize != sizeof(OSVERSIONINFO)) return FALSE;
    const DWORD platform = CurrentEmulatedSystem().platformId;
    struct Version {
        DWORD major, minor, build;
    };
    // Any platform id other than the two named here is reported as 3.11.
    const Version version = platform == VER_PLATFORM_WIN32_NT        ? Version{4, 0, 1381}
                            : platform == VER_PLATFORM_WIN32_WINDOWS ? Version{4, 0, 950}
                                                                     : Version{3, 11, 0};
    info->dwMajorVersion = version.major;
    info->dwMinorVersion = version.minor;
    info->dwBuildNumber = version.build;
    info->dwPlatformId = platform;
    std::memset(info->szCSDVersion, 0, sizeof info->szCSDVersion);
    return TRUE;
}
