#!/usr/bin/env python3
"""Writes the packed-DIB seeds of fuzz_packed_dib."""
import os
import struct

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "seeds", "packed_dib")


def header(width, height, bits, compression=0):
    return struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, compression, 0, 0, 0, 0, 0)


def stride(width, bits):
    return ((width * bits + 31) // 32) * 4


def rows(width, height, bits):
    """Rows with a different byte in every place, so each pixel draws its own colour."""
    size = stride(width, bits) * abs(height)
    return bytes((i * 37 + 11) & 0xFF for i in range(size))


def grey_table():
    return b"".join(bytes([i, 255 - i, (i * 3) & 0xFF, 0]) for i in range(256))


def write(name, data):
    path = os.path.join(HERE, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


write("index8_3x2.dib", header(3, 2, 8) + grey_table() + rows(3, 2, 8))
write("rgb565_bitfields_2x2.dib",
      header(2, 2, 16, 3) + struct.pack("<III", 0xF800, 0x07E0, 0x001F) + rows(2, 2, 16))
write("rgb555_plain_3x1.dib", header(3, 1, 16) + rows(3, 1, 16))
write("bgr24_top_down_3x2.dib", header(3, -2, 24) + rows(3, 2, 24))
write("bgrx32_2x2.dib", header(2, 2, 32) + rows(2, 2, 32))
write("bgr24_12x12.dib", header(12, 12, 24) + rows(12, 12, 24))
# At least 8 x 8, so the 1:1 corner draw is checked pixel by pixel.
write("index8_top_down_9x8.dib", header(9, -8, 8) + grey_table() + rows(9, 8, 8))
write("rgb565_bitfields_8x9.dib",
      header(8, 9, 16, 3) + struct.pack("<III", 0xF800, 0x07E0, 0x001F) + rows(8, 9, 16))
write("rgb555_bitfields_10x8.dib",
      header(10, 8, 16, 3) + struct.pack("<III", 0x7C00, 0x03E0, 0x001F) + rows(10, 8, 16))
write("bgrx32_top_down_8x8.dib", header(8, -8, 32) + rows(8, 8, 32))
write("malformed/index4.dib", header(2, 2, 4) + bytes(64) + rows(2, 2, 4))
write("malformed/index8_one_byte_short.dib", (header(3, 2, 8) + grey_table() + rows(3, 2, 8))[:-1])
write("malformed/bitfields_other_masks.dib",
      header(2, 2, 16, 3) + struct.pack("<III", 0x00FF, 0xFF00, 0) + rows(2, 2, 16))
