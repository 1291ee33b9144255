// The toolbar and the status line: child windows of the client area drawn
// by the host. Their geometry is in desktop pixels of the client area.
#pragma once

#include <memory>

#include "platform/host/host_window.h"
#include "platform/host/window_scale.h"
#include "platform/win32/windows_api.h"

class Win32Window;

std::unique_ptr<HostToolBar> MakeToolBar(Win32Window& window);
std::unique_ptr<HostStatusBar> MakeStatusBar(Win32Window& window);

// The main window's rows before it is made: the system's caption and fixed
// frame, the drawn menu bar, the toolbar with 15-row button images (the
// size of the program's toolbar) and the status line in the system font.
MainWindowRows SystemWindowRows();
