/*
 * Turns key requests into QTest key clicks, aimed at a QWindow or directly at a widget.
 */
#include "tests/support/keyboard.h"

#include <QGuiApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

void TypeKey(QWidget* window, int key, Qt::KeyboardModifiers modifiers) {
    QWindow* focus = QGuiApplication::focusWindow();
    // The fallback needs window to have a native handle already.
    QTest::keyClick(focus != nullptr ? focus : window->windowHandle(), Qt::Key(key), modifiers);
}

void TypeKeyInto(QWidget* widget, int key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(widget, Qt::Key(key), modifiers);
}
