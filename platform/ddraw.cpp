/*
 * Creation fails on every call, after clearing object when given.
 */
#include "platform/ddraw.h"

HRESULT DirectDrawCreate(void*, IDirectDraw** object, void*) {
    if (object) *object = nullptr;
    return DDERR_GENERIC;
}
