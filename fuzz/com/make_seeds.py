#!/usr/bin/env python3
"""Writes the binary seeds of fuzz_variant_stream (the text seeds are kept as written)."""
import os
import struct

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "seeds", "variant")
# The persistent blob's class identifier, as the stream form writes it.
BLOB = struct.pack("<IHH", 0xF6F07540, 0x42EC, 0x11CE) + bytes([0x81, 0x35, 0x00, 0xAA, 0x00, 0x4B, 0xB8, 0x51])


def u16(v):
    return struct.pack("<H", v & 0xFFFF)


def u32(v):
    return struct.pack("<I", v & 0xFFFFFFFF)


def string(text):
    data = text.encode("utf-8")
    return u16(8) + u32(len(data)) + data


def write(name, data):
    path = os.path.join(HERE, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


write("readme_example.bin", u16(11) + u16(-1) + u16(2) + u16(-2) + string("Hi"))
write("every_type.bin",
      u16(0) + u16(1) + u16(2) + u16(-32768) + u16(3) + u32(-2147483633) + u16(4) + struct.pack("<f", 1.5)
      + u16(5) + struct.pack("<d", -0.1) + string("Pattern \"A\"\n") + u16(10) + u32(0x80020004)
      + u16(11) + u16(1) + u16(9) + bytes(16) + u32(0))
write("blob_object.bin", u16(9) + BLOB + u32(7) + u32(3) + bytes([0x01, 0x02, 0xFF]) + u16(11) + u16(0))
write("malformed/unknown_type.bin", u16(7) + u32(1))
write("malformed/string_past_end.bin", u16(8) + u32(10) + b"short")
write("malformed/unregistered_class.bin", u16(9) + bytes(range(1, 17)) + u32(0))
write("malformed/blob_length_past_payload.bin", u16(9) + BLOB + u32(4) + u32(100))
