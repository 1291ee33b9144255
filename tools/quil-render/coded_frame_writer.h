// A writer whose frames are coded each on its own (a PNG file a frame): the
// coding needs no other frame and may run for several frames at once, on
// any threads; the coded frames are then put into their files in order.
#pragma once

#include <QByteArray>

#include "tools/quil-render/frame_writers.h"

class CodedFrameWriter : public FrameWriter {
public:
    // The frame's file contents, or empty when it could not be coded. Safe to
    // call on several threads at once.
    virtual QByteArray Code(const CapturedFrame& frame) const = 0;
    // Puts the next frame's coded contents (from Code) into its file; false
    // when that failed.
    virtual bool Put(const QByteArray& coded) = 0;

    bool Write(const CapturedFrame& frame) final { return Put(Code(frame)); }
};
