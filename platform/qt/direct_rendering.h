// Whether the window system can give OpenGL a graphics processor, read from
// the window system itself, without loading an OpenGL driver: an X server
// that offers direct rendering (DRI3, DRI2, or NVIDIA's GLX), or a Wayland
// desktop on a machine with a render node. Without it, OpenGL could only run
// on a software rasteriser, and a probe context would load the driver (tens
// of megabytes and of milliseconds) only to be refused.
#pragma once

// True where a graphics processor may be behind OpenGL (and on platforms
// this cannot tell); false where it certainly is not.
bool DirectRenderingPossible();
