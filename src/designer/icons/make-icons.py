#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 TuoCompletion authors
# SPDX-License-Identifier: MIT
"""Draws the widget box icons of the Designer plugin (PNG, so Designer needs no SVG plugin).

Run from this folder after changing a drawing; the PNG files are committed.
"""
import struct
import zlib

SIZE = 32
SS = 4  # supersampling per axis, for smooth edges

FRAME = (70, 80, 95)
FIELD = (255, 255, 255)
TEXT = (40, 40, 40)
SUGGEST = (150, 165, 200)
BUTTON = (225, 230, 238)
ACCENT = (40, 110, 200)


def rounded_rect(x0, y0, x1, y1, r):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def triangle_down(cx, cy, w, h):
    def inside(x, y):
        if not (cy - h / 2 <= y <= cy + h / 2):
            return False
        half = (cy + h / 2 - y) / h * w / 2
        return abs(x - cx) <= half
    return inside


def ring(cx, cy, r_out, r_in):
    return lambda x, y: r_in * r_in <= (x - cx) ** 2 + (y - cy) ** 2 <= r_out * r_out


def field(x1):
    """A text field from the left edge to x1: frame, white inside, typed text, a cursor, a suggestion."""
    return [
        (rounded_rect(1, 8, x1, 24, 3), FRAME),
        (rounded_rect(2.2, 9.2, x1 - 1.2, 22.8, 2), FIELD),
        (rect(5, 13, 11, 19), TEXT),
        (rect(12, 11.5, 12.8, 20.5), ACCENT),
        (rect(14, 13, min(20, x1 - 4), 19), SUGGEST),
    ]


def combo():
    return field(31) + [
        (rect(21, 9.2, 29.8, 22.8), BUTTON),
        (rect(20.4, 9.2, 21, 22.8), FRAME),
        (triangle_down(25.4, 16.5, 6, 4), FRAME),
    ]


def history():
    # The combo box with a clock in its upper left corner: it remembers earlier entries.
    return combo() + [
        (lambda x, y: (x - 7) ** 2 + (y - 7) ** 2 <= 6.5 ** 2, FIELD),
        (ring(7, 7, 6, 4.6), ACCENT),
        (rect(6.4, 3.5, 7.6, 7.6), ACCENT),
        (rect(6.4, 6.4, 9.8, 7.6), ACCENT),
    ]


def render(layers):
    rows = []
    for py in range(SIZE):
        row = bytearray([0])  # filter type: none
        for px in range(SIZE):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SS):
                for sx in range(SS):
                    x = px + (sx + 0.5) / SS
                    y = py + (sy + 0.5) / SS
                    colour = None
                    for inside, c in layers:
                        if inside(x, y):
                            colour = c
                    if colour:
                        acc[0] += colour[0]
                        acc[1] += colour[1]
                        acc[2] += colour[2]
                        acc[3] += 1
            n = acc[3]
            if n:
                row += bytes([round(acc[0] / n), round(acc[1] / n), round(acc[2] / n), round(255 * n / SS / SS)])
            else:
                row += bytes([0, 0, 0, 0])
        rows.append(bytes(row))
    return b"".join(rows)


def png(pixels):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(pixels, 9)) + chunk(b"IEND", b"")


for name, layers in (("tuolineedit", field(31)), ("tuocombobox", combo()), ("tuohistorycombobox", history())):
    with open(name + ".png", "wb") as f:
        f.write(png(render(layers)))
