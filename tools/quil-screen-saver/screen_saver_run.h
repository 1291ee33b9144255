// The real program as a Windows screen saver: the application object
// starts its main window as always (pack, fonts, title scene, fit, full
// screen), LOOP ticked and the kept choices applied; the title stands for
// three seconds, then Start, as Space does, so that the tunnel plays again
// and again. Full screen (preview 0) it ends on a key, a click or a move of
// the pointer; in a preview window it draws inside that window and ends
// when the window goes. It answers no box: what the program would have
// said ends it with status 1.
#pragma once

#include <cstdint>

#include "tools/quil-screen-saver/screen_saver_settings.h"

int RunScreenSaver(const ScreenSaverSettings& settings, std::uintptr_t preview);
