/*
 * Asks the global application object for its X11 interface; Qt keeps owning the connection.
 */
#include "platform/qt/x_connection.h"

#include <QGuiApplication>

xcb_connection_t* XConnection() {
    if (qGuiApp == nullptr) return nullptr;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}
