// DirectDraw: DirectDrawCreate and the first IDirectDraw, IDirectDrawSurface
// and IDirectDrawPalette interfaces, over the virtual video adapter.
#pragma once

#include "platform/gdi.h"

using HRESULT = LONG;

constexpr HRESULT DD_OK = 0;
constexpr HRESULT DDERR_GENERIC = static_cast<HRESULT>(0x80004005u);

class IDirectDraw;

HRESULT DirectDrawCreate(void* guid, IDirectDraw** object, void* outer);
