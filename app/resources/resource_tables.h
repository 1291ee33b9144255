// The program's resource tables, defined one family per file, and the one
// record that hands them all to the framework.
#pragma once

#include <cstddef>

#include "platform/win/afx_resources.h"

extern const StringResource kStringTable[];
extern const std::size_t kStringTableSize;
extern const MenuResource kMenus[];
extern const std::size_t kMenuCount;
extern const AcceleratorResource kAccelerators[];
extern const std::size_t kAcceleratorCount;
extern const IconResource kIcons[];
extern const std::size_t kIconCount;
extern const ToolBarResource kToolBars[];
extern const std::size_t kToolBarCount;
extern const DialogResource kDialogs[];
extern const std::size_t kDialogCount;

// Every table above; the program registers it (`RegisterResources`) before it
// makes its first window, and so do the tests and tools that make windows.
const ResourceTables& QuilResources();
