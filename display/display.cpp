/*
 * Copies the surface description through `m_frameBufferRef`, which must be set;
 * `m_sourceRect.right` becomes the pitch.
 */
#include "display/display.h"

void Display::AttachFrameBuffer() {
    FrameBuffer& frame = *m_frameBufferRef;
    frame.height = m_sourceRect.bottom;
    frame.pitch = m_sourceRect.right;
    frame.pixels = m_pixels;
    frame.rowOrder = m_rowOrder;
    frame.orientation = m_orientation;
}
