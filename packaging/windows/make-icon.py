"""Packs PNG pictures of the book's icon, one a size, into one Windows icon file (.ico): the
installer's own icon, the Start-menu entry's and the one Add/Remove Programs shows. Each
picture is kept as the PNG it is, which Windows reads in an icon since Vista.

    make-icon.py OUT.ico PICTURE.png...

The pictures are square and at most 256 px wide; they go in as given."""

import struct
import sys


def png_size(data, name):
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        sys.exit("make-icon: %s is no PNG" % name)
    width, height = struct.unpack(">II", data[16:24])
    if width != height or not 0 < width <= 256:
        sys.exit("make-icon: %s is %d x %d, not square and at most 256 px" % (name, width, height))
    return width


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    out, names = sys.argv[1], sys.argv[2:]
    pictures = []
    for name in names:
        with open(name, "rb") as f:
            data = f.read()
        pictures.append((png_size(data, name), data))
    # The header (reserved, type 1 = icon, count), then one 16-byte entry a picture (width and
    # height, where 0 means 256; no palette; one plane; 32 bits a pixel; its length and where
    # it starts), then the pictures themselves.
    icon = struct.pack("<HHH", 0, 1, len(pictures))
    offset = 6 + 16 * len(pictures)
    for size, data in pictures:
        side = 0 if size == 256 else size
        icon += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    icon += b"".join(data for _, data in pictures)
    with open(out, "wb") as f:
        f.write(icon)


main()
