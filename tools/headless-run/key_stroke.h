// The key and modifiers a run's key stands for, as a host that reports
// Windows' virtual keys hands them to the program.
#pragma once

#include "tools/headless-run/run_options.h"

struct KeyStroke {
    unsigned virtualKey;
    unsigned modifiers;  // `kHost*` bits
};

KeyStroke StrokeOf(RenderKey key);
