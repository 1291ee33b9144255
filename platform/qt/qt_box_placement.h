// Where the Qt host puts its message boxes and dialogs: centred over the
// window that owns them while it is on the screen, otherwise centred on that
// window's screen, and never narrower than their caption needs.
#pragma once

class QWidget;

// Call once box has its size, before it is mapped (from its showEvent).
void PlaceOverOwner(QWidget& box);
