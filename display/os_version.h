// The operating-system version test that decides which back-ends may work.
#pragma once

// Whether `GetVersionExA`, found at run time in KERNEL32.DLL, answers and
// reports a Win32 platform other than Win32s.
bool HasWin32Beyond32s();
