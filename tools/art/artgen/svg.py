"""Small helpers for writing SVG text: colours, smooth closed outlines, gradients."""

import colorsys
import math


def hex_to_rgb(colour):
    colour = colour.lstrip("#")
    return tuple(int(colour[i : i + 2], 16) / 255.0 for i in (0, 2, 4))


def rgb_to_hex(rgb):
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(round(c * 255)))) for c in rgb)


def hsl(hue, saturation, lightness):
    """A colour from hue in degrees and saturation / lightness in 0..1."""
    r, g, b = colorsys.hls_to_rgb((hue % 360) / 360.0, lightness, saturation)
    return rgb_to_hex((r, g, b))


def mix(a, b, t):
    """The colour `t` of the way from `a` to `b`."""
    ra, rb = hex_to_rgb(a), hex_to_rgb(b)
    return rgb_to_hex(tuple(x + (y - x) * t for x, y in zip(ra, rb)))


def shade(colour, amount):
    """Darker towards a deep plum (amount > 0) rather than grey, so shadows stay warm."""
    return mix(colour, "#2a1538", amount)


def tint(colour, amount):
    return mix(colour, "#ffffff", amount)


def num(value):
    text = "%.1f" % value
    return text[:-2] if text.endswith(".0") else text


def smooth_closed(points, tension=1.0):
    """A closed path through `points` with Catmull-Rom curves, so outlines never show corners."""
    n = len(points)
    parts = ["M %s %s" % (num(points[0][0]), num(points[0][1]))]
    for i in range(n):
        p0, p1, p2, p3 = points[i - 1], points[i], points[(i + 1) % n], points[(i + 2) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) * tension / 6, p1[1] + (p2[1] - p0[1]) * tension / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) * tension / 6, p2[1] - (p3[1] - p1[1]) * tension / 6)
        parts.append(
            "C %s %s %s %s %s %s"
            % (num(c1[0]), num(c1[1]), num(c2[0]), num(c2[1]), num(p2[0]), num(p2[1]))
        )
    return " ".join(parts) + " Z"


def polygon(points):
    return "M " + " L ".join("%s %s" % (num(x), num(y)) for x, y in points) + " Z"


def star_points(cx, cy, outer, inner, count, rotation=-90.0):
    points = []
    for i in range(count * 2):
        radius = outer if i % 2 == 0 else inner
        angle = math.radians(rotation + i * 180.0 / count)
        points.append((cx + radius * math.cos(angle), cy + radius * math.sin(angle)))
    return points


def linear(gid, stops, x1=0, y1=0, x2=0, y2=1):
    inner = "".join(
        '<stop offset="%s" stop-color="%s"%s/>'
        % (num(o), c, "" if len(s) < 3 else ' stop-opacity="%s"' % num(s[2]))
        for s in stops
        for o, c in [s[:2]]
    )
    return '<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s">%s</linearGradient>' % (
        gid,
        num(x1),
        num(y1),
        num(x2),
        num(y2),
        inner,
    )


def radial(gid, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None):
    inner = "".join(
        '<stop offset="%s" stop-color="%s"%s/>'
        % (num(o), c, "" if len(s) < 3 else ' stop-opacity="%s"' % num(s[2]))
        for s in stops
        for o, c in [s[:2]]
    )
    focus = ""
    if fx is not None:
        focus = ' fx="%s" fy="%s"' % (num(fx), num(fy))
    return '<radialGradient id="%s" cx="%s" cy="%s" r="%s"%s>%s</radialGradient>' % (
        gid,
        num(cx),
        num(cy),
        num(r),
        focus,
        inner,
    )


def document(width, height, comment, defs, body):
    return (
        '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
        "  <!-- %s -->\n  <defs>%s</defs>\n%s\n</svg>\n"
        % (width, height, width, height, comment, "".join(defs), "\n".join(body))
    )
