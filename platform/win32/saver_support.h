// What the host does for a screen saver (win32_access.h): the end on the
// viewer's input, and windows inside another program's window.
#pragma once

#include "platform/win32/windows_api.h"

// Whether the message of a host window ends the screen saver; it has then
// been told and the message goes no further.
bool EndsScreenSaver(UINT message, LPARAM lParam);

// The window that new windows are made inside; null: none.
HWND WindowPlace();
// Tells the saver that the place went.
void PlaceGone();
