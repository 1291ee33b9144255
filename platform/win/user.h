// USER: the cursor and mouse capture.
#pragma once

#include "platform/win/native_window.h"
#include "platform/win/win_types.h"

struct CursorShape;  // a cursor the desktop can show
using HCURSOR = const CursorShape*;

// Captures the mouse for window; returns the previous capture window.
HWND SetCapture(HWND window);
BOOL ReleaseCapture();
HWND GetCapture();
// Makes cursor (null: none) the cursor over the capturing or active window;
// returns the previous one. The desktop starts with the arrow.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
