// The formats the renderer writes, one row each: what the command line
// accepts, what the help and the errors say of it, how far it scales and
// which writer writes it. Adding a format is a value here, its row in
// frame_format.cpp and its writer.
#pragma once

#include <memory>
#include <span>
#include <string>

class FrameWriter;
struct RenderOptions;

// In the order of the rows, which is the order the help and the errors
// name them in.
enum class FrameFormat { Mkv, Mp4, Webm, Y4m, Raw, Png };

// The writer of the options' output, or null with the reason.
using FrameWriterFactory = std::unique_ptr<FrameWriter> (*)(const RenderOptions& options,
                                                            std::string* error);

struct FormatDescription {
    FrameFormat format;
    const char* name;        // in messages: "PNG", ".mkv"
    const char* suffix;      // what --out ends in to choose the format
    const char* outName;     // in the help: "FILE.mkv", "NAME%05d.png"
    const char* note;        // in the help after the name, or null: "lossless FFV1"
    int crf;                 // the constant rate factor the help states, or 0
    const char* streamName;  // the --format value with --out -, or null: not streamable
    bool filePerFrame;       // one file a frame, numbered by the name's %d
    bool scalable;           // false: the index plane as it is, always 320 x 200
    bool halvesColour;       // 4:2:0: colour at half the resolution across and down
    // What the encoder holds per output pixel, which limits --scale; 0: a
    // frame's own buffers only.
    double residentBytesPerPixel;
    FrameWriterFactory open;
};

// Every format, in the order of `FrameFormat`.
std::span<const FormatDescription> FrameFormats();

const FormatDescription& DescriptionOf(FrameFormat format);
