// The client area of `QtHostWindow`: it shows the client picture, and its
// paints and size changes go to the window.
#pragma once

#include <QResizeEvent>
#include <QWidget>

#include "platform/qt/qt_host_window.h"

class QtHostWindow::ClientWidget : public QWidget {
public:
    explicit ClientWidget(QtHostWindow* window) : QWidget(window), m_window(window) {
        // The client picture covers every pixel; Qt need not erase first.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent* event) override { m_window->PaintClientEvent(event); }
    void resizeEvent(QResizeEvent* event) override { m_window->ResizeClient(event->size()); }

private:
    QtHostWindow* m_window;
};
