/* Preloaded into quil by bench/cpu_use.sh: notes the time (the boot clock of
 * /proc/uptime) of every picture the process hands to the X server (a
 * shared-memory image of at least 320 x 200 pixels, or an OpenGL buffer swap)
 * and writes the times, in microseconds, one a line, to the file
 * PRESENT_PROBE_OUT at exit. The program itself is unchanged; this measures
 * it from outside its code. Only the process it was preloaded into writes:
 * the helpers that process starts (Qt's dbus-launch and dbus-daemon) get
 * neither the probe nor its file, and a forked copy that exits does not
 * write the parent's times. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

typedef struct {
    unsigned int sequence;
} cookie;

enum { kCapacity = 1 << 20 };
static int64_t times[kCapacity];
static int count;
static pid_t owner;
static char path[4096];

__attribute__((constructor)) static void Start(void) {
    const char* out = getenv("PRESENT_PROBE_OUT");
    if (out && strlen(out) < sizeof path) strcpy(path, out);
    owner = getpid();
    unsetenv("LD_PRELOAD");
    unsetenv("PRESENT_PROBE_OUT");
}

/* The library that defines name, which Qt's platform plugin loads privately
 * (so RTLD_NEXT does not see it). */
static void* Next(const char* library, const char* name) {
    void* found = dlsym(RTLD_NEXT, name);
    if (found) return found;
    void* handle = dlopen(library, RTLD_NOW | RTLD_NOLOAD);
    if (!handle) handle = dlopen(library, RTLD_NOW);
    return handle ? dlsym(handle, name) : NULL;
}

static void Note(void) {
    struct timespec now;
    clock_gettime(CLOCK_BOOTTIME, &now);
    if (count < kCapacity) times[count++] = (int64_t)now.tv_sec * 1000000 + now.tv_nsec / 1000;
}

cookie xcb_shm_put_image(void* c, uint32_t drawable, uint32_t gc, uint16_t total_width,
                         uint16_t total_height, uint16_t src_x, uint16_t src_y, uint16_t src_width,
                         uint16_t src_height, int16_t dst_x, int16_t dst_y, uint8_t depth,
                         uint8_t format, uint8_t send_event, uint32_t shmseg, uint32_t offset) {
    static cookie (*next)(void*, uint32_t, uint32_t, uint16_t, uint16_t, uint16_t, uint16_t,
                          uint16_t, uint16_t, int16_t, int16_t, uint8_t, uint8_t, uint8_t,
                          uint32_t, uint32_t);
    if (!next) next = Next("libxcb-shm.so.0", "xcb_shm_put_image");
    if ((int)src_width * src_height >= 320 * 200) Note();
    return next(c, drawable, gc, total_width, total_height, src_x, src_y, src_width, src_height,
                dst_x, dst_y, depth, format, send_event, shmseg, offset);
}

void glXSwapBuffers(void* display, unsigned long drawable) {
    static void (*next)(void*, unsigned long);
    if (!next) next = Next("libGLX.so.0", "glXSwapBuffers");
    Note();
    next(display, drawable);
}

__attribute__((destructor)) static void Write(void) {
    if (getpid() != owner || path[0] == 0) return;
    FILE* out = fopen(path, "w");
    if (!out) return;
    for (int i = 0; i < count; ++i) fprintf(out, "%lld\n", (long long)times[i]);
    fclose(out);
}
