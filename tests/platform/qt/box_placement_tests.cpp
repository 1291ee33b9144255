// How the Qt host puts its message boxes and dialogs where the shared rule
// says: over the window that owns them while it is shown, otherwise on its
// screen, never narrower than their caption, following the owner when the
// window manager places it only after the box opened, and without minimise
// or maximise buttons.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "platform/host/host.h"
#include "platform/qt/qt_box_placement.h"
#include "platform/win/message_box.h"

namespace {

QPoint ScreenCentre() { return QGuiApplication::primaryScreen()->availableGeometry().center(); }

int Distance(const QPoint& a, const QPoint& b) { return (a - b).manhattanLength(); }

TEST(BoxPlacementTest, CentredOverAShownOwnerOtherwiseOnItsScreen) {
    struct Case {
        const char* name;
        bool hasOwner;
        bool ownerShown;
    };
    for (const Case& c : {Case{"shown owner", true, true}, Case{"hidden owner", true, false},
                          Case{"no owner", false, false}}) {
        SCOPED_TRACE(c.name);
        QWidget owner;
        owner.setGeometry(40, 30, 320, 270);
        if (c.ownerShown) {
            owner.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
        }
        QDialog box(c.hasOwner ? &owner : nullptr);
        box.setWindowTitle("Quil");
        box.resize(200, 100);
        PlaceOverOwner(box);
        const QPoint expected = c.ownerShown ? owner.frameGeometry().center() : ScreenCentre();
        EXPECT_LE(Distance(box.geometry().center(), expected), 2)
            << box.geometry().center().x() << "," << box.geometry().center().y();
    }
}

// A window back from full screen is placed by the window manager after its
// box was shown: the box goes with it.
TEST(BoxPlacementTest, AnOpenBoxFollowsItsOwnerWhenTheOwnerIsPlacedLater) {
    QWidget owner;
    owner.setGeometry(0, 0, 320, 270);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    QDialog box(&owner);
    box.setWindowTitle("Quil");
    box.resize(200, 100);
    box.show();
    PlaceOverOwner(box);
    owner.move(300, 200);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return Distance(box.frameGeometry().center(), owner.frameGeometry().center()) <= 2;
    })) << box.frameGeometry().center().x()
        << "," << box.frameGeometry().center().y();
}

TEST(BoxPlacementTest, ABoxIsAtLeastAsWideAsItsCaption) {
    QDialog box;
    box.setWindowTitle("A caption far longer than the box that carries it");
    box.resize(60, 40);
    PlaceOverOwner(box);
    EXPECT_GT(box.width(), box.fontMetrics().horizontalAdvance(box.windowTitle()));
}

// The box the host shows is checked while it is open, then closed.
TEST(BoxPlacementTest, AMessageBoxHasNoMinimiseOrMaximiseButton) {
    Qt::WindowFlags flags;
    int width = 0;
    int captionWidth = 0;
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        flags = box->windowFlags();
        width = box->width();
        captionWidth = box->fontMetrics().horizontalAdvance(box->windowTitle());
        box->close();
    });
    AfxMessageBox("x");
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_GT(width, captionWidth);
}

}  // namespace
