// The window's icon from the ready pictures the build puts into the desktop
// program's resources (:/icons/), so that nothing is drawn at start-up.
#pragma once

#include <QIcon>

// The icon for a window whose pixels are pixelSize device pixels each: Qt
// hands the window manager each size once, at its own size. Empty where the
// program carries no pictures (the tools).
QIcon WindowIcon(qreal pixelSize);
