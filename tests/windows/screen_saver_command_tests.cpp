/*
 * Checks how the Windows screen saver's arguments become a mode and a window number, through two
 * tables: one of command lines that must parse, one of those that must be refused with some
 * message.
 */
#include <gtest/gtest.h>

#include "tools/quil-screen-saver/screen_saver_command.h"

namespace {

struct Case {
    std::vector<std::string> args;
    ScreenSaverMode mode;
    std::uintptr_t window;
};

TEST(ScreenSaverCommand, TakesWhatWindowsGives) {
    // No argument at all means Configure. A number after /c is accepted but dropped, so the window
    // stays 0, while /p keeps it, given apart or after a colon.
    const Case cases[] = {
        {{}, ScreenSaverMode::Configure, 0},
        {{"/s"}, ScreenSaverMode::Run, 0},
        {{"/S"}, ScreenSaverMode::Run, 0},
        {{"-s"}, ScreenSaverMode::Run, 0},
        {{"/c"}, ScreenSaverMode::Configure, 0},
        {{"/c:1234"}, ScreenSaverMode::Configure, 0},
        {{"/p", "1234"}, ScreenSaverMode::Preview, 1234},
        {{"/P:655370"}, ScreenSaverMode::Preview, 655370},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto command = ParseScreenSaverCommand(c.args, error);
        ASSERT_TRUE(command) << (c.args.empty() ? "" : c.args[0]) << ": " << error;
        EXPECT_EQ(command->mode, c.mode) << c.args[0];
        EXPECT_EQ(command->window, c.window) << c.args[0];
    }
}

TEST(ScreenSaverCommand, RefusesWhatItCannotTake) {
    // Preview needs a nonzero number, and /s takes neither a value nor a second argument.
    const std::vector<std::string> cases[] = {
        {"/p"}, {"/p", "0"},     {"/p", "12x"}, {"/p:"}, {"/x"},
        {"s"},  {"/s", "extra"}, {"/s:5"},      {"/sx"},
    };
    for (const auto& args : cases) {
        std::string error;
        EXPECT_FALSE(ParseScreenSaverCommand(args, error)) << args[0];
        EXPECT_FALSE(error.empty()) << args[0];
    }
}

}  // namespace
