// The Qt host's side of where its message boxes and dialogs open: it gives
// the shared rule (platform/host/box_placement.h) the box's size and
// caption, its owner's frame while shown and the owner's screen, and moves
// the box there.
#pragma once

class QWidget;

// Call once box has its size, before it is mapped (from its showEvent).
// While the box is open it is placed again whenever its owner moves or
// changes size: a window coming back from full screen is placed by the
// window manager only after the box was shown.
void PlaceOverOwner(QWidget& box);
