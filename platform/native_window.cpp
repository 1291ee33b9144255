/*
 * Keeps a picture of the client area and paints the client widget from it, or from a display page
 * while a display mode lasts. Qt's paint and resize events reach the window through the client
 * widget, which forwards them to PaintClient and ResizeClient. Two flags tell a paint that Qt
 * asked for from one RepaintClient started, so the paint hook runs only for the former and cannot
 * start a nested paint.
 */
#include "platform/native_window.h"

#include <QEvent>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QResizeEvent>
#include <QWindow>
#include <utility>

class NativeWindow::ClientWidget : public QWidget {
public:
    explicit ClientWidget(NativeWindow* window) : QWidget(window), m_window(window) {
        // The client image covers every pixel; Qt need not erase first.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent* event) override { m_window->PaintClient(event); }
    void resizeEvent(QResizeEvent* event) override { m_window->ResizeClient(event->size()); }

private:
    // Not owned: the window is this widget's Qt parent and deletes it.
    NativeWindow* m_window;
};

namespace {

// The largest 4:3 rectangle centred in area: the picture shape of a monitor.
QRect PictureRect(const QRect& area) {
    // Full width is tried first, then full height if that is too tall: 1920 x 1080 would need 1440
    // rows, so the picture becomes 1440 x 1080, 240 pixels from the left.
    QSize size(area.width(), area.width() * 3 / 4);
    if (size.height() > area.height()) size = QSize(area.height() * 4 / 3, area.height());
    return QRect(area.x() + (area.width() - size.width()) / 2,
                 area.y() + (area.height() - size.height()) / 2, size.width(), size.height());
}

}  // namespace

NativeWindow::NativeWindow() : m_client(new ClientWidget(this)) {
    setCentralWidget(m_client);
    m_clientImage = QImage(m_client->size(), QImage::Format_RGB32);
    m_clientImage.fill(Qt::black);
}

NativeWindow::~NativeWindow() = default;

QWidget* NativeWindow::Client() const { return m_client; }

QImage& NativeWindow::ClientImage() { return m_clientImage; }

void NativeWindow::RepaintClient(const QRect& area) {
    if (m_painting || area.isEmpty()) return;
    // repaint() runs the paint event before it returns, so the flag covers exactly that paint.
    m_repaintingClient = true;
    m_client->repaint(area);
    m_repaintingClient = false;
}

void NativeWindow::PaintClient(QPaintEvent* event) {
    if (!m_repaintingClient) {
        m_painting = true;
        OnClientPaint();
        m_painting = false;
    }
    // Opened after the hook, which may still draw into the client image.
    QPainter painter(m_client);
    if (!m_inDisplayMode) {
        painter.drawImage(event->rect(), m_clientImage, event->rect());
        return;
    }
    // Without a page the picture is empty and the whole exposed area turns black.
    const QRect picture = m_displayPage.isNull() ? QRect() : PictureRect(m_client->rect());
    // Black borders around the picture; the picture covers the rest.
    for (const QRect& border : QRegion(event->rect()).subtracted(QRegion(picture)))
        painter.fillRect(border, Qt::black);
    if (picture.isEmpty()) return;
    // Scaled while drawn, with nearest-neighbour pixels (no smoothing hint),
    // as a monitor shows a low-resolution mode.
    painter.drawImage(picture, m_displayPage);
}

void NativeWindow::ResizeClient(const QSize& size) {
    // The old contents stay at the top left; growth shows black and shrinking crops. The hook
    // comes last, so it finds the image at its new size.
    if (size != m_clientImage.size()) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::black);
        // The temporary painter ends with this statement, before the image is moved.
        QPainter(&image).drawImage(0, 0, m_clientImage);
        m_clientImage = std::move(image);
    }
    OnClientResize(size.width(), size.height());
}

void NativeWindow::EnterDisplayMode(int width, int height) {
    // State is saved only on the way in. A second call changes the page size and keeps what was
    // saved, rather than recording the full-screen state as the one to return to.
    if (!m_inDisplayMode) {
        m_savedGeometry = geometry();
        m_savedPositionKnown = windowHandle() != nullptr && windowHandle()->isExposed();
        m_savedState = windowState();
        m_menuWasVisible = !menuBar()->isHidden();
        m_hiddenBars.clear();
        for (QWidget* bar : m_client->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // isHidden() tells whether the bar itself was hidden; isVisible() would also be false
            // for each bar of a window not yet shown. Bars already hidden are not recorded, so
            // leaving does not reveal them.
            if (bar->isHidden()) continue;
            m_hiddenBars.append(bar);
            bar->hide();
        }
        menuBar()->hide();
        m_inDisplayMode = true;
    }
    m_displayPage = QImage(width, height, QImage::Format_RGB32);
    m_displayPage.fill(Qt::black);
    showFullScreen();
    m_client->update();
}

void NativeWindow::ShowDisplayPage(const QImage& page) {
    if (!m_inDisplayMode) return;
    m_displayPage = page;
    RepaintClient(m_client->rect());
}

void NativeWindow::LeaveDisplayMode() {
    if (!m_inDisplayMode) return;
    // Cleared before the window state changes, so paints caused by that change already show the
    // client image.
    m_inDisplayMode = false;
    m_displayPage = QImage();
    setWindowState(m_savedState);
    // A maximised, minimised or full-screen window gets its size from its state, so geometry is
    // put back only for a normal one.
    if (m_savedState == Qt::WindowNoState) {
        if (m_savedPositionKnown) {
            setGeometry(m_savedGeometry);
        } else {
            resize(m_savedGeometry.size());
        }
    }
    menuBar()->setVisible(m_menuWasVisible);
    // The list holds guarded pointers, which turn null if a bar was destroyed during the display
    // mode.
    for (const auto& bar : std::as_const(m_hiddenBars))
        if (bar) bar->show();
    m_hiddenBars.clear();
    m_client->update();
}

bool NativeWindow::InDisplayMode() const { return m_inDisplayMode; }

bool NativeWindow::IsActiveWindow() const { return isActiveWindow(); }

void NativeWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::ActivationChange) return;
    const bool active = isActiveWindow();
    // Counted before the hook runs, so the hook sees the new total.
    if (!active) ++m_activationLosses;
    OnActivationChange(active);
}
