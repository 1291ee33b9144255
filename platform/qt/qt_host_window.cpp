// `QtHostWindow`: the window itself, its place and size, and the display
// mode's full screen.
#include "platform/qt/qt_host_window.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QMenuBar>
#include <QWindow>
#include <utility>

#include "platform/qt/gl_page_view.h"
#include "platform/qt/menu_bar_style.h"
#include "platform/qt/qt_host_window_client.h"
#include "platform/qt/qt_image.h"
#include "platform/qt/window_icon.h"

namespace {

// Whether this desktop's pages are drawn by OpenGL; asked once.
bool OpenGlPreferred() {
    static const bool preferred = GlPageView::Preferred();
    return preferred;
}

}  // namespace

QtHostWindow::QtHostWindow(HostWindowEvents& events)
    : m_events(events), m_client(new ClientWidget(this)), m_filter(ScaleFilterFromEnvironment()) {
    setCentralWidget(m_client);
    m_clientImage = HostImage(m_client->width(), m_client->height());
    // The system font of menus, bars and boxes was an 8-point sans-serif of
    // about five pixels a letter; the menus and message boxes, windows of
    // their own, take it from here too.
    QFont systemFont(QStringLiteral("Liberation Sans"));
    systemFont.setStyleHint(QFont::SansSerif);
    systemFont.setPointSize(8);
    setFont(systemFont);
    setAttribute(Qt::WA_WindowPropagation);
    // The client area holds the keyboard whenever no other part does.
    m_client->setFocusPolicy(Qt::StrongFocus);
    // The menu bar draws what the owner decides and reports the pointer.
    m_menuBar = menuBar();
    m_menuBarStyle = new MenuBarStyle;
    m_menuBarStyle->setParent(m_menuBar);
    m_menuBar->setStyle(m_menuBarStyle);
    m_menuBar->setFocusPolicy(Qt::NoFocus);
    // Keys reach the owner before any widget of the window sees them.
    qApp->installEventFilter(this);
    if (!OpenGlPreferred()) return;
    m_glView = new GlPageView(m_client);
    m_glView->SetFilter(m_filter);
    m_glView->hide();
    connect(m_glView, &QOpenGLWidget::frameSwapped, this,
            [this] { m_lastSwap = std::chrono::steady_clock::now(); });
}

QtHostWindow::~QtHostWindow() = default;

QWidget* QtHostWindow::Client() const { return m_client; }

void QtHostWindow::SetFrameButtons(bool systemMenu, bool minimize, bool maximize) {
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (systemMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (minimize) flags |= Qt::WindowMinimizeButtonHint;
    if (maximize) flags |= Qt::WindowMaximizeButtonHint;
    setWindowFlags(flags);
}

void QtHostWindow::SetSizingBorder(bool sizingBorder) {
    m_sizingBorder = sizingBorder;
    HoldSize(size());
}

void QtHostWindow::HoldSize(const QSize& size) {
    if (!m_sizingBorder && !m_inDisplayMode && !size.isEmpty()) {
        setFixedSize(size);
        return;
    }
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

void QtHostWindow::SetTitle(const std::string& title) {
    setWindowTitle(QString::fromStdString(title));
}

void QtHostWindow::SetIcon(const char* const* xpm) {
    // The build draws the design at every size into the desktop program's
    // resources, ready to use: nothing is drawn here, so that a start-up
    // short of memory or threads needs neither. A program without them
    // (the tools) shows no icon. The window manager chooses among the sizes.
    setWindowIcon(xpm != nullptr ? WindowIcon(devicePixelRatioF()) : QIcon());
}

HostRect QtHostWindow::Geometry() const { return FromQRect(geometry()); }

HostMargins QtHostWindow::Decorations() const {
    const QRect outer = frameGeometry();
    const QRect client = geometry();
    return {client.left() - outer.left(), client.top() - outer.top(),
            outer.right() - client.right(), outer.bottom() - client.bottom()};
}

bool QtHostWindow::IsPlaced() const {
    return windowHandle() != nullptr && windowHandle()->isExposed();
}

void QtHostWindow::SetGeometry(const HostRect& area) {
    HoldSize(QSize());
    setGeometry(ToQRect(area));
    HoldSize(QSize(area.width, area.height));
}

void QtHostWindow::Resize(int width, int height) {
    HoldSize(QSize());
    resize(width, height);
    HoldSize(QSize(width, height));
}

void QtHostWindow::Move(int x, int y) { move(x, y); }

bool QtHostWindow::IsMinimized() const { return isMinimized(); }

void QtHostWindow::Minimize() { showMinimized(); }

void QtHostWindow::Restore() {
    if (m_inDisplayMode)
        FillScreen();
    else
        showNormal();
}

void QtHostWindow::Show() { show(); }

void QtHostWindow::Hide() { hide(); }

void QtHostWindow::Close() { close(); }

HostSize QtHostWindow::ClientSize() const { return {m_client->width(), m_client->height()}; }

void QtHostWindow::EnterDisplayMode(int width, int height) {
    // Some window managers refuse full screen to a window of fixed size.
    if (!m_inDisplayMode) HoldSize(QSize());
    m_inDisplayMode = true;
    m_displayPage = HostImage(width, height);
    if (m_glView != nullptr) {
        m_glView->ClearPage();
        m_glView->setGeometry(m_client->rect());
        m_glView->show();
    }
    FillScreen();
    m_client->update();
}

void QtHostWindow::ShowDisplayPage(const HostImage& page) {
    if (!m_inDisplayMode) return;
    // Assigning a page of the same size reuses the kept page's memory.
    m_displayPage = page;
    if (m_glView != nullptr) {
        m_glView->ShowPage(m_displayPage.pixels.data(), m_displayPage.width, m_displayPage.height,
                           m_displayPage.width);
        return;
    }
    RepaintClient(FromQRect(LogicalPicture(PictureScale())));
}

void QtHostWindow::LeaveDisplayMode() {
    // Once the application has gone, the window system is no longer there.
    if (!m_inDisplayMode || qApp == nullptr) return;
    m_inDisplayMode = false;
    m_displayPage = HostImage();
    if (m_glView != nullptr) m_glView->hide();
    setWindowState(Qt::WindowNoState);
    m_client->update();
}

bool QtHostWindow::InDisplayMode() const { return m_inDisplayMode; }

const HostImage& QtHostWindow::DisplayPage() const { return m_displayPage; }

std::chrono::steady_clock::time_point QtHostWindow::LastRefresh() const {
    // The OpenGL view swaps with an interval of one refresh, so its last
    // frame reached the screen at a refresh.
    if (m_glView == nullptr || !m_glView->isVisible()) return {};
    return m_lastSwap;
}

bool QtHostWindow::IsActive() const { return isActiveWindow(); }

void QtHostWindow::SetCursor(HostCursor cursor) {
    setCursor(cursor == HostCursor::Arrow ? Qt::ArrowCursor : Qt::BlankCursor);
}

void QtHostWindow::UnsetCursor() { unsetCursor(); }

void QtHostWindow::Post(std::function<void()> call) {
    QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
}
