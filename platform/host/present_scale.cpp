#include "platform/host/present_scale.h"

#include <strings.h>

#include <algorithm>
#include <cstdlib>

namespace {

// The picture height for factor rows per page row, and its 4:3 width rounded
// to the nearest pixel.
int PictureHeight(int pageHeight, int factor) { return pageHeight * factor; }
int FourThirdsWidth(int height) { return (height * 8 + 3) / 6; }

}  // namespace

ScaleFilter ScaleFilterNamed(const char* name) {
    if (name == nullptr) return ScaleFilter::Sharp;
    if (strcasecmp(name, "integer") == 0) return ScaleFilter::Integer;
    if (strcasecmp(name, "nearest") == 0) return ScaleFilter::Nearest;
    return ScaleFilter::Sharp;
}

ScaleFilter ScaleFilterFromEnvironment() { return ScaleFilterNamed(std::getenv("QUIL_SCALE")); }

PageScale ScalePage(int screenWidth, int screenHeight, int pageWidth, int pageHeight,
                    ScaleFilter filter) {
    PageScale scale;
    if (screenWidth <= 0 || screenHeight <= 0 || pageWidth <= 0 || pageHeight <= 0) return scale;
    // The largest 4:3 rectangle of the screen.
    scale.width = screenWidth;
    scale.height = screenWidth * 3 / 4;
    if (scale.height > screenHeight) {
        scale.width = screenHeight * 4 / 3;
        scale.height = screenHeight;
    }
    if (filter == ScaleFilter::Integer) {
        // The largest factor whose 4:3 picture fits; with none (a screen
        // smaller than the page) the page is shown as Sharp shows it.
        int factor = screenHeight / pageHeight;
        while (factor > 0 && FourThirdsWidth(PictureHeight(pageHeight, factor)) > screenWidth)
            --factor;
        if (factor > 0) {
            scale.height = PictureHeight(pageHeight, factor);
            scale.width = FourThirdsWidth(scale.height);
        }
    }
    scale.x = (screenWidth - scale.width) / 2;
    scale.y = (screenHeight - scale.height) / 2;
    if (filter != ScaleFilter::Nearest) {
        scale.prescaleX = std::max(1, scale.width / pageWidth);
        scale.prescaleY = std::max(1, scale.height / pageHeight);
    }
    return scale;
}
