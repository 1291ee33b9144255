#include "platform/qt/qt_box_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {

// Room a window manager takes beside the caption: the icon, the close box
// and the margins of the title bar.
constexpr int kTitleBarExtra = 80;

}  // namespace

void PlaceOverOwner(QWidget& box) {
    const int captionWidth =
        box.fontMetrics().horizontalAdvance(box.windowTitle()) + kTitleBarExtra;
    if (box.width() < captionWidth) box.setFixedWidth(captionWidth);

    const QWidget* owner = box.parentWidget() != nullptr ? box.parentWidget()->window() : nullptr;
    const bool ownerShown = owner != nullptr && owner->isVisible() && !owner->isMinimized() &&
                            owner->windowHandle() != nullptr && owner->windowHandle()->isExposed();
    QRect area;
    if (ownerShown) {
        area = owner->frameGeometry();
    } else {
        QScreen* screen = owner != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
        if (screen == nullptr) return;
        area = screen->availableGeometry();
    }
    box.move(area.center() - QPoint(box.width() / 2, box.height() / 2));
}
