// A writer whose frames are coded each on its own (a PNG file a frame): the
// coding needs no other frame and may run for several frames at once, on
// any threads; the coded frames are then put in their places in order.
#pragma once

#include <memory>

#include "tools/quil-render/frame_writers.h"

// A frame as its writer's `Code` left it, waiting to be put in its place.
class CodedFrame {
public:
    virtual ~CodedFrame() = default;
};

class CodedFrameWriter : public FrameWriter {
public:
    // Frame `number` (from 0) coded as far as it can be before the frames
    // ahead of it are in their places. Safe to call on several threads at
    // once.
    virtual std::unique_ptr<CodedFrame> Code(const CapturedFrame& frame, int number) const = 0;
    // Puts the next frame's coding (from `Code`) in its place; false when
    // that or the coding failed.
    virtual bool Put(std::unique_ptr<CodedFrame> coded) = 0;

    bool Write(const CapturedFrame& frame) final { return Put(Code(frame, m_written++)); }

private:
    int m_written = 0;  // the frames given to `Write`
};
