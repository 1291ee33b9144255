// Where a message box or dialog opens, the same on every host: centred over
// the window that owns it while that window is shown, otherwise centred on
// the screen (or the page), and never narrower than its caption needs.
#pragma once

#include <optional>

#include "platform/host/host_image.h"

// Room a title bar takes beside its caption: the icon, the close box and
// the title bar's margins, in desktop pixels.
constexpr int kTitleBarExtra = 80;

// The box's outer rectangle, in the screen pixels of owner and screen:
// box is its size as laid out, `captionWidth` the width its caption text
// takes; owner is the owner's outer rectangle while it is shown (nothing
// when it is hidden, minimised or there is none); screen is the area the
// screen leaves for windows.
HostRect PlaceBox(HostSize box, int captionWidth, const std::optional<HostRect>& owner,
                  const HostRect& screen);
