"""Page backgrounds, map tab badges, era previews and zone pictures.

A page background is a 1080 x 1920 scene: sky and horizon in the upper part, then a wide calm
ground where the creatures wander, with the busy things (flowers, rocks, coral...) kept to the
edges. The top 250 and bottom 300 units sit under the HUD bars, so nothing there matters much.
The preview of an era is the same scene seen from further away with its leader in front.
"""

import math
import random

from . import svg, creatures, eggs
from .svg import num, shade, tint, mix

W, H = 1080, 1920
HORIZON = 700  # where the ground starts on a page


class Scene:
    """Collects defs and layers of one scene; every id carries the scene's prefix."""

    def __init__(self, prefix, seed):
        self.prefix = prefix
        self.defs = []
        self.layers = []
        self.rng = random.Random(seed)
        self.ground_bottom = "#5fb84a"  # colour of the ground's near edge, set by ground()

    def gid(self, name):
        return self.prefix + name

    def add(self, text):
        self.layers.append(text)


# --- pieces ---------------------------------------------------------------------------------


def sky(s, stops, y0=0, y1=H):
    s.defs.append(svg.linear(s.gid("sky"), stops))
    s.add(
        '<rect x="0" y="%d" width="%d" height="%d" fill="url(#%s)"/>'
        % (y0, W, y1 - y0, s.gid("sky"))
    )


# Sun, moon and clouds sit this much lower than their given height, so that on a raised page
# they still show between the HUD and the horizon.
SKY_DROP = 90


def sun(s, x, y, r, colour, glow=2.4):
    y += SKY_DROP
    s.defs.append(
        svg.radial(s.gid("sunglow"), [(0, colour, 0.7), (0.4, colour, 0.25), (1, colour, 0)])
    )
    s.add(
        '<circle cx="%s" cy="%s" r="%s" fill="url(#%s)"/>'
        % (num(x), num(y), num(r * glow), s.gid("sunglow"))
    )
    s.add(
        '<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (num(x), num(y), num(r), tint(colour, 0.35))
    )
    s.add(
        '<circle cx="%s" cy="%s" r="%s" fill="#ffffff" opacity="0.45"/>'
        % (num(x - r * 0.3), num(y - r * 0.3), num(r * 0.35))
    )


def cloud(x, y, size, colour, opacity=0.95):
    parts = []
    for dx, dy, r in [
        (-0.9, 0.15, 0.5),
        (-0.35, -0.2, 0.7),
        (0.35, -0.1, 0.62),
        (0.95, 0.18, 0.45),
    ]:
        parts.append(
            '<circle cx="%s" cy="%s" r="%s"/>'
            % (num(x + dx * size), num(y + dy * size), num(r * size))
        )
    parts.append(
        '<rect x="%s" y="%s" width="%s" height="%s" rx="%s"/>'
        % (num(x - 1.3 * size), num(y), num(2.6 * size), num(0.62 * size), num(0.31 * size))
    )
    shadow = '<g fill="%s" opacity="%s" transform="translate(0 %s)">%s</g>' % (
        shade(colour, 0.25),
        num(opacity * 0.35),
        num(size * 0.12),
        "".join(parts),
    )
    return shadow + '<g fill="%s" opacity="%s">%s</g>' % (colour, num(opacity), "".join(parts))


def clouds(s, count, y0, y1, colour="#ffffff", size=(50, 90), opacity=0.95):
    y0, y1 = y0 + SKY_DROP, y1 + SKY_DROP
    for i in range(count):
        x = (i + 0.5) * W / count + s.rng.uniform(-80, 80)
        s.add(cloud(x, s.rng.uniform(y0, y1), s.rng.uniform(*size), colour, opacity))


def stars(s, count, y0, y1, colour="#ffffff"):
    for _ in range(count):
        x, y = s.rng.uniform(0, W), s.rng.uniform(y0, y1)
        r = s.rng.uniform(2, 5)
        if s.rng.random() < 0.2:
            s.add(
                '<path d="%s" fill="%s" opacity="0.9"/>'
                % (svg.polygon(svg.star_points(x, y, r * 3, r * 0.8, 4)), colour)
            )
        else:
            s.add(
                '<circle cx="%s" cy="%s" r="%s" fill="%s" opacity="%s"/>'
                % (num(x), num(y), num(r), colour, num(s.rng.uniform(0.5, 1)))
            )


def band(y, amplitude, waves, phase, bottom=H):
    """A smooth wavy top edge at height y, filled down to `bottom`."""
    pts = []
    for i in range(25):
        x = -40 + i * (W + 80) / 24.0
        pts.append((x, y + amplitude * math.sin(phase + waves * 2 * math.pi * i / 24.0)))
    d = "M %s %s" % (num(pts[0][0]), num(pts[0][1]))
    for a, b in zip(pts, pts[1:]):
        mx, my = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2
        d += " Q %s %s %s %s" % (num(a[0]), num(a[1]), num(mx), num(my))
    d += " L %s %s L %s %s L %s %s Z" % (
        num(W + 40),
        num(pts[-1][1]),
        num(W + 40),
        num(bottom),
        num(-40),
        num(bottom),
    )
    return d


def hills(s, y, amplitude, waves, colour, phase=0.0, name="hill", edge=None):
    s.defs.append(svg.linear(s.gid(name), [(0, tint(colour, 0.12)), (1, shade(colour, 0.15))]))
    s.add(
        '<path d="%s" fill="url(#%s)" stroke="%s" stroke-width="%s" stroke-opacity="0.35"/>'
        % (
            band(y, amplitude, waves, phase),
            s.gid(name),
            edge or shade(colour, 0.3),
            6 if edge else 4,
        )
    )


def mountains(s, base, peaks, colour, snow=None, seed_shift=0):
    for i, (x, h, w) in enumerate(peaks):
        d = svg.smooth_closed(
            [
                (x - w, base),
                (x - w * 0.35, base - h * 0.65),
                (x, base - h),
                (x + w * 0.4, base - h * 0.6),
                (x + w, base),
                (x, base + 30),
            ],
            0.5,
        )
        s.add(
            '<path d="%s" fill="%s" stroke="%s" stroke-width="5" stroke-opacity="0.4"/>'
            % (d, colour if i % 2 == 0 else shade(colour, 0.08), shade(colour, 0.35))
        )
        s.add(
            '<path d="M %s %s L %s %s L %s %s Z" fill="%s" opacity="0.25"/>'
            % (
                num(x),
                num(base - h),
                num(x + w),
                num(base),
                num(x + w * 0.15),
                num(base),
                shade(colour, 0.4),
            )
        )
        if snow:
            s.add(
                '<path d="%s" fill="%s"/>'
                % (
                    svg.smooth_closed(
                        [
                            (x - w * 0.32, base - h * 0.62),
                            (x, base - h - 2),
                            (x + w * 0.36, base - h * 0.6),
                            (x + w * 0.12, base - h * 0.68),
                            (x - w * 0.05, base - h * 0.58),
                            (x - w * 0.18, base - h * 0.66),
                        ],
                        0.4,
                    ),
                    snow,
                )
            )


def trees(s, y, count, colour, kind="round", size=(60, 110), trunk="#7a5230", xs=None):
    xs = xs or [(i + 0.5) * W / count + s.rng.uniform(-30, 30) for i in range(count)]
    for x in xs:
        h = s.rng.uniform(*size)
        if kind == "pine":
            s.add(
                '<rect x="%s" y="%s" width="14" height="%s" fill="%s"/>'
                % (num(x - 7), num(y - h * 0.25), num(h * 0.3), trunk)
            )
            for k in range(3):
                top = y - h * (0.4 + 0.35 * k)
                wid = h * (0.5 - 0.12 * k)
                s.add(
                    '<path d="M %s %s L %s %s L %s %s Z" fill="%s" stroke="%s" stroke-width="4" stroke-linejoin="round"/>'
                    % (
                        num(x - wid),
                        num(top + h * 0.35),
                        num(x),
                        num(top - h * 0.25),
                        num(x + wid),
                        num(top + h * 0.35),
                        shade(colour, 0.06 * k),
                        shade(colour, 0.35),
                    )
                )
        else:
            s.add(
                '<rect x="%s" y="%s" width="16" height="%s" rx="6" fill="%s"/>'
                % (num(x - 8), num(y - h * 0.5), num(h * 0.55), trunk)
            )
            s.add(
                '<circle cx="%s" cy="%s" r="%s" fill="%s" stroke="%s" stroke-width="5" stroke-opacity="0.5"/>'
                % (num(x), num(y - h * 0.75), num(h * 0.45), colour, shade(colour, 0.35))
            )
            s.add(
                '<circle cx="%s" cy="%s" r="%s" fill="#ffffff" opacity="0.18"/>'
                % (num(x - h * 0.15), num(y - h * 0.9), num(h * 0.18))
            )


def ground(s, y, top, bottom, amplitude=18, waves=1.5, phase=0.4):
    s.ground_bottom = bottom
    s.defs.append(
        svg.linear(s.gid("ground"), [(0, top), (0.55, mix(top, bottom, 0.5)), (1, bottom)])
    )
    # drawn on past the page's foot, so a raised page shows no seam under the map tabs
    s.add(
        '<path d="%s" fill="url(#%s)"/>'
        % (band(y, amplitude, waves, phase, bottom=H + 400), s.gid("ground"))
    )
    s.add(
        '<path d="%s" fill="none" stroke="#ffffff" stroke-width="8" opacity="0.25" transform="translate(0 10)"/>'
        % (band(y, amplitude, waves, phase, bottom=y + 1).split(" L ")[0])
    )
    edge_shade(s, shade(bottom, 0.5), y)


def soft_patches(s, colour, count=7, y0=HORIZON + 120, y1=1600, opacity=0.12):
    """Large faint patches that keep a wide ground from looking flat without drawing the eye."""
    gid = s.gid("patch%d" % len(s.defs))
    s.defs.append(
        svg.radial(
            gid, [(0, colour, min(1.0, opacity * 2.2)), (0.6, colour, opacity), (1, colour, 0)]
        )
    )
    for _ in range(count):
        s.add(
            '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="url(#%s)"/>'
            % (
                num(s.rng.uniform(100, 980)),
                num(s.rng.uniform(y0, y1)),
                num(s.rng.uniform(160, 300)),
                num(s.rng.uniform(50, 100)),
                gid,
            )
        )


def edge_shade(s, colour, y0=HORIZON, opacity=0.22):
    """Darkens the left and right edges of the ground a little, so the middle reads as lit."""
    gid = s.gid("edge")
    s.defs.append(
        svg.linear(
            gid,
            [(0, colour, opacity), (0.22, colour, 0), (0.78, colour, 0), (1, colour, opacity)],
            x1=0,
            y1=0,
            x2=1,
            y2=0,
        )
    )
    s.add(
        '<rect x="0" y="%d" width="%d" height="%d" fill="url(#%s)"/>' % (y0, W, H + 400 - y0, gid)
    )


def edge_positions(s, count, y0=HORIZON + 80, y1=1680, margin=150):
    spots = []
    for i in range(count):
        left = i % 2 == 0
        x = s.rng.uniform(20, margin) if left else s.rng.uniform(W - margin, W - 20)
        spots.append((x, y0 + (y1 - y0) * (i + s.rng.uniform(0.1, 0.9)) / count))
    return spots


def flower(x, y, r, petal, centre="#ffe14d"):
    parts = []
    for i in range(5):
        a = math.radians(i * 72 - 90)
        parts.append(
            '<circle cx="%s" cy="%s" r="%s" fill="%s" stroke="%s" stroke-width="3"/>'
            % (
                num(x + r * math.cos(a)),
                num(y + r * math.sin(a)),
                num(r * 0.75),
                petal,
                shade(petal, 0.35),
            )
        )
    parts.append(
        '<circle cx="%s" cy="%s" r="%s" fill="%s" stroke="%s" stroke-width="3"/>'
        % (num(x), num(y), num(r * 0.6), centre, shade(centre, 0.35))
    )
    return '<path d="M %s %s l 0 %s" stroke="#3f7a26" stroke-width="5"/>' % (
        num(x),
        num(y),
        num(r * 3),
    ) + "".join(parts)


def grass_tuft(x, y, colour, size=1.0):
    d = "M %s %s q %s %s %s %s q %s %s %s %s q %s %s %s %s q %s %s %s %s" % (
        num(x - 18 * size),
        num(y),
        num(-4 * size),
        num(-20 * size),
        num(-10 * size),
        num(-30 * size),
        num(12 * size),
        num(8 * size),
        num(16 * size),
        num(20 * size),
        num(2 * size),
        num(-24 * size),
        num(8 * size),
        num(-34 * size),
        num(4 * size),
        num(18 * size),
        num(12 * size),
        num(34 * size),
    )
    return '<path d="%s" fill="%s" stroke="%s" stroke-width="3" stroke-linejoin="round"/>' % (
        d,
        colour,
        shade(colour, 0.3),
    )


def rock(x, y, r, colour):
    pts = [
        (x - r, y),
        (x - r * 0.8, y - r * 0.6),
        (x - r * 0.2, y - r * 0.9),
        (x + r * 0.5, y - r * 0.7),
        (x + r, y - r * 0.1),
        (x + r * 0.6, y + r * 0.2),
        (x - r * 0.5, y + r * 0.2),
    ]
    return '<path d="%s" fill="%s" stroke="%s" stroke-width="5"/>' % (
        svg.smooth_closed(pts, 0.6),
        colour,
        shade(colour, 0.4),
    ) + '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#ffffff" opacity="0.25"/>' % (
        num(x - r * 0.3),
        num(y - r * 0.55),
        num(r * 0.3),
        num(r * 0.15),
    )


def mushroom(x, y, r, cap):
    return (
        '<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="#fff3dc" stroke="#7a5230" stroke-width="4"/>'
        % (num(x - r * 0.3), num(y - r * 0.9), num(r * 0.6), num(r * 0.9), num(r * 0.2))
        + '<path d="M %s %s A %s %s 0 0 1 %s %s Z" fill="%s" stroke="%s" stroke-width="4"/>'
        % (
            num(x - r),
            num(y - r * 0.8),
            num(r),
            num(r * 0.8),
            num(x + r),
            num(y - r * 0.8),
            cap,
            shade(cap, 0.4),
        )
        + '<circle cx="%s" cy="%s" r="%s" fill="#ffffff"/><circle cx="%s" cy="%s" r="%s" fill="#ffffff"/>'
        % (
            num(x - r * 0.35),
            num(y - r * 1.15),
            num(r * 0.16),
            num(x + r * 0.3),
            num(y - r * 1.3),
            num(r * 0.12),
        )
    )


def burrow(x, y):
    """A mound of earth with the dark mouth of a burrow in it."""
    return (
        '<path d="M %s %s Q %s %s %s %s Z" fill="#a0764a" stroke="#5a3d22" stroke-width="5"/>'
        % (num(x - 56), num(y + 10), num(x), num(y - 52), num(x + 56), num(y + 10))
        + '<ellipse cx="%s" cy="%s" rx="24" ry="16" fill="#3a2614"/>' % (num(x), num(y - 6))
        + '<path d="M %s %s q 10 -14 24 -16" fill="none" stroke="#ffffff" stroke-width="5" opacity="0.3" stroke-linecap="round"/>'
        % (num(x - 36), num(y - 8))
    )


def bush(x, y, r, colour):
    """Three round leafy puffs sitting on the ground."""
    parts = []
    for dx, dy, k in [(-0.7, -0.35, 0.7), (0.7, -0.35, 0.7), (0, -0.75, 0.9)]:
        parts.append(
            '<circle cx="%s" cy="%s" r="%s" fill="%s" stroke="%s" stroke-width="5"/>'
            % (num(x + dx * r), num(y + dy * r), num(k * r), colour, shade(colour, 0.4))
        )
    parts.append(
        '<circle cx="%s" cy="%s" r="%s" fill="#ffffff" opacity="0.2"/>'
        % (num(x - r * 0.25), num(y - r * 1.1), num(r * 0.28))
    )
    return "".join(parts)


def shell(x, y, r, colour):
    parts = [
        '<path d="M %s %s A %s %s 0 0 1 %s %s Z" fill="%s" stroke="%s" stroke-width="4"/>'
        % (num(x - r), num(y), num(r), num(r), num(x + r), num(y), colour, shade(colour, 0.4))
    ]
    for k in (-0.6, -0.2, 0.2, 0.6):
        parts.append(
            '<path d="M %s %s L %s %s" stroke="%s" stroke-width="3"/>'
            % (num(x), num(y), num(x + k * r), num(y - r * 0.85), shade(colour, 0.3))
        )
    return "".join(parts)


def coral(x, y, size, colour):
    d = "M %s %s l 0 %s m 0 %s q %s %s %s %s m %s %s q %s %s %s %s" % (
        num(x),
        num(y),
        num(-size),
        num(size * 0.45),
        num(-size * 0.4),
        num(-size * 0.1),
        num(-size * 0.45),
        num(-size * 0.55),
        num(size * 0.45),
        num(size * 0.2),
        num(size * 0.45),
        num(-size * 0.05),
        num(size * 0.5),
        num(-size * 0.6),
    )
    return '<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round"/>' % (
        d,
        shade(colour, 0.35),
        num(size * 0.22),
    ) + '<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round"/>' % (
        d,
        colour,
        num(size * 0.14),
    )


def crystal(x, y, size, colour):
    parts = []
    for dx, h, lean in [(-0.35, 0.7, -8), (0, 1.0, 0), (0.35, 0.6, 8)]:
        cx = x + dx * size
        parts.append(
            '<path d="M %s %s L %s %s L %s %s L %s %s Z" fill="%s" stroke="%s" stroke-width="4" stroke-linejoin="round"/>'
            % (
                num(cx - size * 0.17),
                num(y),
                num(cx - size * 0.17 + lean),
                num(y - size * h * 0.8),
                num(cx + lean),
                num(y - size * h),
                num(cx + size * 0.17),
                num(y),
                colour,
                shade(colour, 0.45),
            )
        )
        parts.append(
            '<path d="M %s %s L %s %s" stroke="#ffffff" stroke-width="4" opacity="0.5"/>'
            % (
                num(cx - size * 0.06),
                num(y - 6),
                num(cx - size * 0.06 + lean * 0.6),
                num(y - size * h * 0.75),
            )
        )
    return "".join(parts)


def thorny_vine(x0, y0, x1, y1, colour):
    d = "M %s %s C %s %s %s %s %s %s" % (
        num(x0),
        num(y0),
        num(x0 + 80),
        num(y0 + (y1 - y0) * 0.3),
        num(x1 - 80),
        num(y0 + (y1 - y0) * 0.7),
        num(x1),
        num(y1),
    )
    thorns = []
    for i in range(1, 9):
        t = i / 9.0
        x = x0 + (x1 - x0) * t + 40 * math.sin(t * math.pi * 2)
        y = y0 + (y1 - y0) * t
        thorns.append('<path d="M %s %s l 16 -6 l -10 14 Z" fill="%s"/>' % (num(x), num(y), colour))
    return '<path d="%s" fill="none" stroke="%s" stroke-width="16" stroke-linecap="round"/>' % (
        d,
        colour,
    ) + "".join(thorns)


def particles(s, kind, count, y0=260, y1=1650, colour="#ffffff", opacity=0.6):
    for _ in range(count):
        x, y = s.rng.uniform(10, W - 10), s.rng.uniform(y0, y1)
        if 240 < x < 840 and HORIZON + 100 < y < 1550 and s.rng.random() < 0.7:
            continue  # keep the middle of the page quiet
        r = s.rng.uniform(5, 11)
        if kind == "bubble":
            s.add(
                '<circle cx="%s" cy="%s" r="%s" fill="none" stroke="%s" stroke-width="3" opacity="%s"/>'
                % (num(x), num(y), num(r), colour, num(opacity))
            )
            s.add(
                '<circle cx="%s" cy="%s" r="%s" fill="%s" opacity="%s"/>'
                % (num(x - r * 0.35), num(y - r * 0.35), num(r * 0.25), colour, num(opacity))
            )
        elif kind == "petal":
            s.add(
                '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s" opacity="%s" transform="rotate(%d %s %s)"/>'
                % (
                    num(x),
                    num(y),
                    num(r * 1.3),
                    num(r * 0.7),
                    colour,
                    num(opacity),
                    s.rng.randint(0, 180),
                    num(x),
                    num(y),
                )
            )
        elif kind == "snow":
            s.add(
                '<circle cx="%s" cy="%s" r="%s" fill="%s" opacity="%s"/>'
                % (num(x), num(y), num(r * 0.6), colour, num(opacity))
            )
        elif kind == "ember":
            s.add(
                '<circle cx="%s" cy="%s" r="%s" fill="%s" opacity="%s"/>'
                % (num(x), num(y), num(r * 0.45), colour, num(opacity))
            )
        elif kind == "sparkle":
            s.add(
                '<path d="%s" fill="%s" opacity="%s"/>'
                % (svg.polygon(svg.star_points(x, y, r * 1.4, r * 0.35, 4)), colour, num(opacity))
            )


def light_rays(s, colour, count=5):
    for i in range(count):
        x = 120 + i * 210 + s.rng.uniform(-40, 40)
        s.add(
            '<path d="M %s 0 L %s 0 L %s 1500 L %s 1500 Z" fill="%s" opacity="0.07"/>'
            % (num(x), num(x + 90), num(x + 260), num(x + 40), colour)
        )


def edge_decor(s, maker, count, **kw):
    for x, y in edge_positions(s, count, **kw):
        s.add(maker(x, y))


# --- the seventeen page scenes --------------------------------------------------------------


def scene_meadow(s):
    sky(s, [(0, "#5ec4ff"), (0.3, "#a8e2ff"), (0.4, "#e6f8ff")])
    sun(s, 860, 380, 80, "#fff2a8")
    clouds(s, 4, 300, 500)
    hills(s, 600, 30, 1.2, "#a8e07a", 0.5, "far")
    trees(s, 640, 6, "#6fc25a", size=(50, 80), xs=[60, 150, 420, 700, 930, 1010])
    hills(s, 650, 18, 1.8, "#8fd86a", 1.9, "near")
    ground(s, HORIZON, "#8ee06b", "#5fb84a")
    soft_patches(s, "#ffffff", opacity=0.08)
    soft_patches(s, "#3f8f2f", opacity=0.07)
    colours = ["#ff8fb0", "#ffd166", "#ffffff", "#b48cff"]
    edge_decor(s, lambda x, y: grass_tuft(x, y, "#5fb84a", 1.3), 10)
    edge_decor(s, lambda x, y: flower(x, y, 14, s.rng.choice(colours)), 10)


def scene_forest(s):
    sky(s, [(0, "#8fd6c9"), (0.35, "#d6f2d2")])
    trees(s, 690, 9, "#4f9e55", size=(120, 190))
    trees(s, 720, 7, "#3f8a4a", size=(90, 140))
    ground(s, 710, "#a7c96a", "#7a9e4a", amplitude=12)
    soft_patches(s, "#c89b62", count=6, opacity=0.12)
    edge_decor(
        s, lambda x, y: mushroom(x, y, 22, s.rng.choice(["#ff6b5b", "#ffb347", "#d88bff"])), 8
    )
    edge_decor(s, lambda x, y: grass_tuft(x, y, "#6e9a3f", 1.2), 10)
    edge_decor(s, burrow, 4, margin=120)


def scene_ember(s):
    sky(s, [(0, "#ff9a5e"), (0.25, "#ffc27a"), (0.4, "#ffe3a8")])
    sun(s, 250, 420, 70, "#ffe08a")
    s.add(
        '<path d="M 560 700 L 760 420 L 830 420 L 1040 700 Z" fill="#9c4a3a" stroke="#6b2a22" stroke-width="6"/>'
    )
    s.add('<path d="M 760 420 L 830 420 L 815 470 L 790 450 L 770 480 Z" fill="#ff7a3a"/>')
    s.add(cloud(800, 370, 50, "#9c8a8a", 0.6))
    hills(s, 650, 25, 1.4, "#c97a52", 1.2, "far")
    ground(s, HORIZON + 10, "#e8a36b", "#b8663f")
    soft_patches(s, "#fff0c2", opacity=0.1)
    edge_decor(s, lambda x, y: rock(x, y, s.rng.uniform(26, 44), "#9c6a52"), 10)
    particles(s, "ember", 30, colour="#ff7a2e", opacity=0.7)


def scene_forge(s):
    sky(s, [(0, "#3a2230"), (0.4, "#6b3a3a"), (1, "#4a2a2e")])
    # a cave: a rocky ceiling with hanging spikes and glowing cracks in the far wall
    s.add('<path d="%s" fill="#2a1a22"/>' % band(330, 30, 3, 0.3, bottom=0))
    for i in range(12):
        x = 40 + i * 90 + s.rng.uniform(-20, 20)
        h = s.rng.uniform(60, 140)
        s.add(
            '<path d="M %s 320 L %s %s L %s 320 Z" fill="#3a2430" stroke="#1e1218" stroke-width="4"/>'
            % (num(x - 28), num(x), num(320 + h), num(x + 28))
        )
    for i in range(5):
        x = 150 + i * 200
        s.add(
            '<path d="M %s 520 l 30 60 l -20 40 l 30 70" fill="none" stroke="#ff8a2e" stroke-width="8" opacity="0.8" stroke-linecap="round"/>'
            % num(x)
        )
    s.defs.append(svg.radial(s.gid("glow"), [(0, "#ff9a3a", 0.6), (1, "#ff9a3a", 0)]))
    s.add('<ellipse cx="540" cy="650" rx="520" ry="200" fill="url(#%s)"/>' % s.gid("glow"))
    ground(s, HORIZON, "#7a5a5e", "#4a3440", amplitude=10)
    soft_patches(s, "#ff9a3a", count=5, opacity=0.06)
    edge_decor(
        s, lambda x, y: crystal(x, y, 50, s.rng.choice(["#ff8a3a", "#ffb347", "#ff6a5a"])), 8
    )
    edge_decor(s, lambda x, y: rock(x, y, s.rng.uniform(28, 44), "#5e4a52"), 8)
    particles(s, "ember", 34, colour="#ffb347", opacity=0.8)


def scene_volcano(s):
    sky(s, [(0, "#6b2a4a"), (0.3, "#e0604a"), (0.42, "#ffb36b")])
    s.add(
        '<path d="M 180 720 L 430 330 L 650 330 L 900 720 Z" fill="#5a2e3a" stroke="#3a1a26" stroke-width="6"/>'
    )
    s.add(
        '<path d="M 430 330 L 650 330 L 610 400 L 560 360 L 520 420 L 480 370 Z" fill="#ff6a2b"/>'
    )
    s.add(
        '<path d="M 520 420 q 10 120 -40 260 l 30 0 q 40 -150 30 -255 Z" fill="#ff8a2b" opacity="0.9"/>'
    )
    for i in range(3):
        s.add(cloud(470 + i * 70, 280 - i * 40, 40 + i * 8, "#7a5a6a", 0.7))
    ground(s, HORIZON, "#8a4a4a", "#5a2e3a", amplitude=14)
    soft_patches(s, "#ffb36b", count=6, opacity=0.07)
    for x, y in edge_positions(s, 6, margin=130):
        s.add(
            '<ellipse cx="%s" cy="%s" rx="60" ry="22" fill="#ff7a2b" stroke="#3a1a26" stroke-width="6"/>'
            '<ellipse cx="%s" cy="%s" rx="36" ry="10" fill="#ffd36b"/>'
            % (num(x), num(y), num(x - 6), num(y - 4))
        )
    edge_decor(s, lambda x, y: rock(x, y, s.rng.uniform(26, 40), "#4a2a36"), 8)
    particles(s, "ember", 40, colour="#ffb347", opacity=0.85)


def scene_sky(s):
    sky(s, [(0, "#ff8fb0"), (0.3, "#ffb88a"), (0.55, "#ffe0a8"), (1, "#ffd0c0")])
    sun(s, 540, 560, 110, "#fff0b3", glow=3)
    clouds(s, 3, 320, 420, "#ffe6f0", (60, 90), 0.8)
    # a floor of cloud the birds stand on
    for row, (y, colour) in enumerate([(690, "#ffe8f0"), (760, "#fff4f6")]):
        for i in range(8):
            s.add(cloud(i * 150 + (row * 70), y, 90, colour, 1.0))
    ground(s, 780, "#fff4f6", "#ffd6e4", amplitude=10)
    soft_patches(s, "#ffffff", opacity=0.3)
    edge_decor(s, lambda x, y: cloud(x, y, 50, "#ffffff", 0.9), 8, margin=110)
    particles(s, "sparkle", 20, colour="#ffffff", opacity=0.7)


def scene_space(s):
    sky(s, [(0, "#140c3a"), (0.4, "#3a1f6b"), (1, "#5a3a8a")])
    stars(s, 90, 240, 760)
    sun(s, 780, 430, 120, "#ffd23f", glow=2.6)
    s.add(
        '<circle cx="210" cy="520" r="60" fill="#7fc8ff" stroke="#3a5a9a" stroke-width="6"/>'
        '<ellipse cx="210" cy="520" rx="110" ry="22" fill="none" stroke="#ffe08a" stroke-width="8" opacity="0.9"/>'
    )
    ground(s, HORIZON + 20, "#b89ce6", "#6b4fa8", amplitude=30, waves=1.2)
    for x, y in edge_positions(s, 10, margin=150):
        r = s.rng.uniform(20, 40)
        s.add(
            '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#8a6bc9" stroke="#5a3f8a" stroke-width="5"/>'
            % (num(x), num(y), num(r), num(r * 0.45))
        )
    soft_patches(s, "#ffffff", opacity=0.06)
    particles(s, "sparkle", 24, colour="#fff3a0", opacity=0.8)


def scene_beach(s):
    sky(s, [(0, "#4fc3ff"), (0.3, "#b8ecff")])
    sun(s, 820, 390, 70, "#fff2a8")
    clouds(s, 3, 310, 450)
    s.defs.append(svg.linear(s.gid("sea"), [(0, "#3fb8e0"), (1, "#7fe0f0")]))
    s.add('<rect x="0" y="560" width="%d" height="220" fill="url(#%s)"/>' % (W, s.gid("sea")))
    for i in range(6):
        s.add(
            '<path d="M %s %s q 30 -14 60 0" fill="none" stroke="#ffffff" stroke-width="5" opacity="0.6"/>'
            % (num(80 + i * 170), num(600 + (i % 3) * 45))
        )
    s.add('<path d="%s" fill="#e8fbff" opacity="0.9"/>' % band(740, 14, 3, 0.0, bottom=800))
    ground(s, 770, "#ffe8b0", "#f0c987", amplitude=14, waves=3)
    soft_patches(s, "#ffffff", opacity=0.12)
    edge_decor(s, lambda x, y: shell(x, y, 24, s.rng.choice(["#ffb3c6", "#ffd6a0", "#fff0e0"])), 8)
    edge_decor(
        s,
        lambda x, y: '<path d="%s" fill="#ff8a6b" stroke="#b84a3a" stroke-width="3"/>'
        % svg.polygon(svg.star_points(x, y, 24, 10, 5)),
        4,
    )


def scene_reef(s):
    sky(s, [(0, "#1fa3c9"), (0.4, "#4fd1d9"), (1, "#2a8fb0")])
    light_rays(s, "#ffffff")
    hills(s, 640, 30, 1.6, "#3fb8b0", 0.7, "far")
    ground(s, HORIZON, "#f5deb0", "#d9b883", amplitude=20)
    soft_patches(s, "#ffffff", opacity=0.1)
    edge_decor(
        s,
        lambda x, y: coral(
            x, y, s.rng.uniform(70, 110), s.rng.choice(["#ff7a8a", "#ffb347", "#c38bff", "#ff5fa2"])
        ),
        10,
    )
    edge_decor(s, lambda x, y: rock(x, y, 30, "#8ab0b0"), 4)
    particles(s, "bubble", 36, colour="#ffffff", opacity=0.55)


def scene_deep(s):
    sky(s, [(0, "#0e2a5a"), (0.4, "#1a3f7a"), (1, "#0c1f45")])
    light_rays(s, "#8fd0ff", 4)
    hills(s, 660, 40, 1.3, "#21407a", 0.2, "far")
    ground(s, HORIZON + 10, "#3a4f8a", "#1e2a5a", amplitude=22)
    soft_patches(s, "#8fd0ff", count=6, opacity=0.06)
    for x, y in edge_positions(s, 8):
        s.add(shell(x, y, 30, "#f4b8d8"))
        s.add(
            '<circle cx="%s" cy="%s" r="12" fill="#ffffff" stroke="#b8a6ff" stroke-width="3"/>'
            % (num(x), num(y - 10))
        )
    edge_decor(s, lambda x, y: coral(x, y, 90, "#5fd6ff"), 6)
    particles(s, "bubble", 30, colour="#bfe6ff", opacity=0.5)
    particles(s, "sparkle", 20, colour="#8fffe0", opacity=0.5)


def scene_storm(s):
    sky(s, [(0, "#4a5a80"), (0.3, "#8a9ac0"), (0.42, "#c0cce0")])
    clouds(s, 5, 280, 440, "#6a7aa0", (70, 110), 0.95)
    s.add(
        '<path d="%s" fill="#ffe45c" stroke="#8a6a00" stroke-width="4"/>'
        % svg.polygon(
            [(700, 420), (660, 520), (700, 520), (670, 620), (760, 490), (715, 490), (745, 420)]
        )
    )
    s.defs.append(svg.linear(s.gid("sea"), [(0, "#4a6a90"), (1, "#7a9ab8")]))
    s.add('<rect x="0" y="560" width="%d" height="200" fill="url(#%s)"/>' % (W, s.gid("sea")))
    for i in range(7):
        s.add(
            '<path d="M %s %s q 25 -20 50 0 q 25 20 50 0" fill="none" stroke="#dfe8f5" stroke-width="5" opacity="0.7"/>'
            % (num(40 + i * 150), num(590 + (i % 3) * 50))
        )
    # a warm sandy shore, so the blue-grey storm creatures stand out on it
    ground(s, 740, "#d8c89a", "#a89a72", amplitude=16, waves=2.5)
    soft_patches(s, "#ffffff", opacity=0.07)
    edge_decor(s, lambda x, y: rock(x, y, s.rng.uniform(30, 48), "#7a8090"), 10)
    edge_decor(s, lambda x, y: grass_tuft(x, y, "#7a9a6a", 1.2), 6)


def scene_snow(s):
    sky(s, [(0, "#6fa8e0"), (0.35, "#cfe6ff")])
    mountains(
        s, 700, [(140, 330, 260), (520, 420, 300), (900, 360, 280)], "#9ab8dc", snow="#ffffff"
    )
    trees(s, 720, 8, "#3f7a6a", kind="pine", size=(90, 140))
    ground(s, 720, "#f4faff", "#cfe2f5", amplitude=16)
    soft_patches(s, "#9ac0e6", opacity=0.1)
    edge_decor(s, lambda x, y: crystal(x, y, 40, "#bfe9ff"), 6)
    edge_decor(
        s,
        lambda x, y: '<ellipse cx="%s" cy="%s" rx="50" ry="20" fill="#ffffff" stroke="#b8d0ea" stroke-width="4"/>'
        % (num(x), num(y)),
        6,
    )
    particles(s, "snow", 60, colour="#ffffff", opacity=0.85)


def scene_bloom(s):
    sky(s, [(0, "#9fe0b0"), (0.35, "#e8fbd8")])
    hills(s, 610, 30, 1.2, "#9ee08a", 0.3, "far")
    hills(s, 660, 22, 1.7, "#7fd06a", 1.6, "near")
    ground(s, HORIZON + 10, "#b8ec8a", "#7fcf5a")
    soft_patches(s, "#ffffff", opacity=0.1)
    colours = ["#ff8fb0", "#ffd166", "#ff9f43", "#b48cff", "#ffffff", "#ff6b9a"]
    edge_decor(s, lambda x, y: flower(x, y, 16, s.rng.choice(colours)), 16)
    edge_decor(s, lambda x, y: grass_tuft(x, y, "#5fb84a", 1.2), 8)
    particles(s, "petal", 16, colour="#ffffff", opacity=0.6)


def scene_garden(s):
    sky(s, [(0, "#ffd6e8"), (0.35, "#fff4e0")])
    for i in range(7):
        x = i * 170 + 20
        s.add(
            '<rect x="%s" y="560" width="160" height="150" rx="60" fill="#6fc27a" stroke="#3f8a4a" stroke-width="6"/>'
            % num(x)
        )
        s.add(flower(x + 50, 600, 10, "#ff8fb0") + flower(x + 110, 640, 10, "#ffd166"))
    ground(s, HORIZON, "#a8e08a", "#7cc46a", amplitude=8)
    s.add(
        '<path d="M 460 %d Q 540 1200 420 1920 L 660 1920 Q 620 1200 620 %d Z" fill="#f5e0b8" opacity="0.45"/>'
        % (HORIZON + 5, HORIZON + 5)
    )
    colours = ["#ff7eb6", "#ff9f43", "#b98cff", "#ff6b6b", "#5ec8ff"]
    edge_decor(s, lambda x, y: flower(x, y, 20, s.rng.choice(colours)), 14, margin=140)


def scene_blossom(s):
    sky(s, [(0, "#ffb8d4"), (0.38, "#ffeef5")])
    hills(s, 640, 26, 1.3, "#f5c6dc", 0.6, "far")
    for x in (120, 380, 700, 960):
        y = 700
        s.add(
            '<path d="M %s %s q -10 -90 20 -160" stroke="#7a4a4a" stroke-width="22" fill="none" stroke-linecap="round"/>'
            % (num(x), num(y))
        )
        for k in range(5):
            s.add(
                '<circle cx="%s" cy="%s" r="%s" fill="%s" stroke="#d97aa0" stroke-width="4"/>'
                % (
                    num(x + 10 + s.rng.uniform(-70, 70)),
                    num(y - 170 + s.rng.uniform(-50, 40)),
                    num(s.rng.uniform(45, 70)),
                    s.rng.choice(["#ffc6dd", "#ffd9e8", "#ffb0cc"]),
                )
            )
    ground(s, HORIZON + 10, "#ffe0ec", "#f5b8d0", amplitude=14)
    soft_patches(s, "#ffffff", opacity=0.18)
    particles(s, "petal", 50, colour="#ff9ec4", opacity=0.75)


def scene_thorn(s):
    sky(s, [(0, "#3a2a5a"), (0.3, "#6b4a7a"), (0.42, "#a07a9a")])
    stars(s, 30, 260, 480, "#fff0c2")
    trees(s, 700, 10, "#2e4a3a", kind="pine", size=(140, 220), trunk="#2a1a22")
    ground(s, HORIZON, "#5e7a5a", "#3a4a3e", amplitude=12)
    soft_patches(s, "#b8ff8a", count=6, opacity=0.05)
    s.add(thorny_vine(-20, 760, 110, 1700, "#2e3a2a"))
    s.add(thorny_vine(1100, 800, 970, 1700, "#2e3a2a"))
    edge_decor(s, lambda x, y: mushroom(x, y, 20, "#a07aff"), 6)
    particles(s, "sparkle", 26, colour="#d8ff8a", opacity=0.6)


def scene_castle(s):
    sky(s, [(0, "#5a3a8a"), (0.3, "#c07ab0"), (0.42, "#ffc6a0")])
    sun(s, 200, 450, 60, "#ffe0a8")
    hills(s, 620, 40, 1.0, "#6a4a8a", 0.1, "far")
    # the castle on the far hill
    cx = 640
    s.add(
        '<rect x="%d" y="420" width="200" height="200" fill="#8a7ab0" stroke="#4a3a6b" stroke-width="6"/>'
        % (cx - 100)
    )
    for dx in (-130, 100):
        s.add(
            '<rect x="%d" y="360" width="60" height="260" fill="#9a8ac0" stroke="#4a3a6b" stroke-width="6"/>'
            '<path d="M %d 360 L %d 300 L %d 360 Z" fill="#d9536b" stroke="#4a3a6b" stroke-width="6"/>'
            % (cx + dx, cx + dx - 10, cx + dx + 30, cx + dx + 70)
        )
    s.add('<path d="M %d 540 a 30 30 0 0 1 60 0 l 0 80 l -60 0 Z" fill="#4a3a6b"/>' % (cx - 30))
    s.add(
        '<path d="M %d 300 l 0 -50 l 36 14 l -36 14" fill="#ffd75e" stroke="#4a3a6b" stroke-width="4"/>'
        % (cx + 30)
    )
    hills(s, 660, 20, 1.6, "#7a5a9a", 1.1, "near")
    ground(s, HORIZON + 10, "#8ab06a", "#5a8a4a", amplitude=12)
    soft_patches(s, "#ffffff", opacity=0.07)
    for x, y in edge_positions(s, 10, margin=130):
        s.add(bush(x, y, 40, "#4f7a45"))
        for k in range(3):
            s.add(
                '<circle cx="%s" cy="%s" r="9" fill="#8e4fc2" stroke="#3a1f5a" stroke-width="3"/>'
                '<circle cx="%s" cy="%s" r="3" fill="#ffffff" opacity="0.7"/>'
                % (
                    num(x + (k - 1) * 24),
                    num(y - 30 + (k % 2) * 14),
                    num(x + (k - 1) * 24 - 3),
                    num(y - 33 + (k % 2) * 14),
                )
            )
    particles(s, "sparkle", 16, colour="#ffd75e", opacity=0.6)


def scene_dunes(s):
    sky(s, [(0, "#ffb25e"), (0.3, "#ffd89a"), (0.42, "#fff0c8")])
    sun(s, 800, 420, 90, "#fff3b0")
    hills(s, 600, 40, 1.1, "#f5c57a", 0.2, "far")
    hills(s, 660, 30, 1.6, "#efb566", 2.2, "near")
    ground(s, HORIZON + 10, "#ffd98f", "#e8a85a", amplitude=24, waves=1.3)
    soft_patches(s, "#ffffff", opacity=0.14)
    for x, y in edge_positions(s, 6, margin=130):
        s.add(
            '<rect x="%s" y="%s" width="26" height="80" rx="13" fill="#6fbf5a" stroke="#2f6b22" stroke-width="5"/>'
            '<path d="M %s %s q -26 0 -26 -26" fill="none" stroke="#2f6b22" stroke-width="18" stroke-linecap="round"/>'
            '<path d="M %s %s q -26 0 -26 -26" fill="none" stroke="#6fbf5a" stroke-width="9" stroke-linecap="round"/>'
            % (num(x - 13), num(y - 80), num(x - 10), num(y - 40), num(x - 10), num(y - 40))
        )
    edge_decor(s, lambda x, y: rock(x, y, s.rng.uniform(22, 34), "#d99a5a"), 6)


def scene_isles(s):
    sky(s, [(0, "#1a1450"), (0.35, "#4a3a9a"), (1, "#2a2a7a")])
    stars(s, 70, 240, 900)
    for x, y, r in [(220, 520, 120), (820, 460, 90), (540, 640, 160)]:
        s.add(
            '<path d="M %s %s Q %s %s %s %s Z" fill="#6b4fa8" stroke="#3a2a6b" stroke-width="6"/>'
            % (num(x - r), num(y), num(x), num(y + r * 1.1), num(x + r), num(y))
        )
        s.add(
            '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#7fd65a" stroke="#2f6b22" stroke-width="6"/>'
            % (num(x), num(y), num(r), num(r * 0.28))
        )
    for i in range(4):
        x = 150 + i * 260
        s.add(
            '<path d="M %s %s l 120 60" stroke="#fff3a0" stroke-width="5" stroke-linecap="round" opacity="0.7"/>'
            % (num(x), num(300 + i * 40))
        )
    ground(s, 780, "#8a7ad9", "#4a3a9a", amplitude=20)
    particles(s, "sparkle", 30, colour="#fff3a0", opacity=0.8)


SCENES = {
    "Mub1": (scene_meadow, "#7fd65a"),
    "Mub7": (scene_forest, "#8fbf5a"),
    "Mub13": (scene_ember, "#ff8a4a"),
    "Mub19": (scene_forge, "#8a5a5e"),
    "Mub25": (scene_volcano, "#e0604a"),
    "Mub31": (scene_sky, "#ff9ec0"),
    "Mub37": (scene_space, "#6b4fa8"),
    "Mub43": (scene_beach, "#4fc3ff"),
    "Mub49": (scene_reef, "#2fb8c9"),
    "Mub55": (scene_deep, "#2a4f9a"),
    "Mub61": (scene_storm, "#7a8ab0"),
    "Mub67": (scene_snow, "#8fc0f0"),
    "Mub73": (scene_bloom, "#8fdc6a"),
    "Mub79": (scene_garden, "#ff9ec8"),
    "Mub85": (scene_blossom, "#ffa8cc"),
    "Mub91": (scene_thorn, "#5a4a7a"),
    "Mub97": (scene_castle, "#8e4fc2"),
}


def scene_of(leader):
    """The era's scene and badge colour; an era added later borrows one until it gets its own."""
    if leader in SCENES:
        return SCENES[leader]
    names = sorted(SCENES, key=lambda name: int(name[3:]))
    return SCENES[names[sum(map(ord, leader)) % len(names)]]


def scene_parts(leader, prefix):
    s = Scene(prefix, "scene-" + leader)
    scene_of(leader)[0](s)
    return s.defs, s.layers, s.ground_bottom


# Creatures walk from 350 units below the top of the page, so on the page itself the scene is
# raised: the horizon comes up to about 520 and the ground under the walkers starts sooner. The
# lowest units it uncovers sit under the map tabs and are filled with the ground's own colour.
PAGE_RAISE = 180


def background_svg(era):
    defs, layers, near = scene_parts(era.leader, "")
    body = [
        '<rect x="0" y="0" width="%d" height="%d" fill="%s"/>' % (W, H, near),
        '<g transform="translate(0 -%d)">%s</g>' % (PAGE_RAISE, "".join(layers)),
    ]
    return svg.document(
        W,
        H,
        "The page of the %s era: scene above, calm ground in the middle." % era.leader,
        defs,
        body,
    )


def creature_group(leader, x, y, scale, prefix, position=0, depth=0):
    """A creature drawn with its feet at (x, y), `scale` times its 256-unit size."""
    defs, layers = creatures.creature_parts(leader, position, depth, prefix=prefix)
    return defs, '<g transform="translate(%s %s) scale(%s) translate(-128 -236)">%s</g>' % (
        num(x),
        num(y),
        num(scale),
        "".join(layers),
    )


def preview_svg(era):
    pw, ph = 600, 420
    defs, layers, _ = scene_parts(era.leader, "s")
    # the upper part of the page, where the horizon is, squeezed into the card
    view = (
        '<svg x="0" y="0" width="%d" height="%d" viewBox="0 300 1080 756" preserveAspectRatio="xMidYMid slice">%s</svg>'
        % (pw, ph, "".join(layers))
    )
    cdefs, creature = creature_group(era.leader, 300, 372, 1.05, "c", 0, era.depth)
    defs = defs + cdefs
    defs.append(
        '<clipPath id="card"><rect x="0" y="0" width="%d" height="%d" rx="36"/></clipPath>'
        % (pw, ph)
    )
    body = [
        '<g clip-path="url(#card)">%s%s</g>' % (view, creature),
        '<rect x="3" y="3" width="%d" height="%d" rx="34" fill="none" stroke="#5b3d8a" stroke-width="6"/>'
        % (pw - 6, ph - 6),
        '<rect x="10" y="10" width="%d" height="%d" rx="28" fill="none" stroke="#ffffff" stroke-width="4" opacity="0.7"/>'
        % (pw - 20, ph - 20),
    ]
    return svg.document(
        pw,
        ph,
        "Preview of the %s era: its page in miniature with its leader." % era.leader,
        defs,
        body,
    )


def icon_svg(era):
    size = 160
    defs, layers, _ = scene_parts(era.leader, "s")
    ring = scene_of(era.leader)[1]
    view = '<svg x="0" y="0" width="160" height="160" viewBox="160 380 760 760">%s</svg>' % "".join(
        layers
    )
    cdefs, creature = creature_group(era.leader, 80, 138, 0.5, "c", 0, era.depth)
    defs = defs + cdefs
    defs.append('<clipPath id="badge"><circle cx="80" cy="78" r="64"/></clipPath>')
    defs.append(svg.linear("ring", [(0, tint(ring, 0.45)), (1, shade(ring, 0.2))]))
    body = [
        '<circle cx="80" cy="84" r="74" fill="#2a1538" opacity="0.3"/>',
        '<circle cx="80" cy="78" r="74" fill="url(#ring)" stroke="#3b2150" stroke-width="6"/>',
        '<g clip-path="url(#badge)">%s%s</g>' % (view, creature),
        '<circle cx="80" cy="78" r="64" fill="none" stroke="#3b2150" stroke-width="5"/>',
        '<path d="M 30 50 A 56 56 0 0 1 70 20" fill="none" stroke="#ffffff" stroke-width="6" stroke-linecap="round" opacity="0.7"/>',
    ]
    return svg.document(size, size, "Map tab badge of the %s era." % era.leader, defs, body)


# Each zone's card shows its own landscape; most are the page scene of a fitting era.
ZONE_SCENES = {1: "Mub1", 2: "Mub7", 3: scene_dunes, 4: "Mub67", 5: "Mub49", 6: scene_isles}
ZONE_FRAME = {1: "#5fb84a", 2: "#7a9e4a", 3: "#e8a36b", 4: "#8fc0f0", 5: "#ff8a8a", 6: "#7a5ac9"}


def zone_svg(zone):
    zw, zh = 400, 300
    scene = ZONE_SCENES[(zone - 1) % len(ZONE_SCENES) + 1]
    if isinstance(scene, str):
        defs, layers, _ = scene_parts(scene, "s")
    else:
        s = Scene("s", "zone%d" % zone)
        scene(s)
        defs, layers = s.defs, s.layers
    view = (
        '<svg x="0" y="0" width="%d" height="%d" viewBox="0 320 1080 810" preserveAspectRatio="xMidYMid slice">%s</svg>'
        % (zw, zh, "".join(layers))
    )
    edefs, egg = eggs.egg_parts(zone, prefix="e", cx=200, bottom=262, scale=0.78)
    defs = defs + edefs
    defs.append(
        '<clipPath id="card"><rect x="0" y="0" width="%d" height="%d" rx="30"/></clipPath>'
        % (zw, zh)
    )
    body = [
        '<g clip-path="url(#card)">%s%s</g>' % (view, "".join(egg)),
        '<rect x="3" y="3" width="%d" height="%d" rx="28" fill="none" stroke="%s" stroke-width="6"/>'
        % (zw - 6, zh - 6, shade(ZONE_FRAME[(zone - 1) % len(ZONE_FRAME) + 1], 0.4)),
    ]
    return svg.document(zw, zh, "Zone %d: its landscape and its egg." % zone, defs, body)
