// Where the recorded frames go: one PNG file a frame, one Y4M video stream,
// or raw frames (the 64000 palette indices, then 256 RGB triples).
#pragma once

#include <memory>
#include <string>

#include "tools/quil-render/captured_frame.h"
#include "tools/quil-render/render_options.h"

class FrameWriter {
public:
    virtual ~FrameWriter() = default;
    // False when the frame could not be written.
    virtual bool Write(const CapturedFrame& frame) = 0;
    // Flushes what is buffered; false when anything failed.
    virtual bool Finish() = 0;
};

// The writer for the options' output, or null with the reason.
std::unique_ptr<FrameWriter> OpenFrameWriter(const RenderOptions& options, std::string* error);

// The stream header of a Y4M video of the frames enlarged by scale at the
// given rate: progressive, square pixels, full-resolution colour.
std::string Y4mHeader(int scale, const FrameRate& fps);
