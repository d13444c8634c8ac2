#!/usr/bin/env python3
"""Writes the seeds of fuzz_hypertext_display: small documents in the target's input layout."""
import os
import struct

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "seeds")


def header(width, height, switches, runs, paragraphs, links, references, slots):
    return bytes([width // 2, height, switches, runs, paragraphs, links, references, slots])


def run(first, last, font=0, colour=0, hidden=0):
    return struct.pack("<iiIiB3x", first, last, colour, font, hidden)


def paragraph(first, last, left=0, right=0, first_line=0, spacing=0, align=0, kinds=0, stops=None):
    stops = stops or [720 * (k + 1) for k in range(32)]
    return (struct.pack("<iihhh6xhhHhh", first, last, left, right, first_line, spacing, 0, align, 60, 30)
            + struct.pack("<32h", *stops) + struct.pack("<H", kinds))


def link(start, end, user_id, link_type):
    return struct.pack("<iiih2x", start, end, user_id, link_type)


def reference(frame, link_type, user_id, text_index):
    return struct.pack("<hhii", frame, link_type, user_id, text_index)


def write(name, data):
    os.makedirs(HERE, exist_ok=True)
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


text = b"Cross-stitch\tkits; wool=floss\r\n\r\nA well-known 3.75 pattern.\rEnd"
n = len(text)
write("paragraphs_links_frames.bin",
      header(120, 80, 0x26, 3, 2, 2, 2, 2)
      + run(0, 11) + run(12, 30, 1, 3) + run(31, n - 1, 0, 0, 1)
      + paragraph(0, 32, left=360, first_line=-180, kinds=1) + paragraph(33, n - 1, align=1)
      + link(0, 11, 5, 1) + link(14, 40, 6, 2)
      + reference(0, 1, 9, 0) + reference(1, 2, 0, 33)
      + text)
write("plain_narrow.bin", header(16, 30, 0x81, 1, 1, 0, 0, 0) + run(0, 9) + paragraph(0, 9) + b"aaaa bbbb")
write("broken_records.bin",
      header(60, 40, 0x11, 2, 1, 1, 1, 1)
      + run(5, 2, 7) + run(-3, 900, -1, 99) + paragraph(10, -4, right=30000) + link(-5, 4000, 1, -1)
      + reference(-2, 300, 4, -7) + b"xyz\t\t\r")
