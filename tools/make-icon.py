#!/usr/bin/env python3
"""Draw the application icon (a closed padlock) and write it as a Windows .ico file.

    tools/make-icon.py [--ico res/veltrum.ico] [--preview build/icon-preview.png]
    tools/make-icon.py --locked [--ico res/veltrum-locked.ico]

--locked draws the tray icon shown while a lock is on: the same padlock with a red body, in the
small sizes the notification area uses (16, 20, 24, 32).

Python 3 standard library only. The output is deterministic: the same script always writes the
same bytes. Every size is drawn from geometry snapped to that size's pixel grid (so the straight
edges stay sharp at 16 px) and anti-aliased by supersampling. Sizes up to 64 px are stored as
32-bit BMP entries (BGRA with alpha, height doubled, AND mask); 256 px is stored as PNG.
"""

import argparse
import math
import os
import struct
import zlib

BMP_SIZES = (16, 20, 24, 32, 40, 48, 64)
PNG_SIZES = (256,)

# Colours (sRGB).
SHACKLE_EDGE = (0x4a, 0x51, 0x59)      # outline of the shackle
SHACKLE_DARK = (0x9c, 0xa5, 0xae)      # silver, at the sides of the bar
SHACKLE_LIGHT = (0xf4, 0xf6, 0xf8)     # silver, along the middle of the bar
BODY_EDGE = (0x1b, 0x1f, 0x24)         # outline of the body
BODY_TOP = (0x7a, 0x84, 0x8f)          # steel, top of the body
BODY_BOTTOM = (0x3a, 0x41, 0x49)       # steel, bottom of the body
BODY_SHINE = (0xa4, 0xad, 0xb7)        # the bevel along the top edge
KEYHOLE = (0x0c, 0x0e, 0x11)

# The body while a lock is on: signal red, so the tray tells it at a glance at 16 px.
LOCKED_BODY = {
    "BODY_EDGE": (0x4a, 0x0b, 0x07),
    "BODY_TOP": (0xe8, 0x4a, 0x2e),
    "BODY_BOTTOM": (0xa3, 0x1c, 0x10),
    "BODY_SHINE": (0xf6, 0x8e, 0x74),
}
LOCKED_SIZES = (16, 20, 24, 32)


def lerp(a, b, t):
    t = min(1.0, max(0.0, t))
    return tuple(x + (y - x) * t for x, y in zip(a, b))


# ---- Signed distances (negative inside), in pixels

def rounded_rect(px, py, x0, y0, x1, y1, r):
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2 - r, (y1 - y0) / 2 - r
    qx, qy = abs(px - cx) - hx, abs(py - cy) - hy
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - r


def segment(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)
    t = min(1.0, max(0.0, t))
    return math.hypot(px - (ax + dx * t), py - (ay + dy * t))


def shackle_centre_distance(px, py, g):
    """Distance to the shackle's centre line: an upper half circle continued by two legs."""
    cx, cy, r, bottom = g["cx"], g["arc_y"], g["arc_r"], g["leg_bottom"]
    if py <= cy:
        arc = abs(math.hypot(px - cx, py - cy) - r)
    else:
        arc = float("inf")
    left = segment(px, py, cx - r, cy, cx - r, bottom)
    right = segment(px, py, cx + r, cy, cx + r, bottom)
    return min(arc, left, right)


def keyhole(px, py, g):
    circle = math.hypot(px - g["cx"], py - g["key_y"]) - g["key_r"]
    # A slot that widens downwards, from the circle's centre to the bottom.
    top, bottom = g["key_y"], g["key_bottom"]
    t = (py - top) / (bottom - top)
    half = g["slot_top"] + (g["slot_bottom"] - g["slot_top"]) * min(1.0, max(0.0, t))
    slot = max(abs(px - g["cx"]) - half, top - py, py - bottom)
    return min(circle, slot)


# ---- Geometry of one size, snapped to its pixel grid

def geometry(size):
    s = float(size)
    g = {"cx": s / 2}
    top = max(1, round(0.055 * s))
    # The shackle's bar: an even width keeps its legs on whole pixels.
    bar = 3 if size == 16 else max(2, round(0.135 * s))
    g["bar"] = bar
    g["bar_edge"] = 0.6 if size < 20 else (max(0.7, 0.045 * s) if size < 64 else 0.035 * s)
    arc_r = round(0.19 * s) if bar % 2 == 0 else round(0.19 * s - 0.5) + 0.5
    g["arc_r"] = arc_r
    g["arc_y"] = top + bar / 2 + arc_r
    body_top = round(g["arc_y"] + max(2, 0.09 * s))
    # At 16 px every row counts: the body reaches the bottom edge.
    body_bottom = size - (0 if size == 16 else max(1, round(0.04 * s)))
    half_w = round(0.40 * s)
    g["body"] = (s / 2 - half_w, body_top, s / 2 + half_w, body_bottom)
    g["body_r"] = max(1.25, 0.09 * s)
    g["body_edge"] = max(1.0, 0.045 * s) if size < 64 else 0.035 * s
    g["shine"] = 0 if size < 24 else max(1.0, 0.03 * s)
    g["leg_bottom"] = body_top + 1
    body_h = body_bottom - body_top
    g["key_y"] = body_top + 0.42 * body_h
    g["key_r"] = max(1.6, 0.09 * s)
    g["key_bottom"] = body_top + 0.78 * body_h
    g["slot_top"] = max(0.7, 0.03 * s)
    g["slot_bottom"] = max(1.0, 0.055 * s)
    return g


def sample(px, py, g):
    """The colour at one point (None where transparent) and how far the nearest edge is."""
    colour = None
    nearest = float("inf")

    # Shackle (behind the body).
    half = g["bar"] / 2
    d = shackle_centre_distance(px, py, g) - half
    nearest = min(nearest, abs(d), abs(d + g["bar_edge"]))
    if d < 0:
        if d > -g["bar_edge"]:
            colour = SHACKLE_EDGE
        else:
            # Round bar: bright along the middle, darker towards the sides.
            across = (d + half) / (half - g["bar_edge"])  # 1 in the middle, 0 at the edge
            colour = lerp(SHACKLE_DARK, SHACKLE_LIGHT, across ** 1.5)

    # Body.
    x0, y0, x1, y1 = g["body"]
    d = rounded_rect(px, py, x0, y0, x1, y1, g["body_r"])
    edge = g["body_edge"]
    nearest = min(nearest, abs(d), abs(d + edge))
    if d < 0:
        if d > -edge:
            colour = BODY_EDGE
        else:
            t = (py - y0 - edge) / (y1 - y0 - 2 * edge)
            colour = lerp(BODY_TOP, BODY_BOTTOM, t)
            if g["shine"]:
                shine_d = py - (y0 + edge + g["shine"])
                nearest = min(nearest, abs(shine_d))
                if shine_d < 0:
                    colour = BODY_SHINE

    # Keyhole.
    d = keyhole(px, py, g)
    nearest = min(nearest, abs(d))
    if d < 0:
        colour = KEYHOLE
    return colour, nearest


def render(size):
    """RGBA rows (top first) of one size, each value 0..255."""
    g = geometry(size)
    n = 8 if size <= 64 else 4
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            colour, nearest = sample(x + 0.5, y + 0.5, g)
            if nearest > 0.75:  # no edge crosses this pixel: one sample is exact
                samples = [colour]
            else:
                samples = [sample(x + (i + 0.5) / n, y + (j + 0.5) / n, g)[0]
                           for j in range(n) for i in range(n)]
            covered = [c for c in samples if c is not None]
            if not covered:
                row.append((0, 0, 0, 0))
                continue
            r = sum(c[0] for c in covered) / len(covered)
            gg = sum(c[1] for c in covered) / len(covered)
            b = sum(c[2] for c in covered) / len(covered)
            a = len(covered) / len(samples)
            row.append((round(r), round(gg), round(b), round(a * 255)))
        rows.append(row)
    return rows


# ---- Containers

def bmp_entry(rows):
    size = len(rows)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = bytearray()
    for row in reversed(rows):
        for r, g, b, a in row:
            pixels += bytes((b, g, r, a))
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):
        line = bytearray(mask_stride)
        for x, (_, _, _, a) in enumerate(row):
            if a < 128:
                line[x // 8] |= 0x80 >> (x % 8)
        mask += line
    return header + bytes(pixels) + bytes(mask)


def png_bytes(rows):
    height, width = len(rows), len(rows[0])
    raw = bytearray()
    for row in rows:
        raw.append(0)
        for pixel in row:
            raw += bytes(pixel)

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + chunk(b"IEND", b""))


def ico_bytes(images):
    """images: (size, entry bytes) in the order they are listed."""
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in images:
        dim = 0 if size >= 256 else size
        out += struct.pack("<BBBBHHII", dim, dim, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    for _, data in images:
        out += data
    return out


# ---- Preview: every size on a light and a dark background, enlarged and at actual size

def preview(rendered):
    backgrounds = ((0xf3, 0xf3, 0xf3), (0xff, 0xff, 0xff), (0x20, 0x20, 0x20), (0x00, 0x78, 0xd4))
    zoom, gap = 6, 12
    small = [(s, rows) for s, rows in rendered if s <= 64]
    band_h = max(s for s, _ in small) * zoom + gap * 2
    width = gap + sum(s * zoom + gap for s, _ in small)
    actual_w = gap + sum(s + gap for s, _ in rendered)
    width = max(width, actual_w)
    actual_h = max(s for s, _ in rendered) + gap * 2
    height = band_h * len(backgrounds) + actual_h * 2
    canvas = [[(0, 0, 0, 255)] * width for _ in range(height)]

    def put(rows, ox, oy, scale, bg):
        for y, row in enumerate(rows):
            for x, (r, g, b, a) in enumerate(row):
                f = a / 255
                c = tuple(round(v * f + w * (1 - f)) for v, w in zip((r, g, b), bg)) + (255,)
                for dy in range(scale):
                    line = canvas[oy + y * scale + dy]
                    for dx in range(scale):
                        line[ox + x * scale + dx] = c

    def fill(y0, h, bg):
        for y in range(y0, y0 + h):
            canvas[y] = [bg + (255,)] * width

    y = 0
    for bg in backgrounds:
        fill(y, band_h, bg)
        x = gap
        for s, rows in small:
            put(rows, x, y + gap, zoom, bg)
            x += s * zoom + gap
        y += band_h
    for bg in (backgrounds[0], backgrounds[2]):
        fill(y, actual_h, bg)
        x = gap
        for s, rows in rendered:
            put(rows, x, y + gap, 1, bg)
            x += s + gap
        y += actual_h
    return png_bytes(canvas)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--locked", action="store_true", help="the tray icon while a lock is on")
    parser.add_argument("--ico")
    parser.add_argument("--preview")
    args = parser.parse_args()
    name = "veltrum-locked" if args.locked else "veltrum"
    args.ico = args.ico or os.path.join(root, "res", name + ".ico")
    args.preview = args.preview or os.path.join(root, "build", name + "-preview.png")

    sizes = BMP_SIZES + PNG_SIZES
    if args.locked:
        globals().update(LOCKED_BODY)
        sizes = LOCKED_SIZES
    rendered = [(s, render(s)) for s in sizes]
    images = [(s, png_bytes(rows) if s in PNG_SIZES else bmp_entry(rows)) for s, rows in rendered]
    with open(args.ico, "wb") as f:
        f.write(ico_bytes(images))
    if args.preview:
        os.makedirs(os.path.dirname(os.path.abspath(args.preview)), exist_ok=True)
        with open(args.preview, "wb") as f:
            f.write(preview(rendered))


if __name__ == "__main__":
    main()
