// DirectDraw: DirectDrawCreate and the first IDirectDraw, IDirectDrawSurface
// and IDirectDrawPalette interfaces, over the virtual video adapter.
// (Declared in full by the implementation of the presentation layer.)
#pragma once

#include "platform/gdi.h"
