/*
 * Holds the constant table of output formats and looks rows up by enum value. The value itself is
 * the index, so the rows must stand in the enum's order, which is checked while compiling.
 */
#include "tools/quil-render/frame_format.h"

#include <iterator>

#include "tools/quil-render/frame_writers.h"
#include "tools/quil-render/video_file_writer.h"
#include "tools/quil-render/video_quality.h"

namespace {

// The resident bytes per output pixel are measured for each encoder (FFV1's
// slices, H.264's and VP9's look-ahead).
constexpr FormatDescription kFormats[] = {
    {FrameFormat::Mkv, ".mkv", ".mkv", "FILE.mkv", "lossless FFV1", 0, nullptr, false, true, false,
     160, OpenMatroskaWriter},
    {FrameFormat::Mp4, ".mp4", ".mp4", "FILE.mp4", "H.264", kH264Crf, nullptr, false, true, true,
     190, OpenMp4Writer},
    {FrameFormat::Webm, ".webm", ".webm", "FILE.webm", "VP9", kVp9Crf, nullptr, false, true, true,
     120, OpenWebmWriter},
    {FrameFormat::Y4m, "Y4M", ".y4m", "FILE.y4m", nullptr, 0, "y4m", false, true, false, 0,
     OpenY4mWriter},
    {FrameFormat::Raw, "raw", ".raw", "FILE.raw", nullptr, 0, "raw", false, false, false, 0,
     OpenRawWriter},
    {FrameFormat::Png, "PNG", ".png", "NAME%05d.png", "one PNG a frame", 0, nullptr, true, true,
     false, 0, OpenPngWriter},
};

// Compares each row's format with its own index: `Webm` is value 2 and must be in row 2. Two
// swapped rows stop the build instead of giving a format another's writer.
constexpr bool InEnumOrder() {
    for (std::size_t i = 0; i < std::size(kFormats); ++i)
        if (kFormats[i].format != FrameFormat(i)) return false;
    return true;
}
static_assert(InEnumOrder(), "one row for each FrameFormat, in its order");

}  // namespace

std::span<const FormatDescription> FrameFormats() { return kFormats; }

// Indexes without a range check, so the format must be one of the enum's named values.
const FormatDescription& DescriptionOf(FrameFormat format) { return kFormats[std::size_t(format)]; }
