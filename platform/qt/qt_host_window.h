// The Qt host's top-level window: a QMainWindow whose central widget is the
// client area. The client area shows the client picture; the toolbar and
// status bar are child widgets of it, laid out by the window's owner.
#pragma once

#include <QImage>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <chrono>
#include <map>

#include "platform/host/host_window.h"
#include "platform/host/present_scale.h"
#include "platform/qt/nearest_scaler.h"

class GlPageView;
class MenuBarStyle;

class QAction;

// The widget of a bar this host made, or null.
QWidget* QtWidgetOfBar(HostBar* bar);

class QtHostWindow : public QMainWindow, public HostWindow {
public:
    explicit QtHostWindow(HostWindowEvents& events);
    ~QtHostWindow() override;

    HostWindowEvents& Events() const { return m_events; }
    // The client area widget (the central widget).
    QWidget* Client() const;
    // The action of command id, made on first use.
    QAction* CommandAction(unsigned id);

    void SetFrameButtons(bool systemMenu, bool minimize, bool maximize) override;
    void SetSizingBorder(bool sizingBorder) override;
    void SetTitle(const std::string& title) override;
    void SetIcon(const char* const* xpm) override;
    int AddMenuPopup(const std::string& text) override;
    void AddMenuItem(int popup, unsigned id, const std::string& text) override;
    void AddMenuSeparator(int popup) override;
    void SetMenuBarVisible(bool visible) override;
    void ShowMenu(const HostMenuState& state) override;
    void SetCommandEnabled(unsigned id, bool enabled) override;
    std::unique_ptr<HostToolBar> CreateToolBar() override;
    std::unique_ptr<HostStatusBar> CreateStatusBar() override;
    HostRect Geometry() const override;
    HostMargins Decorations() const override;
    bool IsPlaced() const override;
    void SetGeometry(const HostRect& area) override;
    void Resize(int width, int height) override;
    void Move(int x, int y) override;
    bool IsMinimized() const override;
    void Minimize() override;
    void Restore() override;
    void Show() override;
    void Hide() override;
    void Close() override;
    HostSize ClientSize() const override;
    HostImage& ClientImage() override;
    void RepaintClient(const HostRect& area) override;
    void PaintClient() override;
    void EnterDisplayMode(int width, int height) override;
    void ShowDisplayPage(const HostImage& page) override;
    void LeaveDisplayMode() override;
    bool InDisplayMode() const override;
    const HostImage& DisplayPage() const override;
    std::chrono::steady_clock::time_point LastRefresh() const override;
    bool IsActive() const override;
    void SetCursor(HostCursor cursor) override;
    void UnsetCursor() override;
    void Post(std::function<void()> call) override;

protected:
    // Where the display mode shows the window: the whole screen.
    virtual void FillScreen() { showFullScreen(); }

    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    class ClientWidget;
    friend class ClientWidget;
    // Without a sizing border and outside the display mode: holds the window
    // at size; otherwise, or with an empty size, lifts the hold.
    void HoldSize(const QSize& size);
    // Asks the toolbar and the status line to paint themselves again.
    void RepaintBars();
    // Whether watched is one of this window's widgets or of its popups.
    bool IsOwnWidget(QObject* watched) const;
    // The pointer on the menu bar, reported instead of what the menu bar
    // would do with it; true when the event is used up.
    bool ReportMenuBarPointer(QEvent* event);
    void PaintClientEvent(QPaintEvent* event);
    void ResizeClient(const QSize& size);
    // Where the page is shown on the client, in device pixels.
    PageScale PictureScale() const;
    // The same rectangle in the client's own (logical) pixels.
    QRect LogicalPicture(const PageScale& scale) const;
    void PaintDisplayPage(QPainter& painter, const QRegion& region);
    // The client image over region. At a whole-number pixel size above 1 the
    // scaler enlarges it straight into the window's backing store: Qt's own
    // scaled drawing cost more than the demo's rendering.
    void PaintClientImage(QPainter& painter, const QRegion& region);

    HostWindowEvents& m_events;
    ClientWidget* m_client;
    HostImage m_clientImage;
    HostImage m_displayPage;
    // How the page is enlarged (QUIL_SCALE): by OpenGL as it says; without
    // it, nearest-neighbour into the rectangle it gives.
    ScaleFilter m_filter;
    // The page drawn by OpenGL, shown over the client in the display mode;
    // null where the desktop has no OpenGL. Made with the window, so that
    // the window is made for OpenGL from the start.
    GlPageView* m_glView = nullptr;
    // When the OpenGL view's last frame reached the screen: the phase of
    // the screen's refreshes.
    std::chrono::steady_clock::time_point m_lastSwap;
    // Without OpenGL: the page enlarged to the picture where painted.
    NearestScaler m_scaler;
    // The client image at the window's device pixel size, enlarged where painted.
    NearestScaler m_clientScaler;
    std::map<unsigned, QAction*> m_actions;
    QList<class QMenu*> m_popups;
    class QMenuBar* m_menuBar = nullptr;
    MenuBarStyle* m_menuBarStyle = nullptr;
    // The popup under way in `ShowMenu`: what it does is not reported back.
    bool m_showingMenu = false;
    int m_pointedTitle = -1;  // the title the pointer is on, -1: none
    bool m_inDisplayMode = false;
    bool m_painting = false;
    bool m_repaintingClient = false;
    bool m_sizingBorder = true;
    bool m_passingKeyOn = false;  // a key the owner left goes on to its widget
};
