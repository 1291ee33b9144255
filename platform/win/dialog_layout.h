// A dialog template turned into pixels, once, for every host: the template's
// font is asked of the host's font engine at its pixel size, and each
// dialog unit is a quarter of that font's average character width across
// and an eighth of its height down, as the Windows dialog manager measures
// them (MapDialogRect). Hosts place the controls where the layout says.
#pragma once

#include <functional>
#include <string>

#include "platform/host/host_dialog.h"
#include "platform/host/host_font.h"
#include "platform/host/resource_records.h"

// Pixels per four dialog units across and per eight down.
struct DialogBaseUnits {
    int x = 0;
    int y = 0;
    bool operator==(const DialogBaseUnits&) const = default;
};

// The base units of font: the average width of the 52 Latin letters, rounded
// to whole pixels, and the font's height.
DialogBaseUnits BaseUnitsOf(const HostFont& font);

// The face the emulated desktop draws a template's font in. It has none of
// the Windows faces the templates name, and puts its own sans-serif face in
// their place, as Windows puts a face it has for one it lacks
// (FontSubstitutes): both hosts then measure and draw the same face.
std::string DesktopFace(const std::string& face);

// The pixel height of a template font of pointSize points, at the 96 dots
// an inch of the emulated desktop.
int FontPixelSize(int pointSize);

// resource in pixels for the font at base units; an Icon item's image is
// looked up with findIcon (null: none).
HostDialogLayout LayOutDialog(const DialogResource& resource, const DialogBaseUnits& units,
                              const std::function<const IconResource*(unsigned)>& findIcon);
