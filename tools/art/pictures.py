#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws the five picture words once and writes them twice:
  assets/art/pictures/NAME.svg  colour picture, 240 x 240, everything in <g id="picture">
  assets/art/coloring/NAME.svg  colouring page half, 440 x 400: white parts + <g id="lineas">

Each drawing is a back-to-front list of shapes. The colour picture paints them in
order, each with its own outline. The colouring page cuts the same shapes into
non-overlapping parts (a shape minus everything drawn in front of it), so a tap
picks exactly one part and a flat tint never spills over a neighbour; the lines
are the edges of what is visible, drawn once on top.

Needs Debian's python3-shapely (apt-get install -y python3-shapely).
Usage: tools/art/pictures.py [--report]
"""
import math
import os
import sys

from shapely.geometry import LineString, MultiLineString, MultiPolygon, Polygon
from shapely.geometry.polygon import orient
from shapely.ops import linemerge, unary_union

# Palette of the art direction, plus a few shades the drawings need.
from common import (ROOT, INK, RED, ORANGE, YELLOW, GREEN, LBLUE, BLUE, PURPLE, PINK,  # noqa: F401
                    BROWN, WHITE, PAPER, FOAM, fmt, out_path)
TAN = "#E3B887"        # bear muzzle, belly, paws
DARKBROWN = "#7A4B2A"  # coconuts
SAND = "#F7D98B"
DEEPPURPLE = "#8456C4" # grapes at the back of the bunch
LILAC = "#D9C2F5"      # shine on the grapes

# Stroke widths, in output pixels.
PIC_LARGE, PIC_SMALL = 4, 3
COL_OUTER, COL_INNER = 6, 4
COL_BLEED = 1.75  # part fills reach this far under their outline, so no seam shows


# ---------------------------------------------------------------- geometry

class Xf:
    """Similarity transform: x' = a x - b y + tx, y' = b x + a y + ty."""

    def __init__(self, a=1.0, b=0.0, tx=0.0, ty=0.0):
        self.a, self.b, self.tx, self.ty = a, b, tx, ty

    def __call__(self, p):
        x, y = p
        return (self.a * x - self.b * y + self.tx, self.b * x + self.a * y + self.ty)

    @property
    def scale(self):
        return math.hypot(self.a, self.b)

    @property
    def angle(self):
        return math.degrees(math.atan2(self.b, self.a))

    def then(self, o):
        return Xf(o.a * self.a - o.b * self.b, o.b * self.a + o.a * self.b,
                  o.a * self.tx - o.b * self.ty + o.tx, o.b * self.tx + o.a * self.ty + o.ty)


def rotation(deg, cx, cy):
    a, b = math.cos(math.radians(deg)), math.sin(math.radians(deg))
    return Xf(a, b, cx - (a * cx - b * cy), cy - (b * cx + a * cy))


def pt(p):
    return fmt(p[0]) + " " + fmt(p[1])


class Ellipse:
    def __init__(self, cx, cy, rx, ry=None, rot=0.0):
        self.cx, self.cy, self.rx = cx, cy, rx
        self.ry = rx if ry is None else ry
        self.rot = rot
        self.closed = True

    def xf(self, t):
        cx, cy = t((self.cx, self.cy))
        return Ellipse(cx, cy, self.rx * t.scale, self.ry * t.scale, self.rot + t.angle)

    def at(self, u):
        c, s = math.cos(math.radians(self.rot)), math.sin(math.radians(self.rot))
        x, y = self.rx * math.cos(u), self.ry * math.sin(u)
        return (self.cx + x * c - y * s, self.cy + x * s + y * c)

    def svg(self):
        p0, p1 = self.at(0), self.at(math.pi)
        r = "%s %s %s" % (fmt(self.rx), fmt(self.ry), fmt(self.rot % 180))
        return "M%s A%s 1 1 %s A%s 1 1 %s Z" % (pt(p0), r, pt(p1), r, pt(p0))

    def points(self):
        n = max(48, int(2 * math.pi * max(self.rx, self.ry) / 1.5))
        return [self.at(2 * math.pi * i / n) for i in range(n)]


class Path:
    """Absolute M/L/Q/C segments; closed paths end with Z."""

    def __init__(self, segs, closed):
        self.segs, self.closed = segs, closed

    def xf(self, t):
        return Path([(s[0],) + tuple(t(p) for p in s[1:]) for s in self.segs], self.closed)

    def svg(self):
        out = []
        for s in self.segs:
            out.append(s[0] + " ".join(pt(p) for p in s[1:]))
        return "".join(out) + ("Z" if self.closed else "")

    def points(self):
        pts, cur = [], None
        for s in self.segs:
            k = s[0]
            if k in "ML":
                cur = s[1]
                pts.append(cur)
                continue
            ctrl = (cur,) + s[1:]
            length = sum(math.dist(ctrl[i], ctrl[i + 1]) for i in range(len(ctrl) - 1))
            n = max(6, int(length / 1.5))
            for i in range(1, n + 1):
                u = i / n
                if k == "Q":
                    p0, p1, p2 = ctrl
                    x = (1 - u) ** 2 * p0[0] + 2 * (1 - u) * u * p1[0] + u * u * p2[0]
                    y = (1 - u) ** 2 * p0[1] + 2 * (1 - u) * u * p1[1] + u * u * p2[1]
                else:
                    p0, p1, p2, p3 = ctrl
                    x = ((1 - u) ** 3 * p0[0] + 3 * (1 - u) ** 2 * u * p1[0]
                         + 3 * (1 - u) * u * u * p2[0] + u ** 3 * p3[0])
                    y = ((1 - u) ** 3 * p0[1] + 3 * (1 - u) ** 2 * u * p1[1]
                         + 3 * (1 - u) * u * u * p2[1] + u ** 3 * p3[1])
                pts.append((x, y))
            cur = s[-1]
        return pts


def smooth(points, closed=True, k=1.0 / 6):
    """Catmull-Rom curve through points; a point given as (x, y, 1) is a sharp corner."""
    P = [(p[0], p[1]) for p in points]
    sharp = [len(p) > 2 and p[2] for p in points]
    n = len(P)

    def get(i):
        if closed:
            return P[i % n]
        return P[min(max(i, 0), n - 1)]

    def tangent(i):
        if sharp[i % n] if closed else sharp[min(max(i, 0), n - 1)]:
            return (0.0, 0.0)
        a, b = get(i - 1), get(i + 1)
        return ((b[0] - a[0]) * k, (b[1] - a[1]) * k)

    segs = [("M", P[0])]
    last = n if closed else n - 1
    for i in range(last):
        p1, p2 = get(i), get(i + 1)
        t1, t2 = tangent(i), tangent(i + 1)
        segs.append(("C", (p1[0] + t1[0], p1[1] + t1[1]), (p2[0] - t2[0], p2[1] - t2[1]), p2))
    return Path(segs, closed)


def roundpoly(points, radius):
    """Polygon with every corner rounded (radius per corner or one for all)."""
    n = len(points)
    radii = radius if isinstance(radius, (list, tuple)) else [radius] * n
    segs = []
    for i in range(n):
        a, v, b = points[i - 1], points[i], points[(i + 1) % n]
        r = radii[i]
        da, db = math.dist(v, a), math.dist(v, b)
        ra, rb = min(r, da / 2), min(r, db / 2)
        p_in = (v[0] + (a[0] - v[0]) * ra / da, v[1] + (a[1] - v[1]) * ra / da)
        p_out = (v[0] + (b[0] - v[0]) * rb / db, v[1] + (b[1] - v[1]) * rb / db)
        segs.append(("L" if segs else "M", p_in))
        segs.append(("Q", v, p_out))
    return Path(segs, True)


def line(points):
    return smooth(points, closed=False)


def to_poly(prim):
    g = Polygon(prim.points())
    if not g.is_valid:
        g = g.buffer(0)
    return g


def polys(g):
    if g.is_empty:
        return []
    if isinstance(g, Polygon):
        return [g]
    return [p for p in getattr(g, "geoms", []) if isinstance(p, Polygon) and p.area > 0.5]


def lines_of(g):
    if g.is_empty:
        return []
    if isinstance(g, LineString):
        return [g]
    out = []
    for p in getattr(g, "geoms", []):
        out.extend(lines_of(p))
    return out


def poly_d(g):
    out = []
    for p in polys(g):
        p = orient(p, 1.0)
        for ring in [p.exterior] + list(p.interiors):
            c = list(ring.coords)[:-1]
            out.append("M" + " ".join(pt(q) for q in c[:1]) + "L" + " ".join(pt(q) for q in c[1:]) + "Z")
    return "".join(out)


def lines_d(ls):
    out = []
    for l in ls:
        c = list(l.coords)
        closed = len(c) > 3 and math.dist(c[0], c[-1]) < 0.05
        if closed:
            c = c[:-1]
        out.append("M" + pt(c[0]) + "L" + " ".join(pt(q) for q in c[1:]) + ("Z" if closed else ""))
    return "".join(out)


# ---------------------------------------------------------------- drawings

class Item:
    """kind: 'shape' (filled, outlined, belongs to a colouring part),
    'line' (an open detail stroke), 'dot' (a small solid ink spot),
    'paint' (colour-picture-only fill without outline, e.g. cheeks, shine)."""

    def __init__(self, kind, geom, fill=None, part=None, small=False, cuts=None):
        self.kind, self.geom, self.fill, self.part, self.small = kind, geom, fill, part, small
        # cuts: [(part id, clip shape)] splits one picture shape into several colouring parts
        self.cuts = cuts


class Drawing:
    def __init__(self, name, parts, base=None):
        self.name, self.parts, self.items = name, parts, []
        self.base = base or Xf()

    def shape(self, geom, fill, part, small=False, cuts=None):
        self.items.append(Item("shape", geom, fill, part, small, cuts))

    def line(self, geom, small=True):
        self.items.append(Item("line", geom, small=small))

    def dot(self, geom):
        self.items.append(Item("dot", geom, INK))

    def paint(self, geom, fill):
        self.items.append(Item("paint", geom, fill))


def avion():
    d = Drawing("avion", ["bolaMC", "cuerpoaMC", "alaavmc", "aladosavionmc"],
                base=rotation(-15, 200, 200))
    # tail fin, behind the body
    d.shape(smooth([(56, 170), (28, 80), (34, 44), (66, 38), (94, 62), (150, 140), (136, 170)]),
            YELLOW, "aladosavionmc")
    body = smooth([(334, 200), (320, 146), (276, 120), (200, 118), (120, 128), (60, 140),
                   (34, 150), (26, 174), (50, 196), (120, 236), (210, 274), (292, 268)])
    d.shape(body, RED, "cuerpoaMC")
    for cx in (132, 180, 228):
        d.shape(Ellipse(cx, 170, 18), LBLUE, "cuerpoaMC", small=True)
        d.paint(Ellipse(cx - 6, 163, 5.5, 4, -30), WHITE)
    d.paint(Ellipse(250, 222, 11, 7), PINK)
    d.line(line([(248, 236), (268, 250), (292, 242)]), small=False)
    d.shape(Ellipse(330, 198, 40, 46), YELLOW, "bolaMC")
    # propeller on the nose
    d.shape(smooth([(374, 192), (362, 154), (366, 112), (380, 106), (388, 146), (382, 192)]),
            BLUE, "bolaMC", small=True)
    d.shape(smooth([(374, 204), (382, 204), (388, 252), (380, 292), (366, 286), (362, 244)]),
            BLUE, "bolaMC", small=True)
    d.shape(Ellipse(377, 198, 14), BLUE, "bolaMC", small=True)
    # near wing, in front of the body
    d.shape(roundpoly([(100, 214), (218, 224), (184, 360), (120, 364)], [18, 18, 30, 30]),
            YELLOW, "alaavmc")
    return d


def estrella():
    d = Drawing("estrella", ["EstrellaParte%dMC" % i for i in range(1, 7)])
    cx, cy, R, r = 200, 208, 192, 108
    outer = [(cx + R * math.sin(math.radians(72 * i)), cy - R * math.cos(math.radians(72 * i)))
             for i in range(5)]
    inner = [(cx + r * math.sin(math.radians(72 * i + 36)), cy - r * math.cos(math.radians(72 * i + 36)))
             for i in range(5)]
    pts = []
    for i in range(5):
        pts += [outer[i], inner[i]]
    star = roundpoly(pts, [30, 14] * 5)
    cuts = []
    far = 3.0
    for i in range(5):
        a, b = inner[i - 1], inner[i]
        # wedge from the centre pentagon edge out past the tip
        tip = (cx + far * (outer[i][0] - cx), cy + far * (outer[i][1] - cy))
        fa = (cx + far * (a[0] - cx), cy + far * (a[1] - cy))
        fb = (cx + far * (b[0] - cx), cy + far * (b[1] - cy))
        cuts.append(("EstrellaParte%dMC" % (i + 1), Path([("M", a), ("L", fa), ("L", tip), ("L", fb), ("L", b)], True)))
    cuts.append(("EstrellaParte6MC", Path([("M", inner[0])] + [("L", p) for p in inner[1:]], True)))
    d.shape(star, YELLOW, None, cuts=cuts)
    ey = cy - 6
    for ex in (cx - 30, cx + 30):
        d.dot(Ellipse(ex, ey, 11, 16))
        d.paint(Ellipse(ex + 3, ey - 7, 4, 5), WHITE)
    d.paint(Ellipse(cx - 56, cy + 22, 13, 9), PINK)
    d.paint(Ellipse(cx + 56, cy + 22, 13, 9), PINK)
    d.line(Path([("M", (cx - 30, cy + 24)), ("Q", (cx, cy + 52), (cx + 30, cy + 24))], False), small=False)
    return d


def isla():
    d = Drawing("isla", ["islaParte%dMC" % i for i in range(1, 5)])
    sea = smooth([(20, 330), (48, 302), (100, 306), (150, 296), (200, 304), (250, 294), (300, 304),
                  (352, 298), (382, 326), (360, 360), (290, 378), (200, 384), (110, 378), (38, 360)])
    d.shape(sea, LBLUE, "islaParte1MC")
    for x, y in ((52, 346), (322, 352), (120, 366)):
        d.line(line([(x, y), (x + 12, y - 8), (x + 24, y), (x + 36, y - 8)]))
    sand = smooth([(78, 322), (104, 282), (160, 256), (236, 254), (298, 276), (328, 318),
                   (296, 336), (250, 328), (200, 338), (150, 328), (106, 338)])
    d.shape(sand, SAND, "islaParte2MC")
    trunk = smooth([(204, 300, 1), (214, 240), (206, 180), (184, 132), (172, 112, 1), (196, 106, 1),
                    (216, 126), (240, 176), (248, 240), (244, 300, 1)])
    d.shape(trunk, BROWN, "islaParte3MC")
    for y, x0, x1 in ((264, 210, 246), (230, 210, 245), (196, 204, 238), (164, 194, 228)):
        d.line(line([(x0 + 2, y), ((x0 + x1) / 2, y + 6), (x1 - 2, y - 2)]))
    # palm crown: fronds from one knot, the front ones last
    hub = (190, 106)
    d.shape(Ellipse(hub[0], hub[1], 18, 14), GREEN, "islaParte4MC")

    def frond(tip, bend, width):
        hx, hy = hub
        tx, ty = tip
        mx, my = (hx + tx) / 2 + bend[0], (hy + ty) / 2 + bend[1]
        dx, dy = tx - hx, ty - hy
        ln = math.hypot(dx, dy)
        nx, ny = -dy / ln * width, dx / ln * width
        shape = smooth([(hx, hy, 1), (mx + nx, my + ny), (tx, ty, 1), (mx - nx * 0.7, my - ny * 0.7)])
        rib = line([(hx * 0.75 + mx * 0.25, hy * 0.75 + my * 0.25), (mx, my),
                    (tx * 0.7 + mx * 0.3, ty * 0.7 + my * 0.3)])
        return shape, rib

    for tip, bend, w in (((24, 150), (-6, -34), 30), ((360, 160), (8, -36), 30),
                         ((70, 36), (0, -6), 26), ((318, 46), (4, -8), 26),
                         ((104, 196), (-24, -6), 24), ((286, 194), (22, -10), 24),
                         ((200, 22), (-20, 0), 22)):
        s, rib = frond(tip, bend, w)
        d.shape(s, GREEN, "islaParte4MC")
        d.line(rib)
    # coconuts hang in front of the knot where the fronds meet
    for c in ((177, 115), (203, 115), (190, 134)):
        d.shape(Ellipse(c[0], c[1], 16), DARKBROWN, "islaParte3MC", small=True)
        d.paint(Ellipse(c[0] - 5, c[1] - 6, 4, 3, -30), "#A8754F")
    return d


def oso():
    d = Drawing("oso", ["osoPart%dColorMC" % i for i in range(1, 17)])
    P = "osoPart%dColorMC"
    for i, sx in ((2, -1), (3, 1)):
        d.shape(Ellipse(200 + sx * 86, 52, 44), BROWN, P % i)
    for i, sx in ((4, -1), (5, 1)):
        d.shape(Ellipse(200 + sx * 82, 58, 24), TAN, P % i)
    d.shape(smooth([(200, 196), (276, 210), (316, 286), (306, 352), (254, 384), (146, 384),
                    (94, 352), (84, 286), (124, 210)]), BROWN, P % 10)
    d.shape(Ellipse(200, 298, 54, 70), TAN, P % 11)
    for i, sx in ((12, -1), (13, 1)):
        d.shape(Ellipse(200 + sx * 108, 268, 34, 62, sx * -22), BROWN, P % i)
    for i, sx in ((14, -1), (15, 1)):
        d.shape(Ellipse(200 + sx * 80, 352, 58, 38), BROWN, P % i)
        d.shape(Ellipse(200 + sx * 90, 352, 26, 22), TAN, P % i, small=True)
    d.shape(Ellipse(200, 132, 100, 92), BROWN, P % 1)
    d.paint(Ellipse(124, 164, 17, 11), PINK)
    d.paint(Ellipse(276, 164, 17, 11), PINK)
    d.shape(Ellipse(200, 168, 50, 38), TAN, P % 6)
    d.shape(smooth([(178, 146), (200, 140), (222, 146), (214, 164), (200, 170), (186, 164)]), INK, P % 7,
            small=True)
    d.paint(Ellipse(194, 150, 6, 3.5, -10), "#6A6A7A")
    d.line(line([(200, 170), (200, 184)]))
    d.line(line([(178, 182), (190, 192), (200, 184), (210, 192), (222, 182)]))
    for i, sx in ((8, -1), (9, 1)):
        ex = 200 + sx * 42
        d.shape(Ellipse(ex, 118, 17, 20), WHITE, P % i, small=True)
        d.dot(Ellipse(ex + sx * 3, 122, 10, 12))
        d.paint(Ellipse(ex + sx * 3 + 3, 117, 3.5, 4), WHITE)
    # bow tie at the neck: two wings and a knot, one part
    for sx in (-1, 1):
        d.shape(smooth([(200, 234, 1), (200 + sx * 44, 208, 1), (200 + sx * 54, 236), (200 + sx * 44, 262, 1)]),
                RED, P % 16)
    d.shape(Ellipse(200, 234, 15, 14), RED, P % 16, small=True)
    return d


def uvas():
    d = Drawing("uvas", ["UPart%duvaColorMC" % i for i in range(1, 16)])
    # leaf and stem sit behind the top of the bunch; the leaf is drawn pointing +x from
    # its base, then turned and sized into place
    L, turn = 132, 224
    put = Xf(L * math.cos(math.radians(turn)), L * math.sin(math.radians(turn)), 198, 96)
    leaf = smooth([(0, 0, 1), (0.16, 0.22), (0.34, 0.36), (0.58, 0.5, 1), (0.56, 0.3), (0.6, 0.2, 1),
                   (0.8, 0.22), (1.04, 0, 1), (0.8, -0.22), (0.6, -0.2, 1), (0.56, -0.3),
                   (0.58, -0.5, 1), (0.34, -0.36), (0.16, -0.22)])
    d.shape(leaf.xf(put), GREEN, "UPart15uvaColorMC")
    for vein in ([(0.04, 0), (0.5, 0.02), (0.86, 0)], [(0.2, 0.02), (0.34, 0.16), (0.46, 0.34)],
                 [(0.2, -0.02), (0.34, -0.16), (0.46, -0.34)]):
        d.line(line(vein).xf(put))
    d.shape(smooth([(200, 100, 1), (208, 62), (226, 28), (240, 14), (258, 24), (248, 46), (236, 72),
                    (234, 102, 1)]), BROWN, "UPart14uvaColorMC")
    d.line(line([(246, 40), (280, 44), (292, 66), (276, 80), (262, 68), (272, 58)]), small=False)
    rows = [(3, 120), (4, 166), (3, 212), (2, 258), (1, 304)]
    step, rad = 56, 33
    k = 0
    for row, (count, y) in enumerate(rows):
        for j in range(count):
            x = 216 - (count - 1) * step / 2 + j * step
            k += 1
            d.shape(Ellipse(x, y, rad), DEEPPURPLE if row < 2 and j % 2 == 0 else PURPLE,
                    "UPart%duvaColorMC" % k)
            d.paint(Ellipse(x - 12, y - 13, 8, 5, -35), LILAC)
    return d


DRAWINGS = [avion, estrella, isla, oso, uvas]


# ---------------------------------------------------------------- output

def design_bounds(dr):
    geoms = [to_poly(it.geom.xf(dr.base)) for it in dr.items if it.kind == "shape"]
    return unary_union(geoms).bounds


def fit(dr, x0, y0, x1, y1):
    bx0, by0, bx1, by1 = design_bounds(dr)
    s = min((x1 - x0) / (bx1 - bx0), (y1 - y0) / (by1 - by0))
    tx = (x0 + x1) / 2 - s * (bx0 + bx1) / 2
    ty = (y0 + y1) / 2 - s * (by0 + by1) / 2
    return dr.base.then(Xf(s, 0, tx, ty))


def picture_svg(dr):
    # 8 px margin to the ink, the outline sticking out half its width
    t = fit(dr, 10, 10, 230, 230)
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<svg xmlns="http://www.w3.org/2000/svg" width="240" height="240" viewBox="0 0 240 240">',
           '<g id="picture" stroke-linejoin="round" stroke-linecap="round">']
    for it in dr.items:
        g = it.geom.xf(t)
        if it.kind == "shape":
            w = PIC_SMALL if it.small else PIC_LARGE
            out.append('<path d="%s" fill="%s" stroke="%s" stroke-width="%d"/>' % (g.svg(), it.fill, INK, w))
        elif it.kind == "line":
            w = PIC_SMALL if it.small else PIC_LARGE
            out.append('<path d="%s" fill="none" stroke="%s" stroke-width="%d"/>' % (g.svg(), INK, w))
        else:
            out.append('<path d="%s" fill="%s"/>' % (g.svg(), it.fill))
    out += ["</g>", "</svg>", ""]
    return "\n".join(out)


def coloring(dr):
    """Parts (id -> polygon, unbuffered) and ink lines (outer, inner) for the colouring page."""
    t = fit(dr, 12, 12, 428, 388)
    shapes = [(i, it, to_poly(it.geom.xf(t))) for i, it in enumerate(dr.items) if it.kind == "shape"]
    pieces = {p: [] for p in dr.parts}
    edges = []
    for n, (i, it, g) in enumerate(shapes):
        front = unary_union([h for (_, _, h) in shapes[n + 1:]]) if n + 1 < len(shapes) else None
        vis = g.difference(front) if front is not None else g
        # each outline shows where nothing in front hides it, as in the colour picture, so
        # an edge that runs into a shape in front ends right on that shape's outline
        edges.append(g.boundary.difference(front) if front is not None else g.boundary)
        if it.cuts:
            for pid, clip in it.cuts:
                cut = to_poly(clip.xf(t))
                pieces[pid].append(vis.intersection(cut))
                edges.append(cut.boundary.intersection(vis))
        else:
            pieces[it.part].append(vis)
    for i, it in enumerate(dr.items):
        if it.kind != "line":
            continue
        ls = LineString(it.geom.xf(t).points())
        front = [g for (j, _, g) in shapes if j > i]
        if front:
            ls = ls.difference(unary_union(front))
        edges.append(ls)
    parts = {p: unary_union(v).buffer(0) for p, v in pieces.items()}
    # a sliver too small to tap goes to the neighbour it touches most
    for pid in list(parts):
        for crumb in polys(parts[pid]):
            if crumb.area >= 150:
                continue
            ring = crumb.buffer(0.5)
            near = max((q for q in parts if q != pid), key=lambda q: ring.intersection(parts[q]).area)
            parts[pid] = parts[pid].difference(crumb.buffer(0.01))
            parts[near] = unary_union([parts[near], crumb.buffer(0.01)])
    # pinholes left between neighbouring parts are not holes in the drawing
    whole = unary_union([Polygon(p.exterior, [r for r in p.interiors if Polygon(r).area > 20])
                         for p in polys(unary_union(list(parts.values())))])
    outer = lines_of(linemerge(lines_of(whole.boundary)))
    all_lines = unary_union(edges)
    inner = all_lines.difference(whole.boundary.buffer(0.6))
    # noding leaves specks where three edges meet: tiny loops and stubs, drop them
    inner = [l.simplify(0.1) for l in lines_of(linemerge(lines_of(inner)))
             if l.length > 1.0 and not (l.is_closed and l.length < 12)]
    dots = [it.geom.xf(t) for it in dr.items if it.kind == "dot"]
    return parts, outer, inner, dots


def coloring_svg(dr):
    parts, outer, inner, dots = coloring(dr)
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<svg xmlns="http://www.w3.org/2000/svg" width="440" height="400" viewBox="0 0 440 400">']
    for pid in dr.parts:
        g = parts[pid].buffer(COL_BLEED, join_style=1).simplify(0.1)
        out.append('<g id="%s" fill="#FFFFFF" fill-rule="evenodd"><path d="%s"/></g>' % (pid, poly_d(g)))
    out.append('<g id="lineas" fill="none" stroke="%s" stroke-linejoin="round" stroke-linecap="round">' % INK)
    out.append('<path d="%s" stroke-width="%d"/>' % (lines_d([l.simplify(0.1) for l in outer]), COL_OUTER))
    out.append('<path d="%s" stroke-width="%d"/>' % (lines_d(inner), COL_INNER))
    for g in dots:
        out.append('<path d="%s" fill="%s" stroke="none"/>' % (g.svg(), INK))
    out += ["</g>", "</svg>", ""]
    return "\n".join(out), parts


def finger_size(g):
    """Diameter of the largest disc that fits in the part (to the nearest px)."""
    lo, hi = 0.0, 200.0
    while hi - lo > 0.5:
        m = (lo + hi) / 2
        if g.buffer(-m).is_empty:
            hi = m
        else:
            lo = m
    return 2 * lo


def main():
    report = "--report" in sys.argv
    for mk in DRAWINGS:
        dr = mk()
        for sub, text in (("pictures", picture_svg(dr)), ("coloring", None)):
            if text is None:
                text, parts = coloring_svg(dr)
            with open(out_path("art/%s/%s.svg" % (sub, dr.name)), "w") as f:
                f.write(text)
        if report:
            ids = list(parts)
            worst = 0.0
            for a in range(len(ids)):
                for b in range(a + 1, len(ids)):
                    worst = max(worst, parts[ids[a]].intersection(parts[ids[b]]).area)
            print("%s: %d parts, largest overlap %.1f px2" % (dr.name, len(ids), worst))
            for pid in ids:
                g = parts[pid]
                x0, y0, x1, y1 = g.bounds
                print("  %-20s %3.0f x %3.0f  finger %3.0f  pieces %d" % (
                    pid, x1 - x0, y1 - y0, finger_size(g), len(polys(g))))


if __name__ == "__main__":
    main()
