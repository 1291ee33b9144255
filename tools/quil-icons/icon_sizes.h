// The program's icon design, and the icon theme the build installs from it
// (the sizes and the drawing are the window's own).
#pragma once

#include <QImage>
#include <QString>

#include "platform/qt/icon_sizes.h"

// The program's icon design.
QImage IconDesign();
// Writes <folder>/<N>x<N>/apps/<name>.png for every size; false when one
// cannot be written.
bool WriteIconTheme(const QString& folder, const QString& name);
