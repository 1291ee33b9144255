// Construction order of the program's global objects, which live in different
// libraries; the toolchain constructs them in this order and destroys them in
// reverse. The numbers live in the lowest folder that holds such a global
// (the pack archive), so that every folder above may include them.
#pragma once

#define QUIL_GLOBAL_ORDER_FONT8 1001
#define QUIL_GLOBAL_ORDER_FONT16 1002
#define QUIL_GLOBAL_ORDER_APP 1003
#define QUIL_GLOBAL_ORDER_SCREEN_MANAGER 1004
#define QUIL_GLOBAL_ORDER_TITLE_SCENE 1005
#define QUIL_GLOBAL_ORDER_DEMO_SCENE 1006
#define QUIL_GLOBAL_ORDER_PACK_ARCHIVE 1007

// Place after a global's name: `Type theApp GLOBAL_ORDER(QUIL_GLOBAL_ORDER_APP);`
#define GLOBAL_ORDER(n) __attribute__((init_priority(n)))
