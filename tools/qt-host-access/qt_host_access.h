// For tests and tools that drive the Qt host directly: the Qt objects behind
// the platform's windows, bars and commands, the dialog answerer, and key
// events built from Qt keys. The program's own code never includes this.
#pragma once

#include <QAction>
#include <QImage>
#include <QMainWindow>
#include <QToolBar>

#include "platform/qt/qt_host_dialog.h"
#include "platform/qt/qt_host_window.h"
#include "platform/qt/qt_image.h"
#include "platform/qt/qt_keys.h"
#include "platform/win/afx_control_bar.h"
#include "platform/win/native_window.h"

// The main window widget of window.
inline QtHostWindow& QtWindowOf(HWND window) { return static_cast<QtHostWindow&>(window->Host()); }
// Its client area widget.
inline QWidget* QtClientOf(HWND window) { return QtWindowOf(window).Client(); }
// The client picture as an image that shares its pixels (valid until the
// client changes size): drawing into it draws into the client picture.
inline QImage QtClientImage(HWND window) { return QtImageView(window->ClientImage()); }
// The page of the display mode, shared likewise (null outside the mode).
inline QImage QtDisplayPage(HWND window) { return QtImageView(window->DisplayPage()); }
// The action of command id of window's menu and toolbar.
inline QAction* QtCommandAction(HWND window, UINT id) {
    return QtWindowOf(window).CommandAction(id);
}
// The widget of a control bar, or null before it is created.
inline QWidget* QtBarWidget(const CControlBar& bar) { return QtWidgetOfBar(bar.Bar()); }
// The button of command id on `toolBar` of window, or null.
inline QWidget* QtToolButton(const CToolBar& toolBar, HWND window, UINT id) {
    auto* widget = qobject_cast<QToolBar*>(QtBarWidget(toolBar));
    return widget != nullptr ? widget->widgetForAction(QtCommandAction(window, id)) : nullptr;
}
