// The screen saver's command line: where it draws, its options in both the
// GNU and XScreenSaver's one-dash spelling, and what it refuses.
#include <gtest/gtest.h>

#include "tools/quil-saver/saver_command.h"

namespace {

// An id comes back only when the whole text is one number from 1 to 4294967295; anything else
// gives an empty optional, not a partial or wrapped value.
TEST(SaverCommand, WindowIdsInDecimalAndHex) {
    struct Case {
        const char* text;
        std::optional<std::uint32_t> id;
    };
    // 4294967295 fills all 32 bits and passes, while 4294967296 must be refused and not wrap to 0.
    // The rows with a space or a minus sign matter because strtoul and its kin would accept such
    // text.
    const Case cases[] = {
        {"12345", 12345u},           {"0x1e00003", 0x1e00003u}, {"0X1E00003", 0x1e00003u},
        {"4294967295", 0xFFFFFFFFu}, {"0", std::nullopt},       {"0x0", std::nullopt},
        {"", std::nullopt},          {"0x", std::nullopt},      {"4294967296", std::nullopt},
        {"12a", std::nullopt},       {"-5", std::nullopt},      {" 5", std::nullopt},
        {"0x-5", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseWindowId(c.text), c.id) << c.text;
}

TEST(SaverCommand, WhereItDrawsAndItsOptions) {
    struct Case {
        std::vector<std::string> args;
        // Handed to the parser as the value of XSCREENSAVER_WINDOW; null and an empty text both
        // count as no window named.
        const char* screensaverWindow;
        // 0 where no window was named, which cannot clash with a real id since ParseWindowId
        // refuses 0.
        std::uint32_t window;
        bool noTitle, waitVSync, brightUp;
        // Rows that leave this out expect 0, a value --fps itself refuses, so 0 can only mean that
        // no rate was given.
        int fps = 0;
    };
    // 4194311 is 0x400007 in decimal, so both spellings must give one window. The row with "none"
    // passes because --window-id settles the place; with --root alone the same text is an error.
    const Case cases[] = {
        {{"--root"}, nullptr, 0, false, false, false},
        {{"--root"}, "", 0, false, false, false},
        {{"-root"}, "0x400007", 0x400007, false, false, false},
        {{"--root"}, "4194311", 0x400007, false, false, false},
        {{"--window-id", "0x600001"}, "0x400007", 0x600001, false, false, false},
        {{"-window-id", "77"}, nullptr, 77, false, false, false},
        {{"--window-id=0x600001", "--no-title", "--wait-vsync", "--bright-up"},
         nullptr,
         0x600001,
         true,
         true,
         true},
        {{"-bright-up", "-root", "-no-title"}, nullptr, 0, true, false, true},
        // A preview adds --window-id to the usual command line: it wins.
        {{"-root", "-window-id", "0x600001"}, "0x400007", 0x600001, false, false, false},
        {{"--window-id", "5", "--root"}, "none", 5, false, false, false},
        {{"-root", "-fps", "30"}, nullptr, 0, false, false, false, 30},
        {{"--root", "--fps=62"}, nullptr, 0, false, false, false, 62},
    };
    for (const Case& c : cases) {
        std::string error;
        const std::optional<SaverCommand> command =
            ParseSaverCommand(c.args, c.screensaverWindow, error);
        // An assertion, not an expectation, since the lines below dereference the result; it ends
        // the test at the first refused row.
        ASSERT_TRUE(command) << c.args.front() << ": " << error;
        EXPECT_EQ(command->request, SaverRequest::Run);
        EXPECT_EQ(command->options.window, c.window) << c.args.front();
        EXPECT_EQ(command->options.noTitle, c.noTitle) << c.args.front();
        EXPECT_EQ(command->options.waitVSync, c.waitVSync) << c.args.front();
        EXPECT_EQ(command->options.brightUp, c.brightUp) << c.args.front();
        EXPECT_EQ(command->options.fps, c.fps) << c.args.front();
    }
}

TEST(SaverCommand, HelpAndVersionNeedNoWindow) {
    std::string error;
    EXPECT_EQ(ParseSaverCommand({"--help"}, nullptr, error)->request, SaverRequest::Help);
    EXPECT_EQ(ParseSaverCommand({"-version"}, nullptr, error)->request, SaverRequest::Version);
}

TEST(SaverCommand, RefusesWhatSaysNoOnePlace) {
    struct Case {
        std::vector<std::string> args;
        const char* screensaverWindow;
        const char* error;
    };
    // A missing value, a bad value and a value given to a flag have different messages. 62 passes
    // in the table above and 63 fails here, which fixes the upper end of the --fps range.
    const Case cases[] = {
        {{}, nullptr, "--root or --window-id must say where to draw"},
        {{"--no-title"}, nullptr, "--root or --window-id must say where to draw"},
        {{"--window-id"}, nullptr, "--window-id needs a window id"},
        {{"--window-id", "window"}, nullptr, "no window id: window"},
        {{"--root"}, "none", "XSCREENSAVER_WINDOW is no window id: none"},
        {{"--root=1"}, nullptr, "--root takes no value"},
        {{"--root", "--fps"}, nullptr, "--fps needs a number of frames a second"},
        {{"--root", "--fps", "0"}, nullptr, "--fps takes 1 to 62 frames a second: 0"},
        {{"--root", "--fps=63"}, nullptr, "--fps takes 1 to 62 frames a second: 63"},
        {{"--root", "--fps", "30fps"}, nullptr, "--fps takes 1 to 62 frames a second: 30fps"},
        {{"--root", "--show"}, nullptr, "unknown option --show"},
        {{"--root", "picture.png"}, nullptr, "unknown option picture.png"},
    };
    for (const Case& c : cases) {
        // Made anew for each row, so a message left by an earlier row cannot satisfy the
        // comparison.
        std::string error;
        EXPECT_FALSE(ParseSaverCommand(c.args, c.screensaverWindow, error));
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
