// How a page of a display mode is shown on a screen: the picture is the
// page at the 4:3 shape a monitor gave every mode, centred, with black bars
// around it, enlarged with one of three filters.
#pragma once

enum class ScaleFilter {
    // An integer nearest-neighbour enlargement of the page, then bilinear to
    // the exact size of the 4:3 picture: sharp pixels with even edges.
    Sharp,
    // The largest whole number of screen rows per page row that fits; the
    // picture keeps 4:3, so columns get the same row height times the page's
    // pixel shape (5/6 for 320 x 200), smoothed like Sharp where that is no
    // whole number.
    Integer,
    // Each screen pixel shows the page pixel under its centre.
    Nearest,
};

// The filter of a QUIL_SCALE value: "sharp", "integer" or "nearest", in any
// case. No value, an empty one or an unknown one gives Sharp, the default.
ScaleFilter ScaleFilterNamed(const char* name);
// The filter that the environment variable QUIL_SCALE names.
ScaleFilter ScaleFilterFromEnvironment();

struct PageScale {
    // The picture on the screen, in screen pixels; the rest is black.
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    // The whole-number nearest-neighbour enlargement of the page along each
    // axis before the bilinear step to the picture size; 0 for Nearest,
    // which has no bilinear step.
    int prescaleX = 0;
    int prescaleY = 0;

    bool operator==(const PageScale&) const = default;
};

// Where and how a page of `pageWidth` x `pageHeight` pixels is shown on a screen
// of `screenWidth` x `screenHeight` pixels. An empty screen or page gives an
// empty picture.
PageScale ScalePage(int screenWidth, int screenHeight, int pageWidth, int pageHeight,
                    ScaleFilter filter);
