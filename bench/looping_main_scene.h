// The run the in-process benchmarks time: the main scene from the first
// frame on, one 16 ms tick a frame, repeating with LOOP.
#pragma once

#include "app/resources/resource_ids.h"
#include "tools/quil-render/render_options.h"

inline RenderOptions LoopingMainScene() {
    RenderOptions options;
    options.fps = {125, 2};
    options.keys = {{0, RenderKey::Space}};
    options.optionBoxes = {IDC_LOOP};
    return options;
}
