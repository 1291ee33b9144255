#include "platform/qt/font_config_loading.h"

#include <fontconfig/fontconfig.h>

#include <system_error>

FontConfigLoading::FontConfigLoading() {
    try {
        // Qt's font database starts with FcInit too, which then finds the
        // current configuration made and returns.
        m_thread = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
    }
}

FontConfigLoading::~FontConfigLoading() { Wait(); }

void FontConfigLoading::Wait() {
    if (m_thread.joinable()) m_thread.join();
}
