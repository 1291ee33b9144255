#include "platform/qt/qt_box_placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <optional>

#include "platform/host/box_placement.h"
#include "platform/qt/qt_image.h"

namespace {

QWidget* OwnerOf(const QWidget& box) {
    return box.parentWidget() != nullptr ? box.parentWidget()->window() : nullptr;
}

void Place(QWidget& box) {
    const QWidget* owner = OwnerOf(box);
    const bool ownerShown = owner != nullptr && owner->isVisible() && !owner->isMinimized() &&
                            owner->windowHandle() != nullptr && owner->windowHandle()->isExposed();
    QScreen* screen = owner != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    // The box with its frame, once the window manager has framed it.
    const QSize frame = box.frameGeometry().size();
    const HostRect area = PlaceBox(
        {frame.width(), frame.height()}, box.fontMetrics().horizontalAdvance(box.windowTitle()),
        ownerShown ? std::optional(FromQRect(owner->frameGeometry())) : std::nullopt,
        FromQRect(screen->availableGeometry()));
    // Only a wider answer changes the size. The answer counts the frame, setFixedWidth does not: a
    // box 200 wide in a frame of 210, asked for 240, becomes 200 + 240 - 210 = 230.
    if (frame.width() < area.width) box.setFixedWidth(box.width() + area.width - frame.width());
    box.move(area.x, area.y);
}

// Places its box again when the owner it watches moves, is resized, or
// comes on the screen or goes from it (a box shown before its owner is
// back from full screen opens over the screen until then).
class OwnerWatch : public QObject {
public:
    static constexpr char kName[] = "quil-owner-watch";

    OwnerWatch(QWidget& box, QWidget* owner) : QObject(&box), m_box(box) {
        setObjectName(kName);
        owner->installEventFilter(this);
        if (QWindow* window = owner->windowHandle()) {
            m_bOwnerExposed = window->isExposed();
            window->installEventFilter(this);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        bool changed = event->type() == QEvent::Move || event->type() == QEvent::Resize;
        if (event->type() == QEvent::Expose) {
            const auto* window = qobject_cast<QWindow*>(watched);
            const bool exposed = window != nullptr && window->isExposed();
            changed = exposed != m_bOwnerExposed;
            m_bOwnerExposed = exposed;
        }
        if (changed && m_box.isVisible()) Place(m_box);
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget& m_box;
    bool m_bOwnerExposed = false;
};

}  // namespace

void PlaceOverOwner(QWidget& box) {
    Place(box);
    QWidget* owner = OwnerOf(box);
    // A box shown again comes here again; finding the earlier watch by its name keeps one owner
    // move from placing the box twice.
    if (owner != nullptr &&
        box.findChild<QObject*>(OwnerWatch::kName, Qt::FindDirectChildrenOnly) == nullptr)
        new OwnerWatch(box, owner);
}
