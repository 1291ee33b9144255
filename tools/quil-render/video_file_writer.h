// Video files through FFmpeg's libraries: the lossless master (FFV1 in RGB
// in Matroska), H.264 in MP4 and VP9 in WebM (4:2:0, studio range, their
// colour conversion and pixel shape stated in the file).
#pragma once

#include <memory>
#include <string>

#include "tools/quil-render/frame_writers.h"
#include "tools/quil-render/render_options.h"

// The writers of the options' .mkv, .mp4 and .webm files, or null with the
// reason; nothing is left on disk when the file cannot be opened.
std::unique_ptr<FrameWriter> OpenMatroskaWriter(const RenderOptions& options, std::string* error);
std::unique_ptr<FrameWriter> OpenMp4Writer(const RenderOptions& options, std::string* error);
std::unique_ptr<FrameWriter> OpenWebmWriter(const RenderOptions& options, std::string* error);
