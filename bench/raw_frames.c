/* Turns quil-render's raw frames (64000 palette indices, then 256 RGB
 * triples, a frame after another) on standard input into plain frames for
 * ffmpeg on standard output, so that bench/export_vs_ffmpeg.sh can hand
 * ffmpeg the same pictures quil-render encodes:
 *   raw_frames indices      the 320 x 200 indices alone (8-bit grey)
 *   raw_frames bgr0 K       each pixel's colour, enlarged K x K, as B, G, R, 0 */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum { kWidth = 320, kHeight = 200, kPixels = kWidth * kHeight, kFrameBytes = kPixels + 768 };

int main(int argc, char** argv) {
    const int colours = argc >= 2 && strcmp(argv[1], "bgr0") == 0;
    const int scale = colours && argc >= 3 ? atoi(argv[2]) : 1;
    if ((argc < 2 || (!colours && strcmp(argv[1], "indices") != 0)) || scale < 1 || scale > 8) {
        fprintf(stderr, "usage: raw_frames indices | raw_frames bgr0 K\n");
        return 2;
    }
    static uint8_t frame[kFrameBytes];
    const size_t rowBytes = (size_t)kWidth * scale * 4;
    uint8_t* rows = malloc(rowBytes * scale);
    while (fread(frame, 1, kFrameBytes, stdin) == kFrameBytes) {
        if (!colours) {
            if (fwrite(frame, 1, kPixels, stdout) != kPixels) return 1;
            continue;
        }
        uint32_t table[256];
        for (int i = 0; i < 256; ++i) {
            const uint8_t* rgb = frame + kPixels + 3 * i;
            table[i] = (uint32_t)rgb[2] | (uint32_t)rgb[1] << 8 | (uint32_t)rgb[0] << 16;
        }
        for (int y = 0; y < kHeight; ++y) {
            uint32_t* out = (uint32_t*)rows;
            for (int x = 0; x < kWidth; ++x)
                for (int k = 0; k < scale; ++k) *out++ = table[frame[y * kWidth + x]];
            for (int k = 1; k < scale; ++k) memcpy(rows + k * rowBytes, rows, rowBytes);
            if (fwrite(rows, 1, rowBytes * scale, stdout) != rowBytes * scale) return 1;
        }
    }
    return 0;
}
