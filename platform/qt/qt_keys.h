// Qt keys in the host's key vocabulary (Windows virtual-key numbers).
#pragma once

#include <QKeyEvent>
#include <Qt>

#include "platform/host/host_window.h"

// The virtual-key code of a Qt key (Qt::Key); letters and digits are their
// upper-case ASCII codes. Keys Windows has no code for give 0.
unsigned VirtualKeyFromQtKey(int qtKey);

// The host key event of a Qt key with its modifiers; lockedKeys 0.
HostKeyEvent HostKeyFromQt(int qtKey, Qt::KeyboardModifiers qtModifiers);
// The same for a key event, with the lock keys the desktop reports.
HostKeyEvent HostKeyFromQt(const QKeyEvent& event);
