// A test frame buffer in the screen manager, and ways to paint and read it.
#pragma once

#include <cstdint>
#include <vector>

#include "core/frame_buffer.h"
#include "display/screen_manager.h"

// A frame buffer of its own, installed in the screen manager while it lives.
class TestFrame {
public:
    TestFrame(int pitch, int height, int rowOrder) : m_saved(theScreenManager.m_frameBuffer) {
        Reshape(pitch, height, rowOrder);
    }
    ~TestFrame() { theScreenManager.m_frameBuffer = m_saved; }

    void Reshape(int pitch, int height, int rowOrder) {
        m_pixels.assign(std::size_t(pitch) * height, 0);
        FrameBuffer& frame = theScreenManager.m_frameBuffer;
        frame.pitch = pitch;
        frame.height = height;
        frame.pixels = m_pixels.data();
        frame.rowOrder = rowOrder;
        frame.orientation = rowOrder;
    }
    // Every picture pixel gets a value from its position.
    void Paint() {
        const FrameBuffer& frame = theScreenManager.m_frameBuffer;
        for (int y = 0; y < frame.height; ++y)
            for (int x = 0; x < frame.pitch; ++x) *PixelAddress(frame, x, y) = Pattern(x, y);
    }
    static std::uint8_t Pattern(int x, int y) { return std::uint8_t(x * 7 + y * 13 + 1); }
    std::uint8_t At(int x, int y) const {
        return *PixelAddress(theScreenManager.m_frameBuffer, x, y);
    }
    std::vector<std::uint8_t>& Bytes() { return m_pixels; }

private:
    FrameBuffer m_saved;
    std::vector<std::uint8_t> m_pixels;
};
