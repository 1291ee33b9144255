// The Qt application's connection to the X server.
#pragma once

#include <xcb/xcb.h>

// The connection of the running Qt application, or null without one or on
// another platform than X11.
xcb_connection_t* XConnection();
