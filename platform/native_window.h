// A top-level window as USER and GDI know it (HWND): a Qt main window with a
// menu bar and, below it, the client area. The client area shows an image that
// GDI presents into; the toolbar and status bar are child widgets laid inside
// it, as on Windows. While the virtual video adapter holds an exclusive display
// mode, the window is full screen without its bars and shows the adapter's
// visible page instead, scaled to a 4:3 picture with black borders.
#pragma once

#include <QImage>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QRect>

class NativeWindow : public QMainWindow {
public:
    NativeWindow();
    ~NativeWindow() override;

    // The client area widget (the central widget).
    QWidget* Client() const;
    // What GDI has presented to the client area, in client coordinates.
    QImage& ClientImage();
    // Repaints part of the client area now from the client image, without
    // calling OnClientPaint: what GDI drew is already there. Inside a paint of
    // the client area it does nothing, as that paint shows the client image
    // when the hook returns.
    void RepaintClient(const QRect& area);

    // Exclusive display mode of the virtual video adapter.
    void EnterDisplayMode(int width, int height);
    // Shows a page of the current display mode (width x height, RGB).
    void ShowDisplayPage(const QImage& page);
    void LeaveDisplayMode();
    bool InDisplayMode() const;
    // The page shown in the display mode.
    const QImage& DisplayPage() const { return m_displayPage; }

    // Whether the window has the keyboard focus of the desktop.
    bool IsActiveWindow() const;
    // How many times the window has lost activation; the video adapter
    // compares it to see whether its surfaces were lost.
    int ActivationLossCount() const { return m_activationLosses; }

protected:
    // Called when the client area must be painted, before the client image is
    // shown; the frame window presents its current frame here.
    virtual void OnClientPaint() {}
    // Called after the client area changed its size.
    virtual void OnClientResize(int /*width*/, int /*height*/) {}
    // Called when the window gains or loses activation.
    virtual void OnActivationChange(bool /*active*/) {}

    void changeEvent(QEvent* event) override;

private:
    class ClientWidget;
    friend class ClientWidget;
    void PaintClient(QPaintEvent* event);
    void ResizeClient(const QSize& size);

    ClientWidget* m_client;
    QImage m_clientImage;
    QImage m_displayPage;
    bool m_inDisplayMode = false;
    bool m_painting = false;
    bool m_repaintingClient = false;
    int m_activationLosses = 0;
    // Window state kept while a display mode is shown.
    QRect m_savedGeometry;
    Qt::WindowStates m_savedState;
    // Whether the desktop had placed the window when its geometry was saved;
    // before that its position is no real place to go back to.
    bool m_savedPositionKnown = false;
    bool m_menuWasVisible = true;
    QList<QPointer<QWidget>> m_hiddenBars;
};

using HWND = NativeWindow*;
