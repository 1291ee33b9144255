// KERNEL: libraries and entry points loaded by name, the error mode and the
// version query, answered by the emulated system (see emulated_system.h).
#pragma once

#include <cstdint>

#include "platform/win/win_types.h"

struct Module;  // a loaded library of the emulated system
using HMODULE = Module*;
using FARPROC = void (*)();

// A handle whose value is below 32 means failure, as on Windows; this layer
// gives null for a failed load, so both tests agree.
HMODULE LoadLibraryA(const char* name);
FARPROC GetProcAddress(HMODULE module, const char* name);
BOOL FreeLibrary(HMODULE module);
UINT SetErrorMode(UINT mode);
BOOL GetVersionExA(OSVERSIONINFO* info);

// Whether a handle from `LoadLibraryA` stands for a loaded library.
inline bool IsLoadedModule(HMODULE module) { return reinterpret_cast<std::uintptr_t>(module) > 31; }
