/*
 * Decides from the window system's name and what it offers whether trying OpenGL is worthwhile. On
 * X it asks the server for extensions, on Wayland it looks for render nodes, and where it cannot
 * tell it answers true.
 */
#include "platform/qt/direct_rendering.h"

#include <xcb/xcb.h>

#include <QDir>
#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/qt/x_connection.h"

namespace {

// Waits for the server's answer. A failed request gives a null reply and counts as absent; the
// reply belongs to the caller, and free accepts null.
bool HasExtension(xcb_connection_t* connection, const char* name) {
    const xcb_query_extension_cookie_t cookie =
        xcb_query_extension(connection, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_query_extension_reply_t* reply = xcb_query_extension_reply(connection, cookie, nullptr);
    const bool present = reply != nullptr && reply->present != 0;
    std::free(reply);
    return present;
}

}  // namespace

bool DirectRenderingPossible() {
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb")) {
        xcb_connection_t* connection = XConnection();
        if (connection == nullptr) return true;
        // One match is enough, so later names are not asked for.
        for (const char* extension : {"DRI3", "DRI2", "NV-GLX"})
            if (HasExtension(connection, extension)) return true;
        return false;
    }
    // Device nodes are listed only with the QDir::System filter.
    if (platform.startsWith(QLatin1String("wayland")))
        return !QDir(QStringLiteral("/dev/dri"))
                    .entryList({QStringLiteral("renderD*")}, QDir::System)
                    .isEmpty();
    return true;
}
