/*
 * Finds GetVersionExA at run time and turns the platform it reports into 2 or 0; a failed load,
 * lookup or call also gives 0.
 */
#include "app/version_metric.h"

#include "platform/win/kernel.h"

namespace {

using GetVersionExFunction = BOOL (*)(OSVERSIONINFO*);

int AskVersionMetric() {
    const UINT oldMode = SetErrorMode(SEM_NOOPENFILEERRORBOX);
    HMODULE kernel = LoadLibraryA("KERNEL32.DLL");
    SetErrorMode(oldMode);
    if (!IsLoadedModule(kernel)) return 0;
    int metric = 0;
    if (auto getVersion =
            reinterpret_cast<GetVersionExFunction>(GetProcAddress(kernel, "GetVersionExA"))) {
        OSVERSIONINFO info = {};
        // GetVersionExA checks this size and fails without it, so it is set before the call.
        info.dwOSVersionInfoSize = sizeof(OSVERSIONINFO);
        if (getVersion(&info) && info.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS) metric = 2;
    }
    FreeLibrary(kernel);
    return metric;
}

}  // namespace

int GetVersionMetric() {
    static const int metric = AskVersionMetric();
    return metric;
}
