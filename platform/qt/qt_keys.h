// Qt keys in the host's key vocabulary (Windows virtual-key numbers).
#pragma once

#include <QKeyEvent>
#include <Qt>

#include "platform/host/host_window.h"

// The virtual-key code of a Qt key (`Qt::Key`); letters and digits are their
// upper-case ASCII codes. Keys Windows has no code for give 0.
unsigned VirtualKeyFromQtKey(int qtKey);

// The host key event of a Qt key with its modifiers.
HostKeyEvent HostKeyFromQt(int qtKey, Qt::KeyboardModifiers qtModifiers);
HostKeyEvent HostKeyFromQt(const QKeyEvent& event);
// The lock keys on now (`kLock*` bits): Caps Lock and Num Lock from the X
// server's keyboard state; 0 on other platforms, which do not tell.
unsigned QtLockedKeys();
