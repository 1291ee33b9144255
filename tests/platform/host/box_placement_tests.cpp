// Where a box opens, on every host: over its shown owner, else on the
// screen, at least as wide as its caption.
#include <gtest/gtest.h>

#include <optional>

#include "platform/host/box_placement.h"

namespace {

TEST(BoxPlacement, CentredOverAShownOwnerOtherwiseOnTheScreen) {
    struct Case {
        const char* name;
        std::optional<HostRect> owner;
        HostRect expected;
    };
    const HostRect screen{0, 0, 1280, 1024};
    const Case cases[] = {
        // A 200 x 100 box over a window of 322 x 274 at 40, 30.
        {"shown owner", HostRect{40, 30, 322, 274}, {101, 117, 200, 100}},
        // The owner half off the screen: the box is centred over it all the same.
        {"owner partly off the screen", HostRect{-100, 900, 322, 274}, {-39, 987, 200, 100}},
        {"no owner shown", std::nullopt, {540, 462, 200, 100}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlaceBox({200, 100}, 40, c.owner, screen), c.expected) << c.name;
    }
}

TEST(BoxPlacement, ABoxIsWidenedToItsCaptionAndTheTitleBarAroundIt) {
    const HostRect screen{0, 0, 640, 480};
    const HostRect narrow = PlaceBox({60, 40}, 150, std::nullopt, screen);
    EXPECT_EQ(narrow.width, 150 + kTitleBarExtra);
    EXPECT_EQ(narrow.x, (640 - narrow.width) / 2);
    EXPECT_EQ(narrow.height, 40);
    // A box wider than its caption keeps its width.
    EXPECT_EQ(PlaceBox({400, 40}, 150, std::nullopt, screen).width, 400);
}

}  // namespace
