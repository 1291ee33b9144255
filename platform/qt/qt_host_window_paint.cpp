// `QtHostWindow`'s painting: the client picture, or in the display mode the
// page enlarged in black borders.
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

#include "platform/qt/enlarged_paint.h"
#include "platform/qt/gl_page_view.h"
#include "platform/qt/qt_host_window.h"
#include "platform/qt/qt_host_window_client.h"
#include "platform/qt/qt_image.h"

HostImage& QtHostWindow::ClientImage() { return m_clientImage; }

// Shows the client image as it stands, without asking the owner to draw. A call made from within
// OnHostPaint is dropped, as it would start a paint inside the paint under way.
void QtHostWindow::RepaintClient(const HostRect& area) {
    if (m_painting || area.IsEmpty()) return;
    m_repaintingClient = true;
    // repaint() runs the paint event before it returns, so the flag covers just that event.
    m_client->repaint(ToQRect(area));
    m_repaintingClient = false;
}

void QtHostWindow::PaintClient() { m_client->repaint(); }

void QtHostWindow::PaintClientEvent(QPaintEvent* event) {
    if (!m_repaintingClient) {
        m_painting = true;
        // The owner draws into the client image before the painter copies it to the widget.
        m_events.OnHostPaint();
        m_painting = false;
    }
    QPainter painter(m_client);
    if (m_inDisplayMode)
        PaintDisplayPage(painter, event->region());
    else
        PaintClientImage(painter, event->region());
}

void QtHostWindow::PaintClientImage(QPainter& painter, const QRegion& region) {
    const qreal ratio = m_client->devicePixelRatioF();
    const int factor = qRound(ratio);
    // Ratio 1.5 rounds to 2 and differs from it, so Qt draws the image; ratio 2 goes on to the
    // scaler with factor 2.
    if (factor <= 1 || ratio != factor) {
        for (const QRect& area : region) painter.drawImage(area, QtImageView(m_clientImage), area);
        return;
    }
    const QRect picture(0, 0, m_clientImage.width * factor, m_clientImage.height * factor);
    PaintEnlarged(painter, region, m_clientScaler, m_clientImage, picture);
}

PageScale QtHostWindow::PictureScale() const {
    const qreal ratio = m_client->devicePixelRatioF();
    // The page is fitted in device pixels: a client 853 wide at ratio 1.5 is 1279.5, rounded to
    // 1280.
    return ScalePage(qRound(m_client->width() * ratio), qRound(m_client->height() * ratio),
                     m_displayPage.width, m_displayPage.height, m_filter);
}

QRect QtHostWindow::LogicalPicture(const PageScale& scale) const {
    const qreal ratio = m_client->devicePixelRatioF();
    // Rounds outwards so that the borders never cover the picture's edge: at ratio 2, x 101 and
    // width 640 span 50.5 to 370.5, which becomes 50 to 371.
    return QRectF(scale.x / ratio, scale.y / ratio, scale.width / ratio, scale.height / ratio)
        .toAlignedRect();
}

void QtHostWindow::PaintDisplayPage(QPainter& painter, const QRegion& region) {
    const PageScale scale = PictureScale();
    const QRect picture = LogicalPicture(scale);
    // Black borders around the picture, painted only where the desktop asks
    // (expose, resize, a new mode): a new page repaints the picture alone.
    for (const QRect& border : region.subtracted(QRegion(picture)))
        painter.fillRect(border, Qt::black);
    // The page enlarged with nearest-neighbour pixels, as a monitor shows a
    // low-resolution mode.
    PaintEnlarged(painter, region & picture, m_scaler, m_displayPage,
                  QRect(scale.x, scale.y, scale.width, scale.height));
}

void QtHostWindow::ResizeClient(const QSize& size) {
    // The image takes its new size before the owner hears of it, so what the owner draws in
    // OnHostResize fits.
    m_clientImage.Resize(size.width(), size.height());
    if (m_glView != nullptr) m_glView->setGeometry(m_client->rect());
    m_events.OnHostResize(size.width(), size.height());
}
