// The icons the system itself provides (LoadIcon with a null instance), for
// message boxes.
#pragma once

#include "platform/host/resource_records.h"
#include "platform/win/win_types.h"

constexpr UINT IDI_EXCLAMATION = 32515;

// The system icon of that id, or null.
const IconResource* FindSystemIcon(UINT id);
