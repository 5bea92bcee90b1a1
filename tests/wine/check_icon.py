#!/usr/bin/env python3
"""The Windows icon holds every size Explorer's views ask for, and the designs as drawn.

    check_icon.py hueplate.ico [OUT_FOLDER]

Lists each image (size, bits per pixel, BMP or PNG); with OUT_FOLDER, writes the PNG there
for a person to look at. Fails unless the icon holds exactly: 16 and 32 at 4 bits (the designs),
16, 24, 32 and 48 at 32 bits, and 256 at 32 bits as PNG.
"""
import struct
import sys

data = open(sys.argv[1], "rb").read()
_, kind, count = struct.unpack("<HHH", data[:6])
found = set()
for i in range(count):
    width, height, _, _, _, bits, size, offset = struct.unpack(
        "<BBBBHHII", data[6 + 16 * i:22 + 16 * i])
    width, height = width or 256, height or 256
    image = data[offset:offset + size]
    form = "PNG" if image[:4] == b"\x89PNG" else "BMP"
    if form == "PNG":
        png_width, png_height = struct.unpack(">II", image[16:24])
        if (png_width, png_height) != (width, height):
            sys.exit(f"FAIL: the {width} pixel PNG is {png_width}x{png_height}")
        if len(sys.argv) > 2:
            open(f"{sys.argv[2]}/icon-{width}.png", "wb").write(image)
    else:
        header_width, header_height, _, header_bits = struct.unpack("<iiHH", image[4:16])
        if (header_width, header_height // 2, header_bits) != (width, height, bits):
            sys.exit(f"FAIL: the {width} pixel image's header does not agree with the directory")
    print(f"{width}x{height} {bits} bits {form}")
    found.add((width, height, bits, form))
wanted = {(16, 16, 4, "BMP"), (32, 32, 4, "BMP"), (16, 16, 32, "BMP"), (24, 24, 32, "BMP"),
          (32, 32, 32, "BMP"), (48, 48, 32, "BMP"), (256, 256, 32, "PNG")}
if kind != 1 or found != wanted or count != len(wanted):
    sys.exit(f"FAIL: the icon holds {sorted(found)}, not {sorted(wanted)}")
print("icon: every size")
