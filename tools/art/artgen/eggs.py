"""The eggs that drop onto a page, one per zone: the zone's colours, speckles and a band."""

import math
import random

from . import svg
from .svg import num, shade, tint

WIDTH, HEIGHT = 200, 240
OUTLINE = "#3b2150"

# (shell, second colour, speckles, band ornament)
ZONE_EGGS = {
    1: ("#9be36d", "#fff07a", "#4f9e2f", "zigzag"),
    2: ("#a8c47f", "#c9a06b", "#5d6e33", "leaves"),
    3: ("#ffcf6b", "#ff9a4d", "#b86a1f", "zigzag"),
    4: ("#bfe6ff", "#ffffff", "#5a9bd1", "snow"),
    5: ("#ff9f8a", "#6fd6d0", "#c4523f", "waves"),
    6: ("#9d7bff", "#4a3aa8", "#fff3a0", "stars"),
}


def egg_outline(cx, cy, w, h):
    points = []
    for i in range(48):
        a = 2 * math.pi * i / 48
        x, y = math.cos(a), math.sin(a)
        # narrower above the middle, like a real egg
        x *= 1.0 - 0.22 * max(0.0, -y) ** 1.3
        points.append((cx + w * x, cy + h * y))
    return points


def zigzag(cx, w, by):
    """Five spots across the band at height by, alternately below and above it."""
    for i in range(5):
        yield cx - w * 0.7 + i * w * 0.35, by + (8 if i % 2 else -6)


def egg_parts(zone, prefix="", cx=100.0, bottom=222.0, scale=1.0):
    shell, second, speck, band = ZONE_EGGS[(zone - 1) % len(ZONE_EGGS) + 1]
    rng = random.Random("egg%d" % zone)
    w, h = 78 * scale, 100 * scale
    cy = bottom - h
    outline = svg.smooth_closed(egg_outline(cx, cy, w, h))
    gid = lambda name: "%s%s" % (prefix, name)  # noqa: E731
    defs = [
        svg.radial(
            gid("shell"),
            [(0, tint(shell, 0.6)), (0.5, shell), (1, shade(shell, 0.25))],
            cx=0.42,
            cy=0.4,
            r=0.7,
            fx=0.35,
            fy=0.28,
        ),
        '<clipPath id="%s"><path d="%s"/></clipPath>' % (gid("clip"), outline),
    ]
    body = [
        '<ellipse cx="%s" cy="%s" rx="%s" ry="10" fill="#2a1538" opacity="0.28"/>'
        % (num(cx), num(bottom + 2), num(w * 0.85)),
        '<path d="%s" fill="url(#%s)" stroke="%s" stroke-width="6"/>'
        % (outline, gid("shell"), OUTLINE),
    ]
    inner = []
    by = cy + h * 0.12
    if band == "zigzag":
        pts = [(cx - w * 1.2, by + 16)]
        for i in range(11):
            pts.append((cx - w + i * w * 0.2, by - 12 if i % 2 == 0 else by + 10))
        pts += [(cx + w * 1.2, by + 16), (cx + w * 1.2, by + 34), (cx - w * 1.2, by + 34)]
        inner.append(
            '<path d="%s" fill="%s" stroke="%s" stroke-width="3"/>'
            % (svg.polygon(pts), second, shade(second, 0.35))
        )
    elif band == "waves":
        d = "M %s %s" % (num(cx - w * 1.2), num(by))
        for i in range(6):
            x0 = cx - w * 1.2 + i * w * 0.4
            d += " q %s %s %s 0" % (num(w * 0.2), num(-16 if i % 2 else 16), num(w * 0.4))
        d += " l 0 30 l %s 0 Z" % num(-w * 2.4)
        inner.append(
            '<path d="%s" fill="%s" stroke="%s" stroke-width="3"/>'
            % (d, second, shade(second, 0.35))
        )
    elif band == "leaves":
        for i in range(6):
            x = cx - w * 0.85 + i * w * 0.34
            inner.append(
                '<ellipse cx="%s" cy="%s" rx="14" ry="8" fill="%s" stroke="%s" stroke-width="3" '
                'transform="rotate(%d %s %s)"/>'
                % (num(x), num(by), "#6fbf4a", "#2f5e1e", -30 if i % 2 else 30, num(x), num(by))
            )
    elif band == "snow":
        for x, y in zigzag(cx, w, by):
            inner.append(
                '<path d="M %s %s l 0 20 M %s %s l 17 10 M %s %s l 17 -10" stroke="%s" '
                'stroke-width="4" stroke-linecap="round"/>'
                % (
                    num(x),
                    num(y - 10),
                    num(x - 8.5),
                    num(y - 5),
                    num(x - 8.5),
                    num(y + 5),
                    "#ffffff",
                )
            )
    elif band == "stars":
        for x, y in zigzag(cx, w, by):
            inner.append(
                '<path d="%s" fill="%s" stroke="%s" stroke-width="2.5"/>'
                % (svg.polygon(svg.star_points(x, y, 12, 5, 5)), "#fff3a0", "#8a6a00")
            )
    for i in range(16):
        x = cx + rng.uniform(-w * 0.85, w * 0.85)
        y = cy + rng.uniform(-h * 0.8, h * 0.9)
        if abs(y - by) < 26:
            continue
        r = rng.uniform(3.5, 8) * scale
        inner.append(
            '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s" opacity="0.75"/>'
            % (num(x), num(y), num(r), num(r * 0.8), speck)
        )
    # rim shade low on the right, gloss high on the left
    inner.append(
        '<path d="%s" fill="none" stroke="%s" stroke-width="14" opacity="0.25" '
        'transform="translate(8 8)"/>' % (outline, shade(shell, 0.5))
    )
    body.append('<g clip-path="url(#%s)">%s</g>' % (gid("clip"), "".join(inner)))
    body.append('<path d="%s" fill="none" stroke="%s" stroke-width="6"/>' % (outline, OUTLINE))
    body.append(
        '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#ffffff" opacity="0.7" '
        'transform="rotate(-25 %s %s)"/>'
        % (
            num(cx - w * 0.42),
            num(cy - h * 0.45),
            num(w * 0.16),
            num(h * 0.22),
            num(cx - w * 0.42),
            num(cy - h * 0.45),
        )
    )
    body.append(
        '<circle cx="%s" cy="%s" r="%s" fill="#ffffff" opacity="0.85"/>'
        % (num(cx - w * 0.15), num(cy - h * 0.72), num(6 * scale))
    )
    return defs, body


def egg_svg(zone):
    defs, body = egg_parts(zone)
    return svg.document(
        WIDTH, HEIGHT, "The egg of zone %d: its colours, a band and speckles." % zone, defs, body
    )
