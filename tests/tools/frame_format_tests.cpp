// Each format's row is what the command line chooses it by: its suffix, or
// its --format name with --out -, and what it allows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/quil-render/frame_format.h"
#include "tools/quil-render/render_options.h"

namespace {

// A format with a file per frame gets a numbered pattern, "frame%05d" plus its suffix; others get
// "film" plus theirs.
std::string OutNameOf(const FormatDescription& format) {
    return std::string(format.filePerFrame ? "frame%05d" : "film") + format.suffix;
}

TEST(FrameFormat, EveryRowIsChosenByItsSuffixAndStreamsAsItSays) {
    for (const FormatDescription& format : FrameFormats()) {
        std::string error;
        const auto options = ParseRenderOptions({"--out", OutNameOf(format)}, &error);
        // Stops the whole test, later rows included, because the checks below dereference options.
        ASSERT_TRUE(options) << format.suffix << ": " << error;
        EXPECT_EQ(options->format, format.format) << format.suffix;
        EXPECT_EQ(options->scale, format.halvesColour ? 2 : 1) << format.suffix;
        // Asking for scale 2 must parse exactly when the row is scalable, so a refusal is the
        // expected result for the others.
        EXPECT_EQ(bool(ParseRenderOptions({"--out", OutNameOf(format), "--scale", "2"}, &error)),
                  format.scalable)
            << format.suffix;
        // A row with a null streamName is tried by its suffix instead, and passes if that is
        // refused or picks another format.
        const auto stream = ParseRenderOptions(
            {"--out", "-", "--format", format.streamName ? format.streamName : format.suffix},
            &error);
        EXPECT_EQ(stream && stream->format == format.format, format.streamName != nullptr)
            << format.suffix;
    }
}

}  // namespace
