"""The creature pictures: one parametric drawing, dressed per era and grown per rank.

Every era has a body family (outline, ears, tail, what it grows into) and a palette of six
body colours, one per kind of its page. Within a page the kinds climb a ladder of ornament:
the first is plain, then come blushing cheeks and markings, a belly patch and tail, horns or a
crest, wings, and the page's last kind wears a crown. Deeper pages start from a bigger body and
add a forehead gem, a glow behind and sparkles, so a late kind reads as grander at a glance.
"""

import math
import random

from . import svg
from .svg import num, shade, tint, mix

SIZE = 256
GROUND = 232.0
OUTLINE = "#3b2150"


# --- families -------------------------------------------------------------------------------
# shape: n (superellipse roundness), wide/tall (of the body radius), pear (wider below), drop
# (pointed top), bumps (count, depth). The rest name parts drawn by the functions below.


def family(**fields):
    base = dict(
        n=2.0,
        wide=1.0,
        tall=0.95,
        pear=0.0,
        drop=0.0,
        bumps=(0, 0.0),
        ears="none",
        tail="none",
        horns="nub",
        wings="angel",
        pattern="spots",
        mouth="smile",
        feet="feet",
        arms=True,
        back="none",
        eye="#5a3a1e",
        accent="#ffd34d",
        cheeks="#ff8fb0",
        extra="none",
        lift=0,
    )
    base.update(fields)
    return base


FAMILIES = {
    # Hatchling Days: soft pastel puffs with a curl of hair.
    "Mub1": family(
        palette=["#ffe27a", "#ffb3c9", "#9ee8c4", "#9fd3ff", "#d4b3ff", "#ffc59a"],
        ears="tuft",
        horns="nub",
        wings="angel",
        pattern="spots",
        eye="#6b3f1d",
        accent="#fff1a8",
    ),
    # Burrow Age: long-eared burrowers in earth and moss colours.
    "Mub7": family(
        palette=["#d9b48a", "#b98a64", "#c8c0b0", "#a9c47f", "#e8d6b0", "#c97f5a"],
        pear=0.18,
        tall=0.92,
        ears="bunny",
        tail="fluffy",
        horns="antler",
        wings="leaf",
        pattern="patch",
        eye="#3f2a17",
        accent="#fff4dc",
    ),
    # Ember Age: little dragons with a flame on the head.
    "Mub13": family(
        palette=["#ff8a3d", "#ff5470", "#ffc23d", "#e8483f", "#ff9f8a", "#d8342c"],
        wide=1.02,
        tall=0.92,
        ears="flame",
        tail="dragon",
        horns="curved",
        wings="bat",
        pattern="belly_scales",
        mouth="fang",
        eye="#7a2a00",
        accent="#ffe066",
        cheeks="#ffb26b",
    ),
    # Cinder Forge: stocky stone fellows with glowing cracks.
    "Mub19": family(
        palette=["#8a7f8e", "#5f6f8a", "#a2785a", "#6f8a7a", "#b0686a", "#4f4a66"],
        n=3.2,
        wide=1.0,
        tall=0.9,
        ears="none",
        horns="stone",
        wings="bat",
        pattern="cracks",
        mouth="grin",
        eye="#ff7b1c",
        accent="#ff9a2e",
        cheeks="#ff9a6b",
        extra="brow",
    ),
    # Magma Peaks: flame spirits shaped like a drop of lava.
    "Mub25": family(
        palette=["#ff6a3d", "#ff4f8b", "#ffa02a", "#c9354a", "#ffcf4d", "#e0304a"],
        drop=0.55,
        tall=1.02,
        wide=0.95,
        ears="none",
        horns="curved",
        wings="flame",
        pattern="drips",
        mouth="open",
        arms=False,
        eye="#6b1600",
        accent="#ffe14d",
        cheeks="#ffd36b",
    ),
    # Blaze Sky: round sunset birds.
    "Mub31": family(
        palette=["#ffa857", "#ff7aa2", "#ffcf5c", "#ff8066", "#ff9ecf", "#f7b267"],
        tall=0.95,
        ears="feather",
        tail="feathers",
        horns="crest",
        wings="feather",
        pattern="chest",
        mouth="beak",
        arms=False,
        eye="#4a2a12",
        accent="#fff0b3",
    ),
    # Solar Crown: little suns with a ring of rays.
    "Mub37": family(
        palette=["#ffd23f", "#ff9f3d", "#fff1a1", "#ffb8a0", "#fff6d8", "#ffa000"],
        back="rays",
        ears="none",
        horns="halo",
        wings="feather",
        pattern="freckles",
        mouth="open",
        eye="#8a4b00",
        accent="#ffffff",
        cheeks="#ff9e5e",
    ),
    # Tide Age: beach seals with flippers and whiskers.
    "Mub43": family(
        palette=["#8fd3e8", "#b8c7d9", "#7ec8c1", "#a6b8f0", "#c9e3e8", "#6fb7d9"],
        wide=1.12,
        tall=0.86,
        pear=0.12,
        ears="none",
        tail="flipper",
        horns="shell",
        wings="fin",
        pattern="spots",
        arms=False,
        feet="flippers",
        eye="#203a5a",
        accent="#fff7e0",
        extra="whiskers",
    ),
    # Ripple Reef: bright reef fish with stripes.
    "Mub49": family(
        palette=["#ff8a65", "#4fd1c5", "#ffd166", "#f78fb3", "#7bd88f", "#a29bfe"],
        wide=1.05,
        tall=0.9,
        ears="dorsal",
        tail="fish",
        horns="crest_fin",
        wings="fin",
        pattern="stripes",
        arms=False,
        feet="none",
        eye="#1d3557",
        accent="#ffffff",
    ),
    # Pearl Depths: glowing jellies of the deep.
    "Mub55": family(
        palette=["#7f8cff", "#b07cff", "#5fa8ff", "#9d7bff", "#69d2ff", "#c08bff"],
        tall=0.88,
        pear=-0.1,
        ears="none",
        horns="pearl",
        wings="fin",
        pattern="glow",
        arms=False,
        feet="tentacles",
        lift=30,
        eye="#1b1450",
        accent="#f2f0ff",
        cheeks="#ff9be0",
    ),
    # Storm Coast: puffy storm clouds with a bolt on the belly.
    "Mub61": family(
        palette=["#aab8d6", "#8f9fc4", "#c0b0e0", "#7f9ab0", "#d6dcef", "#6f78a8"],
        bumps=(9, 0.06),
        wide=1.08,
        tall=0.86,
        ears="none",
        horns="bolt",
        wings="cloud",
        pattern="bolt",
        arms=True,
        eye="#1f2a4d",
        accent="#ffe45c",
    ),
    # Thunder Heights: shaggy mountain yetis.
    "Mub67": family(
        palette=["#eaf4ff", "#bfe0ff", "#e6d8ff", "#c8f5ec", "#fff0f6", "#a9c8f0"],
        bumps=(18, 0.03),
        tall=0.98,
        pear=0.1,
        ears="round",
        horns="ice",
        wings="feather",
        pattern="frost",
        mouth="fang",
        eye="#2c4a7a",
        accent="#8fd0ff",
        cheeks="#ffb3cf",
    ),
    # Bloom Age: sprouts with a leaf on top.
    "Mub73": family(
        palette=["#9be36d", "#6fd18b", "#c3e86b", "#5fc9a0", "#b0f08f", "#7fcf5a"],
        tall=0.98,
        ears="sprout",
        horns="bud",
        wings="leaf",
        pattern="veins",
        eye="#2d4a12",
        accent="#ffe27a",
    ),
    # Petal Garden: faces in a ring of petals.
    "Mub79": family(
        palette=["#ffe8a3", "#ffd6e8", "#fff1c9", "#e8f7c0", "#ffe0cc", "#f1e3ff"],
        back="petals",
        ears="none",
        horns="bud",
        wings="petal",
        pattern="pollen",
        eye="#5a2d4a",
        accent="#ff7eb6",
        cheeks="#ff8fb0",
    ),
    # Blossom Realm: blossom fairies with feelers.
    "Mub85": family(
        palette=["#ffc6dd", "#ffd9e8", "#f3c4ff", "#ffb8c8", "#ffe3ef", "#e9b8ff"],
        tall=1.0,
        wide=0.94,
        ears="antenna",
        horns="blossom",
        wings="butterfly",
        pattern="petals",
        eye="#6b2a54",
        accent="#ffffff",
    ),
    # Thorn Thicket: hedgehogs of the dark wood.
    "Mub91": family(
        palette=["#8fae6b", "#9a86c0", "#6aa090", "#b07a9c", "#c0a060", "#6a5fa0"],
        back="spikes",
        pear=0.08,
        ears="round",
        horns="thorn",
        wings="bat",
        pattern="spots",
        mouth="fang",
        eye="#24132e",
        accent="#d8ff8a",
    ),
    # Bramble Kingdom: berry knights in leaf caps.
    "Mub97": family(
        palette=["#8e4fc2", "#c2406b", "#5d4fc2", "#b04fa8", "#7a3fb0", "#d9536b"],
        tall=0.96,
        ears="leafcap",
        horns="knight",
        wings="thornwing",
        pattern="drupelets",
        eye="#1e0f2e",
        accent="#ffd75e",
        cheeks="#ff9ad0",
    ),
}


def family_of(leader):
    """The era's family; an era added to the catalogue later borrows one until it gets its own."""
    if leader in FAMILIES:
        return FAMILIES[leader]
    names = sorted(FAMILIES, key=lambda name: int(name[3:]))
    return FAMILIES[names[sum(map(ord, leader)) % len(names)]]


# --- geometry -------------------------------------------------------------------------------


class Body:
    """Where a creature's body sits and how big it is; every part is placed from this."""

    def __init__(self, fam, position, depth):
        self.fam = fam
        self.radius = 54.0 + position * 4.2 + depth * 2.4
        self.rx = self.radius * fam["wide"]
        self.ry = self.radius * fam["tall"]
        self.cx = SIZE / 2.0
        # a floating body (jellies) hovers above its shadow, its tentacles hanging below
        self.cy = GROUND - self.ry * 0.93 - fam["lift"]
        self.top = self.cy - self.ry * (1.0 + fam["drop"] * 0.35)

    def outline_points(self, count=56):
        fam = self.fam
        n = fam["n"]
        bumps, depth = fam["bumps"]
        points = []
        for i in range(count):
            angle = 2 * math.pi * i / count
            u, v = math.cos(angle), math.sin(angle)
            x = math.copysign(abs(u) ** (2.0 / n), u)
            y = math.copysign(abs(v) ** (2.0 / n), v)
            x *= 1.0 + fam["pear"] * y
            if y < 0 and fam["drop"]:
                x *= 1.0 - fam["drop"] * (-y) ** 2.2
                y *= 1.0 + fam["drop"] * 0.35 * (-y) ** 1.5
            if y > 0.86:
                y = 0.86 + (y - 0.86) * 0.45
            if bumps:
                scale = 1.0 + depth * math.cos(bumps * angle)
                x *= scale
                y = y * scale if y < 0.8 else y
            points.append((self.cx + self.rx * x, self.cy + self.ry * y))
        return points

    def top_at(self, dx):
        """The height of the top edge `dx` to the side of the middle (ignoring bumps)."""
        n = self.fam["n"]
        t = min(0.98, abs(dx) / max(1.0, self.rx))
        y = (1.0 - t**n) ** (1.0 / n)
        if self.fam["drop"]:
            y *= 1.0 + self.fam["drop"] * 0.35 * y**1.5
        return self.cy - self.ry * y

    @property
    def eye_y(self):
        return self.cy - self.ry * 0.08

    @property
    def eye_size(self):
        return self.radius * 0.25


# --- parts ----------------------------------------------------------------------------------


def ellipse(cx, cy, rx, ry, fill, stroke=OUTLINE, width=5.0, extra=""):
    return (
        '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s" stroke="%s" stroke-width="%s"%s/>'
        % (num(cx), num(cy), num(rx), num(ry), fill, stroke, num(width), extra)
    )


def path(d, fill, stroke=OUTLINE, width=5.0, extra=""):
    return '<path d="%s" fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round"%s/>' % (
        d,
        fill,
        stroke,
        num(width),
        extra,
    )


def nums(template, *values):
    """The template with every %s filled by a value written the way the SVG text spells numbers."""
    return template % tuple(num(v) for v in values)


def line(d, colour, width, extra=""):
    """An open stroke along d with round ends, the way every whisker, vein and antler is drawn."""
    return path(d, "none", colour, width, ' stroke-linecap="round"' + extra)


def outlined_line(d, under, under_width, over, over_width):
    """A wide dark stroke with a thinner light one on top, so a thin limb still shows its edge."""
    return [line(d, under, under_width), line(d, over, over_width)]


def mirrored(cx, make):
    """Both copies of a part drawn by make(sign), sign -1 for the left one."""
    return [make(-1), make(1)]


def sparkle(x, y, r, fill="#ffffff", opacity=1.0):
    return path(
        svg.polygon(svg.star_points(x, y, r, r * 0.28, 4)),
        fill,
        "none",
        0,
        ' opacity="%s"' % num(opacity),
    )


class Drawing:
    """Collects the defs and layers of one creature; ids carry a prefix so pictures can nest."""

    def __init__(self, prefix):
        self.prefix = prefix
        self.defs = []
        self.back = []
        self.body = []
        self.front = []
        self.top = []

    def gid(self, name):
        return "%s%s" % (self.prefix, name)


def draw_back_ring(d, b, kind, base, accent, position, rng):
    if kind == "rays":
        count = 10 + position
        outer = b.radius * (1.32 + position * 0.025)
        points = svg.star_points(b.cx, b.cy, outer, b.radius * 0.95, count, rng.uniform(0, 30))
        # the lowest rays fold up inside the picture, or they would end in a straight cut
        points = [(x, min(y, SIZE - 6 - (y - b.cy) * 0.1)) for x, y in points]
        d.defs.append(
            svg.radial(d.gid("rays"), [(0, tint(base, 0.6)), (1, mix(base, "#ff8a1f", 0.35))])
        )
        d.back.append(
            path(
                svg.smooth_closed(points, 0.35),
                "url(#%s)" % d.gid("rays"),
                shade("#ff9a1f", 0.35),
                5,
            )
        )
    elif kind == "petals":
        count = 8 + (position // 2) * 2
        petal = ["#ff7eb6", "#ff9f43", "#b98cff", "#ff6b6b", "#5ec8ff", "#ff5fa2"][position % 6]
        d.defs.append(svg.linear(d.gid("petal"), [(0, tint(petal, 0.45)), (1, petal)]))
        # the side petals reach 0.78 radius + 1.07 lengths out; keep them inside the picture
        length = min(b.radius * (0.62 + position * 0.03), (SIZE / 2.0 - 8 - b.radius * 0.78) / 1.07)
        for i in range(count):
            angle = 360.0 * i / count + 11
            if 125 < angle < 235:
                continue  # petals under the body would hang out of the picture
            d.back.append(
                '<g transform="translate(%s %s) rotate(%s)">%s</g>'
                % (
                    num(b.cx),
                    num(b.cy),
                    num(angle),
                    ellipse(
                        0,
                        -(b.radius * 0.78 + length * 0.45),
                        b.radius * 0.32,
                        length * 0.62,
                        "url(#%s)" % d.gid("petal"),
                        shade(petal, 0.5),
                        4.5,
                    ),
                )
            )
    elif kind == "spikes":
        count = 11 + position
        back = shade(base, 0.45)
        points = []
        for i in range(count * 2):
            angle = math.pi * (1.08 + 0.84 * i / (count * 2 - 1))
            radius = b.radius * ((1.38 + position * 0.03) if i % 2 == 0 else 0.92)
            points.append(
                (
                    b.cx + radius * math.cos(angle) * b.fam["wide"],
                    b.cy + 0.1 * b.ry + radius * math.sin(angle) * b.fam["tall"],
                )
            )
        points.append((b.cx + b.rx * 0.9, b.cy + b.ry * 0.6))
        points.append((b.cx - b.rx * 0.9, b.cy + b.ry * 0.6))
        d.back.append(path(svg.polygon(points), back, OUTLINE, 5))
        d.back.append(
            path(
                svg.polygon(
                    [(b.cx + (x - b.cx) * 0.82, b.cy + (y - b.cy) * 0.82) for x, y in points]
                ),
                shade(base, 0.25),
                "none",
                0,
            )
        )


def draw_ears(d, b, kind, base, accent, position):
    inner = tint(mix(base, "#ff9fc0", 0.5), 0.3)
    dark = shade(base, 0.2)
    if kind == "tuft":
        x, y = b.cx + 4, b.top + 6
        d.top.append(
            path(
                nums(
                    "M %s %s C %s %s %s %s %s %s C %s %s %s %s %s %s",
                    x - 10,
                    y,
                    x - 14,
                    y - 26,
                    x + 18,
                    y - 34,
                    x + 16,
                    y - 14,
                    x + 10,
                    y - 24,
                    x - 4,
                    y - 18,
                    x + 2,
                    y + 2,
                ),
                tint(base, 0.1),
                OUTLINE,
                4.5,
            )
        )
    elif kind == "bunny":
        for sign in (-1, 1):
            x = b.cx + sign * b.rx * 0.36
            length = b.radius * (0.72 + 0.03 * position)
            y = b.top_at(b.rx * 0.36) - length * 0.55
            angle = sign * (10 + position * 2)
            if position % 2 == 1 and sign == 1:
                angle = 38  # one floppy ear for every other kind, so neighbours differ
            d.back.append(
                '<g transform="rotate(%s %s %s)">%s%s</g>'
                % (
                    num(angle),
                    num(x),
                    num(y + length * 0.5),
                    ellipse(x, y, b.radius * 0.2, length * 0.62, base, OUTLINE, 5),
                    ellipse(x, y + 4, b.radius * 0.1, length * 0.45, inner, "none", 0),
                )
            )
    elif kind == "round":
        for sign in (-1, 1):
            x = b.cx + sign * b.rx * 0.58
            y = b.top_at(b.rx * 0.58) + 8
            d.back.append(ellipse(x, y, b.radius * 0.24, b.radius * 0.24, dark, OUTLINE, 5))
            d.back.append(ellipse(x, y, b.radius * 0.13, b.radius * 0.13, inner, "none", 0))
    elif kind == "flame":
        x, y = b.cx, b.top + 8
        h = b.radius * (0.45 + position * 0.04)
        d.defs.append(
            svg.linear(d.gid("flame"), [(0, "#fff36b"), (0.6, "#ffae2b"), (1, "#ff6a2b")])
        )
        d.back.append(
            path(
                nums(
                    "M %s %s C %s %s %s %s %s %s C %s %s %s %s %s %s C %s %s %s %s %s %s Z",
                    x - h * 0.5,
                    y,
                    x - h * 0.7,
                    y - h * 0.6,
                    x - h * 0.1,
                    y - h * 0.7,
                    x - h * 0.05,
                    y - h * 1.25,
                    x + h * 0.25,
                    y - h * 0.85,
                    x + h * 0.5,
                    y - h * 0.9,
                    x + h * 0.4,
                    y - h * 1.4,
                    x + h * 0.8,
                    y - h * 0.7,
                    x + h * 0.7,
                    y - h * 0.2,
                    x + h * 0.5,
                    y,
                ),
                "url(#%s)" % d.gid("flame"),
                "#b8401c",
                4.5,
            )
        )
    elif kind == "feather":
        for i, angle in enumerate((-24, 0, 24)):
            length = b.radius * (0.42 if i == 1 else 0.32)
            d.back.append(
                '<g transform="rotate(%s %s %s)">%s</g>'
                % (
                    num(angle),
                    num(b.cx),
                    num(b.top + 8),
                    ellipse(
                        b.cx,
                        b.top + 8 - length * 0.8,
                        b.radius * 0.1,
                        length,
                        mix(base, accent, 0.3),
                        OUTLINE,
                        4.5,
                    ),
                )
            )
    elif kind == "dorsal":
        x, y = b.cx, b.top + 10
        w, h = b.radius * 0.55, b.radius * (0.42 + position * 0.03)
        d.back.append(
            path(
                nums(
                    "M %s %s Q %s %s %s %s Q %s %s %s %s Z",
                    x - w,
                    y + 6,
                    x - w * 0.4,
                    y - h * 1.2,
                    x + w * 0.5,
                    y - h,
                    x + w * 0.3,
                    y - h * 0.4,
                    x + w,
                    y + 6,
                ),
                mix(base, accent, 0.35),
                OUTLINE,
                5,
            )
        )
    elif kind == "sprout":
        x, y = b.cx, b.top + 4
        h = b.radius * (0.3 + position * 0.03)
        d.top.append(
            path(
                nums("M %s %s Q %s %s %s %s", x, y + 4, x + 3, y - h * 0.5, x, y - h),
                "none",
                "#3f7a26",
                5,
            )
        )
        for sign in (-1, 1):
            lx = x + sign * h * 0.6
            d.top.append(
                '<g transform="rotate(%s %s %s)">%s</g>'
                % (
                    num(sign * 35),
                    num(lx),
                    num(y - h * 0.85),
                    ellipse(lx, y - h * 0.85, h * 0.62, h * 0.3, "#7fd65a", "#3f7a26", 4),
                )
            )
    elif kind == "antenna":
        for sign in (-1, 1):
            x0 = b.cx + sign * b.rx * 0.25
            y0 = b.top_at(b.rx * 0.25) + 6
            x1, y1 = x0 + sign * b.radius * 0.35, y0 - b.radius * (0.5 + position * 0.02)
            d.back.append(
                line(
                    nums("M %s %s Q %s %s %s %s", x0, y0, x0 + sign * 4, y1 + 12, x1, y1),
                    OUTLINE,
                    4.5,
                )
            )
            d.top.append(ellipse(x1, y1, 8, 8, accent if position % 2 else "#ff9ec8", OUTLINE, 4))
    elif kind == "leafcap":
        x, y = b.cx, b.top + 8
        for i, angle in enumerate((-50, -15, 15, 50)):
            d.top.append(
                '<g transform="rotate(%s %s %s)">%s</g>'
                % (
                    num(angle),
                    num(x),
                    num(y),
                    ellipse(
                        x,
                        y - b.radius * 0.2,
                        b.radius * 0.13,
                        b.radius * 0.26,
                        "#6fc24a",
                        "#2f5e1e",
                        4,
                    ),
                )
            )
        d.top.append(line(nums("M %s %s q 2 -18 10 -24", x, y - 6), "#2f5e1e", 5))


def draw_tail(d, b, kind, base, accent, position):
    side = 1
    x, y = b.cx + side * b.rx * 0.92, b.cy + b.ry * 0.45
    if kind == "fluffy":
        r = b.radius * 0.22
        d.back.append(
            path(
                svg.smooth_closed(
                    [
                        (
                            x + r * 1.1 * math.cos(a) * (1 + 0.12 * math.cos(5 * a)),
                            y + r * math.sin(a) * (1 + 0.12 * math.cos(5 * a)),
                        )
                        for a in [i * math.pi / 12 for i in range(24)]
                    ]
                ),
                tint(base, 0.55),
                OUTLINE,
                4.5,
            )
        )
    elif kind == "dragon":
        L = min(b.radius * (0.55 + 0.04 * position), (SIZE - 10 - x - 12) / 0.8)
        d.back.append(
            path(
                nums(
                    "M %s %s Q %s %s %s %s Q %s %s %s %s Z",
                    x - 16,
                    y - 18,
                    x + L * 0.8,
                    y + 6,
                    x + L * 0.75,
                    y - L * 0.7,
                    x + L * 0.35,
                    y + 26,
                    x - 12,
                    y + 14,
                ),
                shade(base, 0.12),
                OUTLINE,
                5,
            )
        )
        tipx, tipy = x + L * 0.75, y - L * 0.7
        d.back.append(
            path(
                svg.polygon([(tipx - 10, tipy + 6), (tipx + 4, tipy - 16), (tipx + 12, tipy + 4)]),
                accent,
                OUTLINE,
                4,
            )
        )
    elif kind == "fish":
        L = b.radius * (0.5 + 0.03 * position)
        x0, y0 = b.cx + b.rx * 0.8, b.cy + b.ry * 0.05
        d.back.append(
            path(
                nums(
                    "M %s %s Q %s %s %s %s Q %s %s %s %s Q %s %s %s %s Z",
                    x0,
                    y0 - 14,
                    x0 + L * 0.5,
                    y0 - L * 0.3,
                    x0 + L,
                    y0 - L * 0.75,
                    x0 + L * 0.6,
                    y0,
                    x0 + L,
                    y0 + L * 0.75,
                    x0 + L * 0.5,
                    y0 + L * 0.3,
                    x0,
                    y0 + 14,
                ),
                mix(base, accent, 0.3),
                OUTLINE,
                5,
            )
        )
    elif kind == "feathers":
        for angle in (-30, -5, 20):
            d.back.append(
                '<g transform="rotate(%s %s %s)">%s</g>'
                % (
                    num(angle),
                    num(x - 10),
                    num(y),
                    ellipse(
                        x + b.radius * 0.22,
                        y,
                        b.radius * 0.3,
                        b.radius * 0.1,
                        shade(base, 0.15),
                        OUTLINE,
                        4,
                    ),
                )
            )
    elif kind == "flipper":
        d.back.append(
            '<g transform="rotate(-25 %s %s)">%s</g>'
            % (
                num(x),
                num(y + 10),
                ellipse(
                    x + 10, y + 10, b.radius * 0.3, b.radius * 0.14, shade(base, 0.15), OUTLINE, 4.5
                ),
            )
        )


def draw_horns(d, b, kind, base, accent, position, depth):
    grow = 1.0 + 0.12 * (position - 3) + 0.06 * depth
    gold = "#ffd34d"
    if kind == "nub":
        for sign in (-1, 1):
            x = b.cx + sign * b.rx * 0.42
            y = b.top_at(b.rx * 0.42) + 4
            d.back.append(
                ellipse(x, y - 10 * grow, 9 * grow, 13 * grow, tint(accent, 0.2), OUTLINE, 4.5)
            )
    elif kind in ("curved", "stone", "ice", "thorn"):
        fill = {"curved": "#fff0c2", "stone": "#b7aab8", "ice": "#bfe9ff", "thorn": "#c9e07a"}[kind]
        for sign in (-1, 1):
            x = b.cx + sign * b.rx * 0.45
            y = b.top_at(b.rx * 0.45) + 8
            h = b.radius * 0.42 * grow
            w = b.radius * 0.14 * grow
            if kind == "curved":
                d.back.append(
                    path(
                        nums(
                            "M %s %s Q %s %s %s %s Q %s %s %s %s Z",
                            x - sign * w,
                            y,
                            x - sign * w * 0.2,
                            y - h * 0.9,
                            x + sign * w * 2.2,
                            y - h,
                            x + sign * w * 0.4,
                            y - h * 0.5,
                            x + sign * w,
                            y + 2,
                        ),
                        fill,
                        OUTLINE,
                        4.5,
                    )
                )
            else:
                lean = 0.6 if kind != "stone" else 0.2
                d.back.append(
                    path(
                        svg.polygon([(x - w, y), (x + sign * w * lean, y - h), (x + w, y)]),
                        fill,
                        OUTLINE,
                        4.5,
                    )
                )
    elif kind == "antler":
        for sign in (-1, 1):
            x = b.cx + sign * b.rx * 0.2
            y = b.top_at(b.rx * 0.2) + 6
            h = b.radius * 0.42 * grow
            branches = nums(
                "M %s %s L %s %s M %s %s L %s %s M %s %s L %s %s",
                x,
                y,
                x + sign * h * 0.35,
                y - h,
                x + sign * h * 0.17,
                y - h * 0.5,
                x + sign * h * 0.6,
                y - h * 0.7,
                x + sign * h * 0.3,
                y - h * 0.85,
                x + sign * h * 0.05,
                y - h * 1.1,
            )
            d.back.extend(outlined_line(branches, "#7a5230", 8, "#c79a6b", 3.5))
    elif kind in ("crest", "crest_fin"):
        count = 3 + position - 3
        for i in range(count):
            t = i - (count - 1) / 2.0
            d.back.append(
                '<g transform="rotate(%s %s %s)">%s</g>'
                % (
                    num(t * 16),
                    num(b.cx),
                    num(b.top + 12),
                    ellipse(
                        b.cx,
                        b.top - b.radius * 0.18 * grow,
                        b.radius * 0.09,
                        b.radius * 0.3 * grow,
                        mix(accent, base, 0.3 + 0.1 * i),
                        OUTLINE,
                        4,
                    ),
                )
            )
    elif kind == "halo":
        d.back.append(
            ellipse(
                b.cx,
                b.top - 6,
                b.radius * 0.5 * grow,
                b.radius * 0.14 * grow,
                "none",
                "#fff6b8",
                7,
                ' opacity="0.95"',
            )
        )
    elif kind == "shell":
        x, y = b.cx + b.rx * 0.35, b.top_at(b.rx * 0.35) + 4
        r = b.radius * 0.22 * grow
        d.top.append(
            path(
                nums("M %s %s A %s %s 0 0 1 %s %s Z", x - r, y, r, r, x + r, y),
                "#ffc2d6",
                OUTLINE,
                4,
            )
        )
        for k in (-0.5, 0, 0.5):
            d.top.append(
                path(
                    nums("M %s %s L %s %s", x, y, x + k * r, y - r * 0.85),
                    "none",
                    "#d9789a",
                    2.5,
                )
            )
    elif kind == "pearl":
        x, y = b.cx, b.top - 8 * grow
        d.defs.append(
            svg.radial(
                d.gid("pearl"), [(0, "#ffffff"), (0.6, "#f1e8ff"), (1, "#c6b3ff")], fx=0.35, fy=0.3
            )
        )
        d.top.append(ellipse(x, y, 13 * grow, 13 * grow, "url(#%s)" % d.gid("pearl"), OUTLINE, 4))
    elif kind == "bolt":
        x, y = b.cx + b.rx * 0.1, b.top + 6
        h = b.radius * 0.5 * grow
        d.back.append(
            path(
                svg.polygon(
                    [
                        (x, y),
                        (x - h * 0.35, y - h * 0.55),
                        (x - h * 0.05, y - h * 0.55),
                        (x - h * 0.25, y - h),
                        (x + h * 0.35, y - h * 0.4),
                        (x + h * 0.05, y - h * 0.4),
                        (x + h * 0.2, y),
                    ]
                ),
                "#ffe45c",
                "#8a6a00",
                4,
            )
        )
    elif kind in ("bud", "blossom"):
        colours = ["#ff7eb6", "#ffd166", "#ff8fa3", "#c38bff", "#ff9f43", "#ff6b9a"]
        x, y = b.cx - b.rx * 0.35, b.top_at(b.rx * 0.35) + 4
        r = b.radius * 0.13 * grow
        fill = colours[position % len(colours)]
        for i in range(5):
            a = math.radians(i * 72 - 90)
            d.top.append(
                ellipse(
                    x + r * math.cos(a), y + r * math.sin(a), r * 0.8, r * 0.8, fill, OUTLINE, 3.5
                )
            )
        d.top.append(ellipse(x, y, r * 0.6, r * 0.6, "#fff3a0", OUTLINE, 3))
    elif kind == "knight":
        # a little gold helmet crest instead of horns
        x, y = b.cx, b.top + 4
        h = b.radius * 0.38 * grow
        d.back.append(
            path(
                nums(
                    "M %s %s Q %s %s %s %s Q %s %s %s %s Z",
                    x - 10,
                    y,
                    x - 26,
                    y - h,
                    x + 6,
                    y - h * 1.2,
                    x + 4,
                    y - h * 0.5,
                    x + 12,
                    y,
                ),
                "#ff5d7a",
                OUTLINE,
                4.5,
            )
        )
        for sign in (-1, 1):
            xx = b.cx + sign * b.rx * 0.5
            yy = b.top_at(b.rx * 0.5) + 6
            d.back.append(
                path(
                    svg.polygon([(xx - 7, yy), (xx + sign * 4, yy - h * 0.6), (xx + 7, yy)]),
                    gold,
                    OUTLINE,
                    4,
                )
            )


def draw_wings(d, b, kind, base, accent, position, depth):
    # wide enough to read as wings, never past the picture's sides (tips reach 1.08 spans out)
    span = min(b.radius * (0.78 + 0.05 * depth), (SIZE / 2.0 - 6 - b.rx * 0.55) / 1.08)
    for sign in (-1, 1):
        x = b.cx + sign * b.rx * 0.55
        y = b.cy - b.ry * 0.15
        s = sign
        if kind in ("angel", "feather"):
            fill = "#ffffff" if kind == "angel" else mix(base, accent, 0.45)
            pts = [
                (x, y - span * 0.1),
                (x + s * span * 0.6, y - span * 0.75),
                (x + s * span * 1.05, y - span * 0.55),
                (x + s * span * 0.95, y - span * 0.15),
                (x + s * span * 0.75, y + span * 0.15),
                (x + s * span * 0.4, y + span * 0.3),
                (x, y + span * 0.25),
            ]
            d.back.append(path(svg.smooth_closed(pts, 0.9), fill, OUTLINE, 5))
            for k in (0.35, 0.6):
                d.back.append(
                    line(
                        nums(
                            "M %s %s Q %s %s %s %s",
                            x + s * span * 0.2,
                            y + span * 0.1,
                            x + s * span * k * 1.1,
                            y - span * 0.1,
                            x + s * span * (k + 0.35),
                            y - span * (0.3 - k * 0.3),
                        ),
                        shade(fill, 0.25),
                        3,
                    )
                )
        elif kind in ("bat", "thornwing"):
            fill = shade(base, 0.25) if kind == "bat" else "#4a2a6b"
            pts = [
                (x, y + span * 0.2),
                (x, y - span * 0.3),
                (x + s * span * 0.5, y - span * 0.8),
                (x + s * span * 1.05, y - span * 0.7),
                (x + s * span * 0.85, y - span * 0.25),
                (x + s * span * 0.95, y + span * 0.05),
                (x + s * span * 0.62, y + 0.0),
                (x + s * span * 0.6, y + span * 0.3),
                (x + s * span * 0.3, y + span * 0.1),
            ]
            d.back.append(path(svg.polygon(pts), fill, OUTLINE, 5))
            d.back.append(
                path(
                    nums(
                        "M %s %s L %s %s M %s %s L %s %s",
                        x,
                        y - span * 0.3,
                        x + s * span * 0.85,
                        y - span * 0.25,
                        x + s * span * 0.5,
                        y - span * 0.8,
                        x + s * span * 0.62,
                        y,
                    ),
                    "none",
                    tint(fill, 0.25),
                    3,
                )
            )
        elif kind == "leaf":
            d.back.append(
                '<g transform="rotate(%s %s %s)">%s%s</g>'
                % (
                    num(-s * 35),
                    num(x),
                    num(y),
                    ellipse(
                        x + s * span * 0.5, y, span * 0.55, span * 0.24, "#8fd66a", "#2f6b22", 4.5
                    ),
                    path(
                        nums("M %s %s L %s %s", x, y, x + s * span * 0.95, y),
                        "none",
                        "#2f6b22",
                        3,
                    ),
                )
            )
        elif kind == "fin":
            fill = mix(base, accent, 0.4)
            pts = [
                (x, y - span * 0.2),
                (x + s * span * 0.9, y - span * 0.6),
                (x + s * span * 0.75, y + span * 0.05),
                (x + s * span * 0.85, y + span * 0.35),
                (x, y + span * 0.2),
            ]
            d.back.append(path(svg.smooth_closed(pts, 0.6), fill, OUTLINE, 5))
        elif kind == "flame":
            d.defs.append(
                svg.linear(d.gid("wingflame"), [(0, "#fff36b"), (0.5, "#ffae2b"), (1, "#ff5a2b")])
            )
            pts = [
                (x, y + span * 0.2),
                (x + s * span * 0.4, y - span * 0.2),
                (x + s * span * 0.5, y - span * 0.9),
                (x + s * span * 0.8, y - span * 0.35),
                (x + s * span * 1.05, y - span * 0.6),
                (x + s * span * 0.9, y + span * 0.1),
                (x + s * span * 0.4, y + span * 0.35),
            ]
            d.back.append(
                path(svg.smooth_closed(pts, 0.7), "url(#%s)" % d.gid("wingflame"), "#b8401c", 4.5)
            )
        elif kind == "cloud":
            for k, (dx, dy, r) in enumerate(
                [(0.35, -0.15, 0.3), (0.7, -0.3, 0.26), (0.85, 0.05, 0.22), (0.55, 0.15, 0.24)]
            ):
                d.back.append(
                    ellipse(
                        x + s * span * dx,
                        y + span * dy,
                        span * r,
                        span * r,
                        tint(base, 0.45),
                        OUTLINE,
                        4.5,
                    )
                )
        elif kind in ("petal", "butterfly"):
            colours = ["#ff9ecf", "#ffd166", "#b8a6ff", "#7fdcff", "#ff8fa3", "#c2f08a"]
            fill = (
                colours[position % len(colours)] if kind == "petal" else mix("#ffd0ea", accent, 0.3)
            )
            d.defs.append(svg.linear(d.gid("wing%d" % (s + 1)), [(0, tint(fill, 0.6)), (1, fill)]))
            upper = '<g transform="rotate(%s %s %s)">%s</g>' % (
                num(-s * 30),
                num(x),
                num(y),
                ellipse(
                    x + s * span * 0.55,
                    y - span * 0.1,
                    span * 0.55,
                    span * 0.38,
                    "url(#%s)" % d.gid("wing%d" % (s + 1)),
                    OUTLINE,
                    4.5,
                    ' opacity="0.96"',
                ),
            )
            lower = ellipse(
                x + s * span * 0.45,
                y + span * 0.32,
                span * 0.36,
                span * 0.26,
                "url(#%s)" % d.gid("wing%d" % (s + 1)),
                OUTLINE,
                4.5,
            )
            d.back.append(lower)
            d.back.append(upper)
            d.back.append(
                ellipse(
                    x + s * span * 0.62,
                    y - span * 0.22,
                    span * 0.12,
                    span * 0.12,
                    "#ffffff",
                    "none",
                    0,
                    ' opacity="0.7"',
                )
            )


def draw_crown(d, b, base, position, depth):
    w = b.radius * (0.5 + 0.06 * depth)
    h = b.radius * (0.34 + 0.04 * depth)
    x, y = b.cx, b.top + 10
    d.defs.append(svg.linear(d.gid("crown"), [(0, "#fff59a"), (0.5, "#ffd23f"), (1, "#f0a020")]))
    points = 3 + (1 if depth >= 2 else 0) + (1 if depth >= 4 else 0)
    pts = [(x - w, y)]
    for i in range(points * 2 + 1):
        t = i / (points * 2.0)
        px = x - w + 2 * w * t
        py = y - h if i % 2 == 0 else y - h * 0.45
        pts.append((px, py))
    pts.append((x + w, y))
    d.top.append(path(svg.polygon(pts), "url(#%s)" % d.gid("crown"), "#8a5200", 4.5))
    d.top.append(
        path(
            nums("M %s %s L %s %s", x - w + 4, y - 6, x + w - 4, y - 6),
            "none",
            "#fff7c2",
            3,
            ' opacity="0.9"',
        )
    )
    gems = ["#ff4d6d", "#4dc3ff", "#7dff8a", "#c77dff"]
    for i in range(points + 1):
        t = i / float(points)
        px = x - w + 2 * w * t
        d.top.append(ellipse(px, y - h - 2, 5.5, 5.5, "#fff7c2", "#8a5200", 3))
    d.top.append(ellipse(x, y - h * 0.35, 7 + depth, 7 + depth, gems[depth % 4], "#8a5200", 3))


def off_belly(b, rng, count, top, clear_x, clear_y):
    """Up to count random spots over the body from `top` (in half heights) down, leaving the
    belly clean: nothing within clear_x half widths of the middle and lower than clear_y half
    heights above the centre."""
    for _ in range(count):
        px = b.cx + b.rx * rng.uniform(-0.85, 0.85)
        py = b.cy + b.ry * rng.uniform(top, 0.5)
        if abs(px - b.cx) < b.rx * clear_x and py > b.cy - b.ry * clear_y:
            continue
        yield px, py


def draw_pattern(d, b, kind, base, accent, position, rng, clip):
    count = 2 + position * 2
    dark = shade(base, 0.18)
    light = tint(base, 0.45)
    items = []
    if kind in ("spots", "freckles", "pollen"):
        fill = {"spots": dark, "freckles": "#ff9e5e", "pollen": "#ffcf4d"}[kind]
        size = {"spots": 0.12, "freckles": 0.04, "pollen": 0.05}[kind]
        for i in range(count):
            a = rng.uniform(-math.pi * 0.95, -math.pi * 0.05) if i % 2 else rng.uniform(0.1, 0.6)
            side = -1 if i % 2 == 0 else 1
            px = b.cx + side * b.rx * rng.uniform(0.55, 0.85)
            py = b.cy + b.ry * rng.uniform(-0.6, 0.4)
            r = b.radius * size * rng.uniform(0.7, 1.3)
            items.append(ellipse(px, py, r, r * 0.9, fill, "none", 0, ' opacity="0.8"'))
    elif kind == "patch":
        items.append(
            ellipse(b.cx - b.rx * 0.7, b.cy - b.ry * 0.55, b.rx * 0.45, b.ry * 0.4, dark, "none", 0)
        )
        if position >= 3:
            items.append(
                ellipse(
                    b.cx + b.rx * 0.85, b.cy + b.ry * 0.1, b.rx * 0.3, b.ry * 0.3, dark, "none", 0
                )
            )
    elif kind == "stripes":
        for i in range(1 + position):
            px = b.cx - b.rx * 0.9 + i * b.rx * 1.8 / (position + 1) + b.rx * 0.2
            items.append(
                path(
                    nums(
                        "M %s %s Q %s %s %s %s",
                        px,
                        b.cy - b.ry * 1.2,
                        px + 14,
                        b.cy,
                        px,
                        b.cy + b.ry * 1.2,
                    ),
                    "none",
                    accent if i % 2 else shade(base, 0.2),
                    10,
                    ' opacity="0.85"',
                )
            )
    elif kind == "cracks":
        for i in range(1 + position):
            side = -1 if i % 2 == 0 else 1
            px = b.cx + side * b.rx * rng.uniform(0.45, 0.8)
            py = b.cy + b.ry * rng.uniform(-0.5, 0.5)
            d_ = nums(
                "M %s %s l %s %s l %s %s l %s %s", px, py, side * 10, 8, -side * 4, 12, side * 10, 8
            )
            items.append(line(d_, "#ff9a2e", 5, ' opacity="0.95"'))
            items.append(line(d_, "#fff07a", 2))
    elif kind == "drips":
        for i in range(1 + position):
            px = b.cx - b.rx * 0.8 + i * b.rx * 1.6 / max(1, position)
            items.append(
                path(
                    nums(
                        "M %s %s q 6 %s 0 %s q -6 %s 0 %s Z",
                        px - 8,
                        b.cy + b.ry * 0.55,
                        10,
                        24,
                        -10,
                        -24,
                    ),
                    "#ffe14d",
                    "none",
                    0,
                    ' opacity="0.9"',
                )
            )
        items.append(
            ellipse(
                b.cx, b.cy + b.ry * 0.9, b.rx, b.ry * 0.35, "#ffb03a", "none", 0, ' opacity="0.7"'
            )
        )
    elif kind == "chest":
        items.append(ellipse(b.cx, b.cy + b.ry * 0.45, b.rx * 0.55, b.ry * 0.55, light, "none", 0))
        for i in range(position):
            items.append(
                path(
                    nums(
                        "M %s %s q 8 8 16 0",
                        b.cx - 24 + (i % 3) * 16,
                        b.cy + b.ry * (0.2 + 0.15 * (i // 3)),
                    ),
                    "none",
                    shade(base, 0.15),
                    3,
                )
            )
    elif kind == "belly_scales":
        for row in range(min(4, 1 + position)):
            for col in range(-1, 2):
                items.append(
                    path(
                        nums(
                            "M %s %s q 9 10 18 0",
                            b.cx - 9 + col * 18 + (row % 2) * 9 - 4,
                            b.cy + b.ry * (0.2 + row * 0.17),
                        ),
                        "none",
                        "#c9481f",
                        3,
                    )
                )
    elif kind == "glow":
        for i in range(count):
            px = b.cx + b.rx * rng.uniform(-0.8, 0.8)
            py = b.cy + b.ry * rng.uniform(-0.8, -0.2)
            r = rng.uniform(4, 8)
            items.append(ellipse(px, py, r * 1.8, r * 1.8, "#ffffff", "none", 0, ' opacity="0.25"'))
            items.append(ellipse(px, py, r, r, "#f4fbff", "none", 0, ' opacity="0.9"'))
    elif kind == "bolt":
        if position >= 1:
            x, y = b.cx - b.rx * 0.55, b.cy + b.ry * 0.1
            h = b.radius * (0.3 + position * 0.05)
            items.append(
                path(
                    svg.polygon(
                        [
                            (x, y - h * 0.5),
                            (x - h * 0.2, y + h * 0.05),
                            (x - h * 0.02, y + h * 0.05),
                            (x - h * 0.15, y + h * 0.55),
                            (x + h * 0.25, y - h * 0.1),
                            (x + h * 0.05, y - h * 0.1),
                            (x + h * 0.15, y - h * 0.5),
                        ]
                    ),
                    "#ffe45c",
                    "#8a6a00",
                    3,
                )
            )
        for i in range(position):
            items.append(
                ellipse(
                    b.cx + b.rx * rng.uniform(0.3, 0.8),
                    b.cy + b.ry * rng.uniform(-0.6, 0.3),
                    b.radius * 0.14,
                    b.radius * 0.1,
                    light,
                    "none",
                    0,
                    ' opacity="0.8"',
                )
            )
    elif kind == "frost":
        for px, py in off_belly(b, rng, count, -0.85, 0.45, 0.5):
            items.append(
                line(
                    nums("M %s %s l 0 14 M %s %s l 12 0", px, py - 7, px - 6, py + 0), "#8fd0ff", 3
                )
            )
    elif kind == "veins":
        items.append(
            path(
                nums(
                    "M %s %s Q %s %s %s %s",
                    b.cx - b.rx,
                    b.cy + b.ry * 0.2,
                    b.cx,
                    b.cy + b.ry * 0.6,
                    b.cx + b.rx,
                    b.cy + b.ry * 0.2,
                ),
                "none",
                shade(base, 0.15),
                4,
            )
        )
        for i in range(position):
            px = b.cx + b.rx * rng.uniform(-0.8, 0.8)
            items.append(
                ellipse(px, b.cy - b.ry * rng.uniform(0.3, 0.7), 5, 5, "#fff3a0", "none", 0)
            )
    elif kind == "petals":
        for px, py in off_belly(b, rng, count, -0.8, 0.5, 0.45):
            items.append(
                '<g transform="rotate(%d %s %s)">%s</g>'
                % (
                    rng.randint(0, 180),
                    num(px),
                    num(py),
                    ellipse(px, py, 7, 4, "#ff8fbf", "none", 0, ' opacity="0.85"'),
                )
            )
    elif kind == "drupelets":
        for row in range(5):
            for col in range(6):
                px = b.cx - b.rx + (col + 0.5 * (row % 2)) * b.rx * 0.4
                py = b.cy - b.ry + row * b.ry * 0.42 + b.ry * 0.1
                items.append(
                    ellipse(
                        px,
                        py,
                        b.radius * 0.14,
                        b.radius * 0.14,
                        "none",
                        shade(base, 0.2),
                        3,
                        ' opacity="0.55"',
                    )
                )
                items.append(
                    ellipse(px - 3, py - 3, 3, 3, tint(base, 0.55), "none", 0, ' opacity="0.7"')
                )
    if items:
        d.body.append('<g clip-path="url(#%s)">%s</g>' % (clip, "".join(items)))


def draw_face(d, b, fam, base, position, depth, rng):
    e = b.eye_size
    gap = b.rx * 0.36
    y = b.eye_y
    iris = fam["eye"]
    for sign in (-1, 1):
        x = b.cx + sign * gap
        d.front.append(ellipse(x, y, e, e * 1.12, "#ffffff", OUTLINE, 4.5))
        d.front.append(ellipse(x + sign * 1.5, y + e * 0.12, e * 0.74, e * 0.82, iris, "none", 0))
        d.front.append(
            ellipse(x + sign * 1.5, y + e * 0.2, e * 0.42, e * 0.46, "#1a0f24", "none", 0)
        )
        d.front.append(ellipse(x - e * 0.28, y - e * 0.32, e * 0.3, e * 0.3, "#ffffff", "none", 0))
        d.front.append(ellipse(x + e * 0.3, y + e * 0.38, e * 0.13, e * 0.13, "#ffffff", "none", 0))
        if fam["extra"] == "brow":
            d.front.append(
                line(
                    nums(
                        "M %s %s L %s %s",
                        x - sign * e * 0.9,
                        y - e * 1.45,
                        x + sign * e * 0.7,
                        y - e * 1.2,
                    ),
                    OUTLINE,
                    6,
                )
            )
        if position % 3 == 2 and fam["extra"] != "brow":
            # lashes on every third kind so page neighbours do not share one face
            d.front.append(
                line(
                    nums("M %s %s l %s %s", x + sign * e * 0.7, y - e * 0.85, sign * 7, -7),
                    OUTLINE,
                    4,
                )
            )
    if position >= 1 or fam["cheeks"] != "#ff8fb0":
        for sign in (-1, 1):
            d.front.append(
                ellipse(
                    b.cx + sign * (gap + e * 0.85),
                    y + e * 1.25,
                    e * 0.5,
                    e * 0.3,
                    fam["cheeks"],
                    "none",
                    0,
                    ' opacity="0.55"',
                )
            )
    my = y + e * 1.55
    w = e * (0.55 + 0.05 * position)
    mouth = fam["mouth"]
    if mouth == "beak":
        d.front.append(
            path(
                nums(
                    "M %s %s Q %s %s %s %s Q %s %s %s %s Z",
                    b.cx - w,
                    my - 6,
                    b.cx,
                    my - 12,
                    b.cx + w,
                    my - 6,
                    b.cx,
                    my + w * 1.1,
                    b.cx - w,
                    my - 6,
                ),
                "#ffb02e",
                OUTLINE,
                4,
            )
        )
        return
    if mouth in ("open", "grin") or position >= 2:
        d.front.append(
            path(
                nums(
                    "M %s %s Q %s %s %s %s Q %s %s %s %s Z",
                    b.cx - w,
                    my - 2,
                    b.cx,
                    my + 2,
                    b.cx + w,
                    my - 2,
                    b.cx,
                    my + w * 1.5,
                    b.cx - w,
                    my - 2,
                ),
                "#6b1d3a",
                OUTLINE,
                4,
            )
        )
        d.front.append(ellipse(b.cx, my + w * 0.75, w * 0.45, w * 0.28, "#ff7a9a", "none", 0))
    else:
        d.front.append(
            line(
                nums("M %s %s Q %s %s %s %s", b.cx - w, my, b.cx, my + w, b.cx + w, my),
                OUTLINE,
                4.5,
            )
        )
    if mouth in ("fang", "grin"):
        for sign in (1,) if mouth == "fang" else (-1, 1):
            fx = b.cx + sign * w * 0.5
            d.front.append(
                path(svg.polygon([(fx - 4, my), (fx + 4, my), (fx, my + 8)]), "#ffffff", OUTLINE, 2)
            )
    if fam["extra"] == "whiskers":
        for sign in (-1, 1):
            for k in (-1, 1):
                d.front.append(
                    line(
                        nums(
                            "M %s %s l %s %s",
                            b.cx + sign * (w + 6),
                            my - 2 + k * 3,
                            sign * 22,
                            k * 5,
                        ),
                        OUTLINE,
                        2.5,
                    )
                )


# Feet drawn as a pair of ovals on the ground: how far apart (of the half width), how high
# above the ground line their middles sit, and their length and height (of the body radius).
# Flippers splay wider and read longer and flatter than feet.
FOOT_SHAPES = {"feet": (0.42, 2, 0.22, 0.12), "flippers": (0.5, 3, 0.3, 0.1)}


def draw_feet_arms(d, b, fam, base, position):
    dark = shade(base, 0.14)
    if fam["feet"] in FOOT_SHAPES:
        spread, lift, length, height = FOOT_SHAPES[fam["feet"]]
        for sign in (-1, 1):
            d.front.append(
                ellipse(
                    b.cx + sign * b.rx * spread,
                    GROUND - lift,
                    b.radius * length,
                    b.radius * height,
                    dark,
                    OUTLINE,
                    4.5,
                )
            )
    elif fam["feet"] == "tentacles":
        count = 4 + (position // 2)
        for i in range(count):
            t = (i + 0.5) / count
            x = b.cx - b.rx * 0.75 + t * b.rx * 1.5
            sway = 8 if i % 2 else -8
            arm = nums(
                "M %s %s Q %s %s %s %s",
                x,
                b.cy + b.ry * 0.5,
                x + sway,
                GROUND - 14,
                x - sway * 0.6,
                GROUND + 2,
            )
            d.back.extend(outlined_line(arm, OUTLINE, 15, tint(base, 0.25), 7))
    if fam["arms"]:
        for sign in (-1, 1):
            x = b.cx + sign * b.rx * 0.86
            y = b.cy + b.ry * 0.3
            d.front.append(
                '<g transform="rotate(%s %s %s)">%s</g>'
                % (
                    num(sign * -30),
                    num(x),
                    num(y),
                    ellipse(x, y, b.radius * 0.12, b.radius * 0.2, base, OUTLINE, 4.5),
                )
            )


def creature_parts(leader, position, depth, prefix="", seed=0):
    """Defs and layered elements of one kind, drawn in a 256 x 256 box (ground at y = 232)."""
    fam = family_of(leader)
    rng = random.Random("%s-%d-%d" % (leader, position, seed))
    base = fam["palette"][position % len(fam["palette"])]
    accent = fam["accent"]
    b = Body(fam, position, depth)
    d = Drawing(prefix)
    body_path = svg.smooth_closed(b.outline_points())

    d.back.append(
        ellipse(b.cx, GROUND + 4, b.rx * 0.9, 11, "#2a1538", "none", 0, ' opacity="0.28"')
    )
    if depth >= 3 and position >= 3 or position == 5 and depth >= 1:
        aura = mix(accent, base, 0.3)
        d.defs.append(
            svg.radial(d.gid("aura"), [(0, aura, 0.75), (0.6, aura, 0.35), (1, aura, 0.0)])
        )
        d.back.append(
            ellipse(
                b.cx,
                b.cy - 8,
                126,
                min(118, SIZE - 2 - (b.cy - 8)),
                "url(#%s)" % d.gid("aura"),
                "none",
                0,
            )
        )
    if fam["back"] != "none":
        draw_back_ring(d, b, fam["back"], base, accent, position, rng)
    if position >= 4:
        draw_wings(d, b, fam["wings"], base, accent, position, depth)
    if position >= 2 and fam["tail"] != "none":
        draw_tail(d, b, fam["tail"], base, accent, position)
    elif fam["tail"] in ("fish", "dragon"):
        draw_tail(d, b, fam["tail"], base, accent, position)
    draw_ears(d, b, fam["ears"], base, accent, position)
    if position >= 3:
        draw_horns(d, b, fam["horns"], base, accent, position, depth)
    draw_feet_arms(d, b, fam, base, position)

    # the body: a lit sphere, darker and a touch of the accent low down on richer kinds
    low = mix(base, accent, 0.25) if position >= 3 else shade(base, 0.18)
    d.defs.append(
        svg.radial(
            d.gid("body"),
            [(0, tint(base, 0.55)), (0.45, base), (1, low)],
            cx=0.42,
            cy=0.38,
            r=0.7,
            fx=0.36,
            fy=0.26,
        )
    )
    d.defs.append('<clipPath id="%s"><path d="%s"/></clipPath>' % (d.gid("clip"), body_path))
    d.body.append(path(body_path, "url(#%s)" % d.gid("body"), OUTLINE, 6))
    if position >= 2 and fam["pattern"] not in ("chest", "drupelets"):
        d.body.append(
            '<g clip-path="url(#%s)">%s</g>'
            % (
                d.gid("clip"),
                ellipse(
                    b.cx,
                    b.cy + b.ry * 0.62,
                    b.rx * 0.58,
                    b.ry * 0.5,
                    tint(base, 0.5),
                    "none",
                    0,
                    ' opacity="0.9"',
                ),
            )
        )
    if position >= 1 or fam["pattern"] in ("drupelets", "glow", "stripes"):
        draw_pattern(d, b, fam["pattern"], base, accent, position, rng, d.gid("clip"))
    # a soft rim shade and a gloss highlight keep the body round at any size
    d.body.append(
        path(
            body_path,
            "none",
            shade(base, 0.3),
            4,
            ' opacity="0.35" transform="translate(0 2)" clip-path="url(#%s)"' % d.gid("clip"),
        )
    )
    d.body.append(
        ellipse(
            b.cx - b.rx * 0.42,
            b.cy - b.ry * 0.58,
            b.rx * 0.22,
            b.ry * 0.12,
            "#ffffff",
            "none",
            0,
            nums(
                ' opacity="0.55" transform="rotate(-30 %s %s)"',
                b.cx - b.rx * 0.42,
                b.cy - b.ry * 0.58,
            ),
        )
    )
    draw_face(d, b, fam, base, position, depth, rng)
    if depth >= 2 and position >= 3 and fam["horns"] not in ("pearl", "halo"):
        gem = ["#ff4d6d", "#4dc3ff", "#7dff8a", "#c77dff", "#ffd23f"][depth]
        gy = b.eye_y - b.eye_size * 1.75
        d.front.append(
            path(
                svg.polygon([(b.cx, gy - 9), (b.cx + 8, gy), (b.cx, gy + 9), (b.cx - 8, gy)]),
                gem,
                OUTLINE,
                3.5,
            )
        )
        d.front.append(ellipse(b.cx - 2, gy - 3, 2.5, 2.5, "#ffffff", "none", 0))
    if position == 5:
        draw_crown(d, b, base, position, depth)
    if position == 5 or position >= 4 and depth >= 2 or position >= 3 and depth >= 4:
        for i in range(1 + depth):
            angle = rng.uniform(0, 2 * math.pi)
            r = rng.uniform(100, 118)
            x, y = b.cx + r * math.cos(angle), b.cy - 10 + r * 0.85 * math.sin(angle)
            if 8 < x < 248 and 8 < y < 226:
                d.top.append(
                    sparkle(x, y, rng.uniform(6, 10), "#fff7c2" if i % 2 else "#ffffff", 0.95)
                )
    return d.defs, d.back + d.body + d.front + d.top


def creature_svg(leader, position, depth, number):
    defs, layers = creature_parts(leader, position, depth)
    return svg.document(
        SIZE,
        SIZE,
        "Mub%d: kind %d of the %s era's page." % (number, position + 1, leader),
        defs,
        layers,
    )
