#!/usr/bin/env python3
"""Compares two raw frame files (64000 palette indices, then 256 RGB triples
per frame): the Windows build's run and quil-render's. Every frame must be
equal byte for byte.

usage: compare_frames.py WINDOWS.raw LINUX.raw
"""
import sys

FRAME = 64000 + 768


def main(windows_path, linux_path):
    with open(windows_path, 'rb') as windows, open(linux_path, 'rb') as linux:
        n = 0
        while True:
            a, b = windows.read(FRAME), linux.read(FRAME)
            if not a and not b:
                break
            if len(a) != FRAME or len(b) != FRAME:
                print(f'frame {n}: the runs have different lengths')
                return 1
            if a != b:
                if a[64000:] != b[64000:]:
                    print(f'frame {n}: the colours differ')
                else:
                    differing = sum(1 for i in range(64000) if a[i] != b[i])
                    print(f'frame {n}: {differing} pixels differ')
                return 1
            n += 1
    print(f'{n} frames, all equal byte for byte')
    return 0


if __name__ == '__main__':
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip())
    sys.exit(main(sys.argv[1], sys.argv[2]))
