/*
 * Looks GetVersionExA up at run time, so the program does not depend on the export being present;
 * no answer counts as false.
 */
#include "display/os_version.h"

#include "platform/win/kernel.h"

namespace {

// The size of OSVERSIONINFO as the version query expects it.
constexpr DWORD kVersionInfoSize = 148;

using GetVersionExProc = BOOL (*)(OSVERSIONINFO*);

}  // namespace

bool HasWin32Beyond32s() {
    HMODULE kernel = LoadLibraryA("KERNEL32.DLL");
    if (!IsLoadedModule(kernel)) return false;
    auto getVersion = reinterpret_cast<GetVersionExProc>(GetProcAddress(kernel, "GetVersionExA"));
    OSVERSIONINFO info = {};
    // The call fails unless the structure states its size beforehand.
    info.dwOSVersionInfoSize = kVersionInfoSize;
    const bool answered = getVersion != nullptr && getVersion(&info);
    // Freed only after the call, because getVersion points into the library.
    FreeLibrary(kernel);
    return answered && info.dwPlatformId != VER_PLATFORM_WIN32s;
}
