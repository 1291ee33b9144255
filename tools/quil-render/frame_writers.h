// Where the recorded frames go: one PNG file a frame, one Y4M video stream,
// raw frames (the 64000 palette indices, then 256 RGB triples), or a video
// file encoded through FFmpeg's libraries.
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
    // Flushes what is buffered and completes the file; false when anything failed.
    virtual bool Finish() = 0;
    // After a failed Write or Finish: removes the incomplete output file.
    virtual void Abandon() {}
    // What was written, for the closing report: the file, or the names of the frames.
    virtual std::string Written() const = 0;
    // After a failure: the file that failed and why, "NAME: reason".
    virtual std::string Error() const = 0;
};

// The writer for the options' output, or null with the reason: the writer
// of the format's row. A stream for --out - goes to standard output.
std::unique_ptr<FrameWriter> OpenFrameWriter(const RenderOptions& options, std::string* error);

// The writers of the formats written without FFmpeg; each gives null with
// the reason when its output cannot be opened.
std::unique_ptr<FrameWriter> OpenPngWriter(const RenderOptions& options, std::string* error);
std::unique_ptr<FrameWriter> OpenY4mWriter(const RenderOptions& options, std::string* error);
std::unique_ptr<FrameWriter> OpenRawWriter(const RenderOptions& options, std::string* error);
