// Keys as a keyboard gives them: through the window system to the window
// with the focus, where Qt hands them to its focus widget or open menu.
#pragma once

#include <QtCore/qnamespace.h>

class QWidget;

// Presses and releases key with modifiers held; into window when no window
// of the program has the focus.
void TypeKey(QWidget* window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// Presses and releases key with modifiers held in widget, as Qt gives a key
// to the focus widget of the active window.
void TypeKeyInto(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
