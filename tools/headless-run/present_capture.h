// Reads back what a display has just presented: the page the screen shows in
// full screen, the frame buffer in a window, with the display's own colours.
#pragma once

#include "core/frame_buffer.h"
#include "display/display.h"
#include "tools/headless-run/captured_frame.h"

// False when the display shows no picture of at least 320 x 200.
bool CapturePresent(Display& display, const FrameBuffer& frame, CapturedFrame& captured);
