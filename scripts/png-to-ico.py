#!/usr/bin/env python3
"""Puts PNG pictures of one icon at several square sizes into a Windows .ico
file, each as a PNG entry (what Windows reads from Vista on).

usage: png-to-ico.py OUT.ico PICTURE.png...
"""
import struct
import sys


def png_size(data):
    if data[:8] != b'\x89PNG\r\n\x1a\n' or data[12:16] != b'IHDR':
        raise ValueError('not a PNG picture')
    return struct.unpack('>II', data[16:24])


def main(out, pictures):
    entries = []
    for path in pictures:
        with open(path, 'rb') as picture:
            data = picture.read()
        width, height = png_size(data)
        if width != height or not 1 <= width <= 256:
            raise ValueError(f'{path}: {width} x {height} is no icon size')
        entries.append((width, data))
    header = struct.pack('<HHH', 0, 1, len(entries))
    offset = len(header) + 16 * len(entries)
    directory = b''
    for size, data in entries:
        # 256 is written as 0.
        directory += struct.pack('<BBBBHHII', size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(out, 'wb') as ico:
        ico.write(header + directory + b''.join(data for _, data in entries))


if __name__ == '__main__':
    if len(sys.argv) < 3:
        sys.exit(__doc__.strip())
    main(sys.argv[1], sys.argv[2:])
