// Draws an RGB picture enlarged onto a device context with GDI: the
// display mode's page at the shared 4:3 rule and QUIL_SCALE filter, and the
// client picture at the window scale.
#pragma once

#include "platform/host/host_image.h"
#include "platform/host/present_scale.h"
#include "platform/win32/windows_api.h"

class PagePainter {
public:
    PagePainter();
    ~PagePainter();
    PagePainter(const PagePainter&) = delete;
    PagePainter& operator=(const PagePainter&) = delete;

    // Where page goes on a screen of that size, as the filter says.
    PageScale Place(int screenWidth, int screenHeight, const HostImage& page) const;
    // The page where scale puts it (the borders are the caller's).
    void Paint(HDC dc, const HostImage& page, const PageScale& scale);

private:
    ScaleFilter m_filter;
    // The page enlarged by whole numbers before the smoothing step.
    HDC m_memory = nullptr;
    HBITMAP m_prescaled = nullptr;
    SIZE m_prescaledSize{};
};

// The picture's area in it, drawn onto dc at scale screen pixels a pixel
// (at the same place, multiplied).
void DrawPicture(HDC dc, const HostImage& picture, const HostRect& area, int scale);
