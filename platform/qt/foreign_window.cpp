#include "platform/qt/foreign_window.h"

#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QWindow>
#include <cstdio>
#include <cstdlib>

#include "platform/qt/x_connection.h"

namespace {

// The screen that DISPLAY names, the one Qt draws on.
const xcb_screen_t* DisplayScreen(xcb_connection_t* connection) {
    char* host = nullptr;
    int display = 0;
    int screenNumber = 0;
    if (xcb_parse_display(nullptr, &host, &display, &screenNumber) == 0) screenNumber = 0;
    std::free(host);
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem > 1; ++i) xcb_screen_next(&screens);
    return screens.data;
}

// The class of a visual of the screen (XCB_VISUAL_CLASS_...), or -1.
int VisualClass(const xcb_screen_t* screen, xcb_visualid_t visual) {
    for (xcb_depth_iterator_t depths = xcb_screen_allowed_depths_iterator(screen); depths.rem;
         xcb_depth_next(&depths))
        for (xcb_visualtype_iterator_t visuals = xcb_depth_visuals_iterator(depths.data);
             visuals.rem; xcb_visualtype_next(&visuals))
            if (visuals.data->visual_id == visual) return visuals.data->_class;
    return -1;
}

std::string WindowName(ForeignWindow::WindowId id) {
    char name[16];
    std::snprintf(name, sizeof name, "0x%x", unsigned(id));
    return name;
}

}  // namespace

std::unique_ptr<ForeignWindow> ForeignWindow::Open(WindowId id, std::string& error) {
    xcb_connection_t* connection = XConnection();
    if (connection == nullptr) {
        error = "not on an X server";
        return nullptr;
    }
    const xcb_screen_t* screen = DisplayScreen(connection);
    if (id == 0) id = screen->root;
    // Its size and its end come as events of its structure, which this
    // connection asks for in addition to what it asked for already (Qt
    // listens to the root window itself). The mask is this client's own:
    // the window is not changed for anyone else.
    xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, id), nullptr);
    if (attributes == nullptr) {
        error = "there is no window " + WindowName(id);
        return nullptr;
    }
    const bool inputOnly = attributes->_class == XCB_WINDOW_CLASS_INPUT_ONLY;
    const xcb_visualid_t visual = attributes->visual;
    const std::uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    std::free(attributes);
    if (inputOnly) {
        error = "window " + WindowName(id) + " cannot be drawn in";
        return nullptr;
    }
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr);
    if (geometry == nullptr) {
        error = "there is no window " + WindowName(id);
        return nullptr;
    }
    const QSize size(geometry->width, geometry->height);
    const xcb_window_t root = geometry->root;
    std::free(geometry);
    // Qt draws on DISPLAY's screen alone, and in true colour: a window
    // elsewhere, or of a palette visual, would show nothing or black.
    if (root != screen->root) {
        error = "window " + WindowName(id) + " is on another screen than DISPLAY's";
        return nullptr;
    }
    const int visualClass = VisualClass(screen, visual);
    if (visualClass != XCB_VISUAL_CLASS_TRUE_COLOR &&
        visualClass != XCB_VISUAL_CLASS_DIRECT_COLOR) {
        error = "window " + WindowName(id) + " has no true-colour visual to draw with";
        return nullptr;
    }
    xcb_change_window_attributes(connection, id, XCB_CW_EVENT_MASK, &mask);
    return std::unique_ptr<ForeignWindow>(new ForeignWindow(id, size));
}

ForeignWindow::ForeignWindow(WindowId id, QSize size)
    : m_id(id), m_size(size), m_window(QWindow::fromWinId(id)) {
    QCoreApplication::instance()->installNativeEventFilter(this);
}

ForeignWindow::~ForeignWindow() {
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool ForeignWindow::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & ~0x80) {
        case 0:
            // Once the window is gone, so are the windows of ours inside it:
            // the errors about them on the way out concern nobody.
            return m_gone;
        case XCB_CONFIGURE_NOTIFY: {
            const auto* configure = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
            const QSize size(configure->width, configure->height);
            if (configure->window != m_id || size == m_size) return false;
            m_size = size;
            if (m_resizeHandler) m_resizeHandler(size);
            return false;
        }
        case XCB_DESTROY_NOTIFY: {
            const auto* destroy = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
            if (destroy->window != m_id || m_gone) return false;
            m_gone = true;
            if (m_goneHandler) m_goneHandler();
            return false;
        }
        default:
            return false;
    }
}
