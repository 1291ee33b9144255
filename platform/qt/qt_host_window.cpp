#include "platform/qt/qt_host_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QEvent>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QHash>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QRegion>
#include <QResizeEvent>
#include <QScreen>
#include <QToolBar>
#include <QWindow>
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/qt/enlarged_paint.h"
#include "platform/qt/gl_page_view.h"
#include "platform/qt/menu_bar_style.h"
#include "platform/qt/qt_image.h"
#include "platform/qt/qt_keys.h"
#include "platform/qt/window_icon.h"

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

namespace {

// Whether this desktop's pages are drawn by OpenGL; asked once.
bool OpenGlPreferred() {
    static const bool preferred = GlPageView::Preferred();
    return preferred;
}

// A toolbar button shows no tip; the pointer's coming and going is
// reported, and the owner chooses the prompt.
class ToolButtonPointer : public QObject {
public:
    ToolButtonPointer(QObject* parent, HostWindowEvents& events)
        : QObject(parent), m_events(events) {}
    // The command of each watched button.
    QHash<QObject*, unsigned> commands;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::ToolTip:
                return true;
            case QEvent::Enter:
                m_events.OnHostToolButtonPointer(commands.value(watched));
                break;
            case QEvent::Leave:
                m_events.OnHostToolButtonPointer(0);
                break;
            default:
                break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    HostWindowEvents& m_events;
};

// The widget behind a bar of either kind.
class QtBarWidgetOwner {
public:
    virtual ~QtBarWidgetOwner() = default;
    virtual QWidget* Widget() const = 0;
};

// What both bars do with their widget; the widget goes with the bar, or
// with the window when that goes first.
template <typename Interface, typename BarWidget>
class QtBar : public Interface, public QtBarWidgetOwner {
public:
    explicit QtBar(BarWidget* widget) : m_widget(widget) {
        // The bars lie over the client picture: they paint their own background.
        widget->setAutoFillBackground(true);
    }
    ~QtBar() override { delete m_widget.data(); }

    QWidget* Widget() const override { return m_widget; }

    void SetVisible(bool visible) override {
        if (m_widget) m_widget->setVisible(visible);
    }
    bool IsVisible() const override { return m_widget != nullptr && !m_widget->isHidden(); }
    int PreferredHeight() const override {
        return m_widget != nullptr ? m_widget->sizeHint().height() : 0;
    }
    void SetGeometry(const HostRect& area) override {
        if (m_widget) m_widget->setGeometry(area.x, area.y, area.width, area.height);
    }
    HostRect Geometry() const override {
        return m_widget != nullptr ? FromQRect(m_widget->geometry()) : HostRect{};
    }

protected:
    QPointer<BarWidget> m_widget;
};

class QtToolBar : public QtBar<HostToolBar, QToolBar> {
public:
    QtToolBar(QtHostWindow& window, QToolBar* toolBar)
        : QtBar(toolBar),
          m_window(window),
          m_pointer(new ToolButtonPointer(toolBar, window.Events())) {
        toolBar->setMovable(false);
        toolBar->setFloatable(false);
        toolBar->setFocusPolicy(Qt::NoFocus);
    }

    bool SetButtonImages(const char* const* xpm, int buttonWidth, int buttonHeight) override {
        m_bitmap = QPixmap(xpm);
        if (m_bitmap.isNull() || !m_widget) return false;
        m_buttonSize = QSize(buttonWidth, buttonHeight);
        m_widget->setIconSize(m_buttonSize);
        return true;
    }
    void AddButton(unsigned id, int image, const std::string& name) override {
        if (!m_widget) return;
        QAction* action = m_window.CommandAction(id);
        action->setIcon(QIcon(m_bitmap.copy(image * m_buttonSize.width(), 0, m_buttonSize.width(),
                                            m_buttonSize.height())));
        m_widget->addAction(action);
        QWidget* button = m_widget->widgetForAction(action);
        button->setFocusPolicy(Qt::NoFocus);
        button->setAccessibleName(QString::fromStdString(name));
        m_pointer->commands.insert(button, id);
        button->installEventFilter(m_pointer);
    }
    void AddSeparator() override {
        if (m_widget) m_widget->addSeparator();
    }

private:
    QtHostWindow& m_window;
    ToolButtonPointer* m_pointer;
    QPixmap m_bitmap;
    QSize m_buttonSize;
};

// Pixels between a pane's frame and its text.
constexpr int kPanePadding = 1;

// The status line: a bar of panes placed where its owner says, each a
// label that cuts its text at its edge.
class QtStatusBar : public QtBar<HostStatusBar, QWidget> {
public:
    explicit QtStatusBar(QWidget* statusBar) : QtBar(statusBar) {
        QLabel framed;
        framed.setFrameStyle(kFrame);
        m_frameWidth = framed.frameWidth();
    }

    int PaneWidth(const std::string& text) const override {
        if (!m_widget) return 0;
        return m_widget->fontMetrics().horizontalAdvance(QString::fromLatin1(text.c_str())) +
               2 * (m_frameWidth + kPanePadding);
    }
    int AddPane(bool framed) override {
        auto* pane = new QLabel(m_widget);
        if (framed) {
            pane->setFrameStyle(kFrame);
            pane->setIndent(kPanePadding);
        }
        pane->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        pane->setTextFormat(Qt::PlainText);
        pane->setGeometry(0, 0, 0, 0);
        pane->show();
        m_panes.push_back(pane);
        return int(m_panes.size()) - 1;
    }
    void SetPaneArea(int index, const HostRect& area) override {
        m_panes[std::size_t(index)]->setGeometry(ToQRect(area));
    }
    void SetPaneText(int index, const std::string& text) override {
        m_panes[std::size_t(index)]->setText(QString::fromLatin1(text.c_str()));
    }
    std::string PaneText(int index) const override {
        return m_panes[std::size_t(index)]->text().toLatin1().toStdString();
    }
    int PreferredHeight() const override {
        if (!m_widget) return 0;
        return m_widget->fontMetrics().height() + 2 * (m_frameWidth + kStatusPaneMargin);
    }

private:
    static constexpr int kFrame = QFrame::Panel | QFrame::Sunken;

    int m_frameWidth = 0;
    std::vector<QLabel*> m_panes;
};

}  // namespace

QWidget* QtWidgetOfBar(HostBar* bar) {
    auto* owner = dynamic_cast<QtBarWidgetOwner*>(bar);
    return owner != nullptr ? owner->Widget() : nullptr;
}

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

QAction* QtHostWindow::CommandAction(unsigned id) {
    if (const auto found = m_actions.find(id); found != m_actions.end()) return found->second;
    auto* action = new QAction(this);
    action->setIconVisibleInMenu(false);
    connect(action, &QAction::triggered, this, [this, id] { m_events.OnHostCommand(id); });
    m_actions.emplace(id, action);
    return action;
}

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

int QtHostWindow::AddMenuPopup(const std::string& text) {
    QMenu* menu = m_menuBar->addMenu(QString::fromLatin1(text.c_str()));
    const int popup = int(m_popups.size());
    m_popups.append(menu);
    // The popup tells what the pointer does on its items and when the
    // desktop closed it (a click elsewhere, an item chosen); an item chosen
    // also runs its command through its action.
    connect(menu, &QMenu::hovered, this, [this, menu](QAction* action) {
        if (!m_showingMenu) m_events.OnHostMenuItem(int(menu->actions().indexOf(action)), false);
    });
    connect(menu, &QMenu::aboutToHide, this, [this] {
        if (!m_showingMenu) m_events.OnHostMenuDismissed();
    });
    return popup;
}

void QtHostWindow::AddMenuItem(int popup, unsigned id, const std::string& text) {
    QAction* action = CommandAction(id);
    action->setText(QString::fromLatin1(text.c_str()));
    m_popups[popup]->addAction(action);
}

void QtHostWindow::AddMenuSeparator(int popup) { m_popups[popup]->addSeparator(); }

void QtHostWindow::SetMenuBarVisible(bool visible) { menuBar()->setVisible(visible); }

void QtHostWindow::ShowMenu(const HostMenuState& state) {
    m_showingMenu = true;
    QMenu* open = state.open && state.title >= 0 ? m_popups.value(state.title) : nullptr;
    for (QMenu* popup : std::as_const(m_popups))
        if (popup != open && popup->isVisible()) popup->hide();
    m_menuBarStyle->SetLitTitle(state.title >= 0 && !state.open
                                    ? m_popups.value(state.title)->menuAction()->text()
                                    : QString());
    if (open != nullptr) {
        if (!open->isVisible()) m_menuBar->setActiveAction(open->menuAction());
        const QList<QAction*> items = open->actions();
        QAction* lit = items.value(state.item);
        if (open->activeAction() != lit) open->setActiveAction(lit);
    }
    m_menuBar->update();
    m_showingMenu = false;
}

bool QtHostWindow::ReportMenuBarPointer(QEvent* event) {
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
        type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    QAction* action = m_menuBar->actionAt(mouse->position().toPoint());
    int title = -1;
    for (int i = 0; i < m_popups.size(); ++i)
        if (action != nullptr && m_popups[i]->menuAction() == action) title = i;
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
        if (title >= 0)
            m_events.OnHostMenuTitle(title, true);
        else
            m_events.OnHostMenuDismissed();
    } else if (type == QEvent::MouseMove && title != m_pointedTitle) {
        m_pointedTitle = title;
        if (title >= 0) m_events.OnHostMenuTitle(title, false);
    }
    return true;
}

void QtHostWindow::SetCommandEnabled(unsigned id, bool enabled) {
    CommandAction(id)->setEnabled(enabled);
}

std::unique_ptr<HostToolBar> QtHostWindow::CreateToolBar() {
    return std::make_unique<QtToolBar>(*this, new QToolBar(m_client));
}

std::unique_ptr<HostStatusBar> QtHostWindow::CreateStatusBar() {
    return std::make_unique<QtStatusBar>(new QWidget(m_client));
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

HostImage& QtHostWindow::ClientImage() { return m_clientImage; }

void QtHostWindow::RepaintClient(const HostRect& area) {
    if (m_painting || area.IsEmpty()) return;
    m_repaintingClient = true;
    m_client->repaint(ToQRect(area));
    m_repaintingClient = false;
}

void QtHostWindow::PaintClient() { m_client->repaint(); }

void QtHostWindow::PaintClientEvent(QPaintEvent* event) {
    if (!m_repaintingClient) {
        m_painting = true;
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
    if (factor <= 1 || ratio != factor) {
        for (const QRect& area : region) painter.drawImage(area, QtImageView(m_clientImage), area);
        return;
    }
    const QRect picture(0, 0, m_clientImage.width * factor, m_clientImage.height * factor);
    PaintEnlarged(painter, region, m_clientScaler, m_clientImage, picture);
}

PageScale QtHostWindow::PictureScale() const {
    const qreal ratio = m_client->devicePixelRatioF();
    return ScalePage(qRound(m_client->width() * ratio), qRound(m_client->height() * ratio),
                     m_displayPage.width, m_displayPage.height, m_filter);
}

QRect QtHostWindow::LogicalPicture(const PageScale& scale) const {
    const qreal ratio = m_client->devicePixelRatioF();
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
    m_clientImage.Resize(size.width(), size.height());
    if (m_glView != nullptr) m_glView->setGeometry(m_client->rect());
    m_events.OnHostResize(size.width(), size.height());
}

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

void QtHostWindow::RepaintBars() {
    for (QWidget* bar : m_client->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (bar != m_glView) bar->update();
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

void QtHostWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange) m_events.OnHostActivation(isActiveWindow());
}

bool QtHostWindow::IsOwnWidget(QObject* watched) const {
    if (!watched->isWidgetType()) return false;
    QWidget* window = static_cast<QWidget*>(watched)->window();
    return window == this || m_popups.contains(window);
}

bool QtHostWindow::eventFilter(QObject* watched, QEvent* event) {
    // On Wayland the window gets new buffers when it comes back from full
    // screen with its decorations, and Qt's paint of the whole window then
    // does not reach the screen (the bars stay blank); the bars' own paints
    // do. They repaint whenever the window is exposed.
    if (event->type() == QEvent::Expose && watched == windowHandle() &&
        windowHandle()->isExposed()) {
        RepaintBars();
        return false;
    }
    if (watched == m_menuBar && ReportMenuBarPointer(event)) return true;
    const auto type = event->type();
    const bool keyEvent =
        type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride;
    if (!keyEvent || m_passingKeyOn || watched == this || !IsOwnWidget(watched)) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // No shortcut of Qt's own (the menu bar's mnemonics) takes a key: every
    // key comes as a key press.
    if (type == QEvent::ShortcutOverride) {
        key->accept();
        return true;
    }
    const bool inPopup = static_cast<QWidget*>(watched)->window() != this;
    if (type == QEvent::KeyRelease) {
        // Releases in the window reach keyReleaseEvent; a popup keeps its own.
        if (!inPopup) return false;
        m_events.OnHostKeyUp(HostKeyFromQt(*key));
        return true;
    }
    // A key of one of the window's widgets goes to the owner first; the
    // widget gets what the owner leaves, and its parents do not offer it
    // to the owner again. A popup does nothing with keys of its own.
    if (m_events.OnHostKeyDown(HostKeyFromQt(*key)) || inPopup) return true;
    m_passingKeyOn = true;
    QCoreApplication::sendEvent(watched, event);
    m_passingKeyOn = false;
    // Used up here, whatever the widget did: Qt offers no parent the key again.
    event->accept();
    return true;
}

void QtHostWindow::keyPressEvent(QKeyEvent* event) {
    if (m_passingKeyOn || !m_events.OnHostKeyDown(HostKeyFromQt(*event)))
        QMainWindow::keyPressEvent(event);
}

void QtHostWindow::keyReleaseEvent(QKeyEvent* event) {
    m_events.OnHostKeyUp(HostKeyFromQt(*event));
    QMainWindow::keyReleaseEvent(event);
}

void QtHostWindow::closeEvent(QCloseEvent* event) {
    if (m_events.OnHostCloseRequest())
        QMainWindow::closeEvent(event);
    else
        event->ignore();
}

bool QtHostWindow::event(QEvent* event) {
    // The status line's prompts are the owner's (OnHostToolButtonPointer).
    if (event->type() == QEvent::StatusTip) return true;
    return QMainWindow::event(event);
}
