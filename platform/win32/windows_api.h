// The Windows API, without the macros that would rename the host
// interface's own functions (CreateWindow, CreateDialog, CreateFont,
// IsMinimized) wherever both are seen, with the message crackers.
#pragma once

#include <windows.h>
#include <windowsx.h>

#undef CreateWindow
#undef CreateDialog
#undef CreateFont
#undef IsMinimized
