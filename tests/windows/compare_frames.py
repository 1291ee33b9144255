#!/usr/bin/env python3
"""Compares two raw frame files (64000 palette indices, then 256 RGB triples
per frame): the Windows build's run and quil-render's.

Every frame must be equal byte for byte, except where the serif title face
is drawn (the ending screen's title): GDI under Wine rasterises it with
other hinting than Qt does, so such a frame may differ from quil-render's
only in pixels that show the title text's colours (42, 43) on one side,
at most MAX_TITLE_PIXELS of them, with the same colours.

usage: compare_frames.py WINDOWS.raw LINUX.raw
"""
import sys

FRAME = 64000 + 768
TITLE_COLOURS = {42, 43}
MAX_TITLE_PIXELS = 2000


def main(windows_path, linux_path):
    with open(windows_path, 'rb') as windows, open(linux_path, 'rb') as linux:
        equal = title = 0
        worst = 0
        n = 0
        while True:
            a, b = windows.read(FRAME), linux.read(FRAME)
            if not a and not b:
                break
            if len(a) != FRAME or len(b) != FRAME:
                print(f'frame {n}: the runs have different lengths')
                return 1
            if a == b:
                equal += 1
            else:
                if a[64000:] != b[64000:]:
                    print(f'frame {n}: the colours differ')
                    return 1
                differing = [i for i in range(64000) if a[i] != b[i]]
                if any(a[i] not in TITLE_COLOURS and b[i] not in TITLE_COLOURS for i in differing):
                    print(f'frame {n} differs beyond the title text')
                    return 1
                if len(differing) > MAX_TITLE_PIXELS:
                    print(f'frame {n}: {len(differing)} pixels of the title text differ')
                    return 1
                title += 1
                worst = max(worst, len(differing))
            n += 1
    print(f'{n} frames: {equal} equal byte for byte, {title} differ in the title text alone '
          f'(at most {worst} pixels)')
    return 0


if __name__ == '__main__':
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip())
    sys.exit(main(sys.argv[1], sys.argv[2]))
