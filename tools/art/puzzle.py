#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws the ten puzzle pictures, cuts each into its nine pieces, and writes the puzzle
screen's art and layout:
  assets/art/puzzle/rompeN.svg      picture N in stage coordinates (the board), its pieces,
                                    their edges, the shadow at rest and the picture's live parts
  assets/art/puzzle/tablero.svg     the tray, the board cells, the word's place, the win, the
                                    more-apps overlay
  assets/art/symbols/puzzle.layout  the clip classes of all of it
  assets/art/screens/puzzle.layout  where everything stands on the puzzle screen

Puzzles N and N + 5 show the same picture word (avion, estrella, isla, oso, uvas) in two
scenes. All ten share one cut: a 3 x 3 jigsaw over the board, every piece k carrying the same
knobs. A piece's drawing is the whole picture clipped to its shape, with its registration
point on the piece's snap position, so the nine at their snaps are the picture itself.

Needs Debian's python3-shapely. Usage: tools/art/puzzle.py [--report]
"""
import math
import os
import sys

from shapely.affinity import translate
from shapely.geometry import Point, box
from shapely.ops import unary_union

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pictures as P  # noqa: E402  the five picture words, drawn once for the whole game
from common import NUM, cpp_table  # noqa: E402

ROOT = P.ROOT
INK = P.INK

# The piece table of the game: start and snap of piece k.
_PIECES = cpp_table("screens/dragdrop/PuzzlePieces.hpp", "kPieces",
                      r"\{\{%s, %s\}, \{%s, %s\}\}" % ((NUM,) * 4), 9)
STARTS = [(int(r[0]), int(r[1])) for r in _PIECES]
SNAPS = [(int(r[2]), int(r[3])) for r in _PIECES]

# The board: the picture's square on the stage.
BX, BY, BS = 39, 96, 300
CELL = BS / 3
KNOB_R, KNOB_OUT, NECK = 13, 17, 8   # head radius, head centre beyond the edge, neck half-width
TARGET = 30                          # side of the square each piece is judged against
STAGE_W, STAGE_H = 800, 480
GRASS1, GRASS2 = "#7BC96F", "#4FA65A"


def fmt(v):
    return P.fmt(v)


# ---------------------------------------------------------------- the cut

def knob(edge_pt, normal):
    """A knob standing on an edge at edge_pt, pointing along the unit normal."""
    (ex, ey), (nx, ny) = edge_pt, normal
    head = Point(ex + nx * KNOB_OUT, ey + ny * KNOB_OUT).buffer(KNOB_R, 12)
    if nx:
        neck = box(min(ex, ex + nx * KNOB_OUT), ey - NECK, max(ex, ex + nx * KNOB_OUT), ey + NECK)
    else:
        neck = box(ex - NECK, min(ey, ey + ny * KNOB_OUT), ex + NECK, max(ey, ey + ny * KNOB_OUT))
    # round the corners where neck meets head
    # a point every pixel or so is plenty for an edge 3 px thick
    return unary_union([head, neck]).buffer(3, 4).buffer(-3, 4).simplify(0.2)


# Which side owns each knob: +1 the right/lower piece pushes into the left/upper one... kept
# as a fixed pattern so every piece has both knobs and sockets.
V_EDGES = {(0, 0): 1, (0, 1): -1, (1, 0): -1, (1, 1): 1, (2, 0): 1, (2, 1): -1}   # (row, col edge)
H_EDGES = {(0, 0): -1, (0, 1): 1, (0, 2): -1, (1, 0): 1, (1, 1): -1, (1, 2): 1}   # (row edge, col)


def cut():
    """The nine piece shapes in stage coordinates, k = 1..9 row by row."""
    cells = {(r, c): box(BX + c * CELL, BY + r * CELL, BX + (c + 1) * CELL, BY + (r + 1) * CELL)
             for r in range(3) for c in range(3)}
    shapes = dict(cells)
    for (r, e), sign in V_EDGES.items():
        x = BX + (e + 1) * CELL
        y = BY + (r + 0.5) * CELL
        # sign +1: the left piece's knob goes into the right piece
        k = knob((x, y), (sign, 0)).intersection(cells[(r, e + 1) if sign > 0 else (r, e)])
        owner, other = ((r, e), (r, e + 1)) if sign > 0 else ((r, e + 1), (r, e))
        shapes[owner] = shapes[owner].union(k)
        shapes[other] = shapes[other].difference(k)
    for (e, c), sign in H_EDGES.items():
        y = BY + (e + 1) * CELL
        x = BX + (c + 0.5) * CELL
        k = knob((x, y), (0, sign)).intersection(cells[(e + 1, c) if sign > 0 else (e, c)])
        owner, other = ((e, c), (e + 1, c)) if sign > 0 else ((e + 1, c), (e, c))
        shapes[owner] = shapes[owner].union(k)
        shapes[other] = shapes[other].difference(k)
    return [shapes[(r, c)].buffer(0) for r in range(3) for c in range(3)]


def check_cut(pieces):
    """No gap, no overlap; every loose piece whole on the stage and clear of the board."""
    whole = box(BX, BY, BX + BS, BY + BS)
    problems = []
    union = unary_union(pieces)
    if abs(union.area - whole.area) > 1 or union.symmetric_difference(whole).area > 1:
        problems.append("the pieces do not make the board")
    for i in range(9):
        for j in range(i + 1, 9):
            a = pieces[i].intersection(pieces[j]).area
            if a > 0.5:
                problems.append("pieces %d and %d overlap by %.1f" % (i + 1, j + 1, a))
    for k, shape in enumerate(pieces):
        (sx, sy), (tx, ty) = SNAPS[k], STARTS[k]
        loose = translate(shape, tx - sx, ty - sy)
        x0, y0, x1, y1 = loose.bounds
        if x0 < 2 or y0 < 2 or x1 > STAGE_W - 2 or y1 > STAGE_H - 2:
            problems.append("piece %d is not whole on the stage at its start" % (k + 1))
        if x0 <= BX + BS + 4:
            problems.append("piece %d starts on the board" % (k + 1))
    return problems


def path_d(geom):
    return P.poly_d(geom)


def target_cells():
    """The nine squares the pieces are judged against: one at the middle of each grid cell."""
    out = []
    for r in range(3):
        for c in range(3):
            cx, cy = BX + (c + 0.5) * CELL, BY + (r + 0.5) * CELL
            out.append((cx - TARGET / 2, cy - TARGET / 2))
    return out


# ---------------------------------------------------------------- scenery (board coordinates 0..300)

def svg_shape(geom, fill, width=4, extra=""):
    return '<path d="%s" fill="%s" stroke="%s" stroke-width="%s"%s/>' % (geom.svg(), fill, INK, width, extra)


def plain(geom, fill, extra=""):
    return '<path d="%s" fill="%s"%s/>' % (geom.svg(), fill, extra)


def blob(circles, fill, width=4):
    """One outlined shape made of overlapping circles (clouds, bushes, tree crowns)."""
    g = unary_union([Point(x, y).buffer(r, 48) for x, y, r in circles])
    return '<path d="%s" fill="%s" stroke="%s" stroke-width="%d"/>' % (path_d(g), fill, INK, width)


def sky(top, bottom, gid):
    return ('<defs><linearGradient id="%s" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/></linearGradient></defs>'
            '<rect x="0" y="0" width="300" height="300" fill="url(#%s)"/>' % (gid, top, bottom, gid))


def hill(points, fill):
    return svg_shape(P.smooth(points, closed=True), fill)


def sun(cx, cy, r, rays=True):
    out = []
    if rays:
        for i in range(10):
            a = math.radians(36 * i)
            p0 = (cx + (r + 8) * math.cos(a), cy + (r + 8) * math.sin(a))
            p1 = (cx + (r + 18) * math.cos(a), cy + (r + 18) * math.sin(a))
            out.append('<path d="M%s L%s" stroke="%s" stroke-width="4" stroke-linecap="round"/>' % (
                P.pt(p0), P.pt(p1), INK))
            out.append('<path d="M%s L%s" stroke="%s" stroke-width="2" stroke-linecap="round"/>' % (
                P.pt(p0), P.pt(p1), P.YELLOW))
    out.append(svg_shape(P.Ellipse(cx, cy, r), P.YELLOW))
    return "".join(out)


def twinkle(cx, cy, r, fill=P.YELLOW):
    pts = []
    for i in range(10):
        rr = r if i % 2 == 0 else r * 0.45
        a = math.radians(-90 + 36 * i)
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return svg_shape(P.roundpoly(pts, 1.5), fill, 2.5)


def flower(cx, cy, petal):
    out = [svg_shape(P.Ellipse(cx + 7 * math.cos(math.radians(72 * i)), cy + 7 * math.sin(math.radians(72 * i)), 6),
                     petal, 2.5) for i in range(5)]
    out.append(svg_shape(P.Ellipse(cx, cy, 4.5), P.YELLOW, 2.5))
    return "".join(out)


def waves(y, x0, x1, step=28):
    out = []
    x = x0
    while x + step <= x1:
        out.append(P.line([(x, y), (x + step / 4, y - 5), (x + step / 2, y), (x + 3 * step / 4, y - 5), (x + step, y)]))
        x += step * 1.6
    return "".join('<path d="%s" fill="none" stroke="%s" stroke-width="3" stroke-linecap="round"/>' % (
        w.svg(), "#FFFFFF") for w in out)


def tree(x, y, s, fill=P.GREEN):
    trunk = P.roundpoly([(x - 7 * s, y), (x - 5 * s, y - 46 * s), (x + 5 * s, y - 46 * s), (x + 7 * s, y)], 3)
    crown = [(x, y - 70 * s, 26 * s), (x - 20 * s, y - 52 * s, 20 * s), (x + 20 * s, y - 52 * s, 20 * s),
             (x, y - 46 * s, 20 * s)]
    return svg_shape(trunk, P.BROWN, 3) + blob(crown, fill, 4)


def boat(x, y):
    hullp = P.roundpoly([(x - 30, y), (x + 30, y), (x + 20, y + 16), (x - 20, y + 16)], 4)
    mast = '<path d="M%s L%s" stroke="%s" stroke-width="4" stroke-linecap="round"/>' % (
        P.pt((x, y)), P.pt((x, y - 50)), INK)
    sail = P.roundpoly([(x + 3, y - 48), (x + 30, y - 6), (x + 3, y - 6)], 3)
    sail2 = P.roundpoly([(x - 3, y - 40), (x - 3, y - 6), (x - 24, y - 6)], 3)
    return svg_shape(hullp, P.RED, 3) + mast + svg_shape(sail, "#FFFFFF", 3) + svg_shape(sail2, P.YELLOW, 3)


def gull(x, y):
    g = P.line([(x - 10, y), (x - 5, y - 5), (x, y), (x + 5, y - 5), (x + 10, y)])
    return '<path d="%s" fill="none" stroke="%s" stroke-width="3" stroke-linecap="round"/>' % (g.svg(), INK)


def checked_cloth(y0):
    out = [plain(P.roundpoly([(0, y0), (300, y0), (300, 300), (0, 300)], 0.1), "#FFFFFF")]
    s = 25
    for r in range(int((300 - y0) / s) + 1):
        for c in range(12):
            if (r + c) % 2 == 0:
                out.append('<rect x="%s" y="%s" width="%d" height="%d" fill="%s"/>' % (
                    fmt(c * s), fmt(y0 + r * s), s, s, P.RED))
    out.append('<path d="M0 %s L300 %s" stroke="%s" stroke-width="4"/>' % (fmt(y0), fmt(y0), INK))
    return "".join(out)


# Each scene: its backdrop, where the word's drawing goes (a box in board coordinates), a turn
# for it, and how it comes alive (figure keys) once the puzzle is whole.
def scene_avion_dia():
    bg = [sky("#8FD3F4", "#D8F1FF", "cielo1"), sun(252, 48, 22),
          blob([(40, 70, 16), (62, 62, 20), (86, 72, 14)], "#FFFFFF"),
          blob([(200, 120, 12), (218, 112, 16), (238, 122, 12)], "#FFFFFF"),
          hill([(-20, 330), (-20, 250), (60, 226), (150, 246), (240, 222), (330, 240), (330, 330)], GRASS1),
          hill([(-20, 330), (-20, 272), (90, 258), (190, 272), (320, 262), (330, 330)], GRASS2)]
    return bg, (34, 92, 266, 236), "vuelo"


def scene_avion_arcoiris():
    bg = [sky("#D8F1FF", "#FFF8E7", "cielo6")]
    colours = [P.RED, P.ORANGE, P.YELLOW, P.GREEN, P.LBLUE, P.PURPLE]
    for i, col in enumerate(colours):
        r = 170 - i * 14
        bg.append('<path d="M%s A%d %d 0 0 1 %s" fill="none" stroke="%s" stroke-width="14"/>' % (
            P.pt((150 - r, 300)), r, r, P.pt((150 + r, 300)), col))
    bg.append('<path d="M%s A170 170 0 0 1 %s M%s A86 86 0 0 1 %s" fill="none" stroke="%s" stroke-width="3"/>' % (
        P.pt((-27, 300)), P.pt((327, 300)), P.pt((57, 300)), P.pt((243, 300)), INK))
    bg.append(blob([(26, 262, 22), (56, 270, 20), (0, 276, 22), (80, 290, 16)], "#FFFFFF"))
    bg.append(blob([(272, 262, 22), (244, 272, 20), (300, 276, 22), (222, 292, 16)], "#FFFFFF"))
    bg.append(blob([(60, 42, 12), (78, 36, 16), (98, 44, 12)], "#FFFFFF"))
    return bg, (40, 56, 262, 200), "vuelo"


def scene_estrella_noche():
    bg = [sky("#24407A", "#3A7BD5", "cielo2")]
    for x, y, r in ((34, 40, 7), (90, 24, 5), (262, 34, 8), (246, 110, 5), (40, 150, 5), (280, 172, 6),
                    (150, 18, 4), (20, 220, 4)):
        bg.append(twinkle(x, y, r))
    moon = P.Ellipse(54, 70, 20).xf(P.Xf())
    bg.append(svg_shape(moon, "#FFF3B0", 3))
    bg.append(hill([(-20, 330), (-20, 262), (80, 246), (170, 264), (260, 244), (330, 256), (330, 330)], "#4FA65A"))
    return bg, (50, 60, 250, 262), "brillo"


def scene_estrella_mar():
    bg = [sky("#9B6BD3", "#FF8FB1", "cielo7"),
          blob([(228, 60, 12), (246, 52, 16), (266, 62, 12)], "#FFFFFF"),
          blob([(34, 120, 10), (50, 112, 14), (68, 122, 10)], "#FFFFFF"),
          svg_shape(P.roundpoly([(-10, 226), (310, 226), (310, 310), (-10, 310)], 0.1), P.BLUE),
          waves(252, 12, 290), waves(282, 30, 290)]
    for x, y, r in ((28, 34, 6), (270, 140, 5), (120, 22, 4)):
        bg.append(twinkle(x, y, r))
    return bg, (60, 40, 240, 214), "brillo"


def scene_isla_dia():
    bg = [sky("#8FD3F4", "#D8F1FF", "cielo3"), sun(46, 46, 20),
          blob([(212, 52, 11), (228, 44, 15), (246, 54, 11)], "#FFFFFF"),
          svg_shape(P.roundpoly([(-10, 214), (310, 214), (310, 310), (-10, 310)], 0.1), P.BLUE),
          waves(240, 8, 290), waves(272, 20, 290),
          gull(120, 40), gull(146, 58), gull(270, 96)]
    return bg, (28, 52, 272, 292), "balanceo"


def scene_isla_tarde():
    bg = [sky("#FF8C42", "#FFD23F", "cielo8")]
    bg.append(svg_shape(P.Ellipse(220, 206, 40), "#FFF3B0", 4))
    bg.append(svg_shape(P.roundpoly([(-10, 206), (310, 206), (310, 310), (-10, 310)], 0.1), P.BLUE))
    bg.append(waves(234, 10, 290))
    bg.append(waves(286, 20, 290))
    bg.append(boat(246, 250))
    bg.append(gull(80, 46))
    bg.append(gull(104, 30))
    return bg, (10, 56, 210, 290), "balanceo"


def scene_oso_prado():
    bg = [sky("#8FD3F4", "#D8F1FF", "cielo4"), sun(256, 42, 18),
          blob([(40, 50, 12), (58, 42, 16), (78, 52, 12)], "#FFFFFF"),
          hill([(-20, 330), (-20, 196), (110, 178), (210, 190), (330, 176), (330, 330)], GRASS1)]
    for x, y, c in ((24, 222, P.PINK), (270, 214, "#FFFFFF"), (40, 282, P.RED), (262, 286, P.PINK),
                    (150, 292, "#FFFFFF")):
        bg.append(flower(x, y, c))
    return bg, (54, 62, 246, 290), "salto"


def scene_oso_bosque():
    bg = [sky("#D8F1FF", "#FFF8E7", "cielo9"),
          hill([(-20, 330), (-20, 220), (120, 206), (220, 214), (330, 202), (330, 330)], GRASS2)]
    for x, y, s, c in ((30, 214, 1.1, P.GREEN), (272, 206, 1.2, "#4FA65A"), (80, 190, 0.7, "#4FA65A"),
                       (224, 186, 0.7, P.GREEN)):
        bg.append(tree(x, y, s, c))
    bg.append(svg_shape(P.Ellipse(262, 272, 18, 9), P.RED, 3))
    bg.append(svg_shape(P.roundpoly([(256, 272), (268, 272), (266, 290), (258, 290)], 3), "#FFFFFF", 3))
    return bg, (60, 70, 240, 292), "salto"


def scene_uvas_mesa():
    bg = [plain(P.roundpoly([(0, 0), (300, 0), (300, 300), (0, 300)], 0.1), P.PAPER)]
    # a window on the wall
    bg.append(svg_shape(P.roundpoly([(182, 26), (282, 26), (282, 116), (182, 116)], 8), "#8FD3F4"))
    bg.append('<path d="M232 26 L232 116 M182 71 L282 71" stroke="%s" stroke-width="4"/>' % INK)
    bg.append(checked_cloth(206))
    bg.append(svg_shape(P.Ellipse(150, 262, 118, 26), "#FFFFFF"))
    return bg, (70, 34, 236, 276), "meneo"


def scene_uvas_vina():
    bg = [sky("#8FD3F4", "#D8F1FF", "cielo10"), sun(52, 44, 18),
          hill([(-20, 330), (-20, 200), (100, 184), (200, 196), (330, 180), (330, 330)], GRASS1)]
    for y in (224, 250, 278):
        bg.append('<path d="M0 %d Q150 %d 300 %d" fill="none" stroke="%s" stroke-width="3" opacity="0.5"/>' % (
            y, y - 10, y, INK))
    for x in (16, 96, 204, 284):
        bg.append(svg_shape(P.roundpoly([(x - 7, 300), (x - 7, 196), (x, 188), (x + 7, 196), (x + 7, 300)], 2),
                            P.BROWN, 3))
    bg.append(svg_shape(P.roundpoly([(-10, 214), (310, 214), (310, 226), (-10, 226)], 2), P.BROWN, 3))
    bg.append(svg_shape(P.roundpoly([(-10, 250), (310, 250), (310, 262), (-10, 262)], 2), P.BROWN, 3))
    return bg, (56, 24, 246, 284), "meneo"


WORDS = [P.avion, P.estrella, P.isla, P.oso, P.uvas]
SCENES = [scene_avion_dia, scene_estrella_noche, scene_isla_dia, scene_oso_prado, scene_uvas_mesa,
          scene_avion_arcoiris, scene_estrella_mar, scene_isla_tarde, scene_oso_bosque, scene_uvas_vina]

# How a finished picture comes alive (frames 2 to LIVE_FRAMES, ending at rest): keys of the
# figure about its pivot, as (frame, dx, dy, scale, rotation).
LIVE_FRAMES = 30
MOTIONS = {
    "vuelo": [(2, 0, 0, 1, 0), (9, 6, -10, 1.04, -6), (17, -4, 6, 1, 4), (24, 2, -4, 1.02, -2), (30, 0, 0, 1, 0)],
    "brillo": [(2, 0, 0, 1, 0), (8, 0, 0, 1.14, -10), (15, 0, 0, 0.96, 8), (22, 0, 0, 1.06, -3), (30, 0, 0, 1, 0)],
    "balanceo": [(2, 0, 0, 1, 0), (9, 0, 0, 1, -4), (17, 0, 0, 1, 4), (24, 0, 0, 1, -2), (30, 0, 0, 1, 0)],
    "salto": [(2, 0, 0, 1, 0), (7, 0, -16, 1.04, 0), (12, 0, 0, 1, 0), (17, 0, -9, 1.02, 0), (22, 0, 0, 1, 0),
              (30, 0, 0, 1, 0)],
    "meneo": [(2, 0, 0, 1, 0), (8, 0, 0, 1.05, 7), (15, 0, 0, 1.05, -6), (22, 0, 0, 1.02, 3), (30, 0, 0, 1, 0)],
}
# Where each motion turns the figure: (x, y) as a share of the figure's box.
PIVOTS = {"vuelo": (0.5, 0.5), "brillo": (0.5, 0.55), "balanceo": (0.5, 0.95), "salto": (0.5, 1.0),
          "meneo": (0.5, 0.05)}


def figure_svg(dr, t):
    out = []
    for it in dr.items:
        g = it.geom.xf(t)
        if it.kind == "shape":
            w = P.PIC_SMALL if it.small else P.PIC_LARGE
            out.append('<path d="%s" fill="%s" stroke="%s" stroke-width="%d"/>' % (g.svg(), it.fill, INK, w))
        elif it.kind == "line":
            w = P.PIC_SMALL if it.small else P.PIC_LARGE
            out.append('<path d="%s" fill="none" stroke="%s" stroke-width="%d"/>' % (g.svg(), INK, w))
        else:
            out.append('<path d="%s" fill="%s"/>' % (g.svg(), it.fill))
    return "".join(out)


def picture(n):
    """Backdrop and figure of puzzle n (1..10), in stage coordinates, and the figure's pivot."""
    dr = WORDS[(n - 1) % 5]()
    bg, (x0, y0, x1, y1), motion = SCENES[n - 1]()
    t = P.fit(dr, BX + x0, BY + y0, BX + x1, BY + y1)
    fig = figure_svg(dr, t)
    px, py = PIVOTS[motion]
    pivot = (BX + x0 + (x1 - x0) * px, BY + y0 + (y1 - y0) * py)
    back = '<g transform="translate(%d %d)">%s</g>' % (BX, BY, "".join(bg))
    return back, fig, pivot, motion


def rompe_svg(n, pieces):
    back, fig, pivot, motion = picture(n)
    board = "M%d %d H%d V%d H%d Z" % (BX, BY, BX + BS, BY + BS, BX)
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
           'width="800" height="480" viewBox="0 0 800 480">',
           '<!-- Puzzle %d, made by tools/art/puzzle.py: the picture on the board, its nine pieces '
           '(each its shape filled with the picture), their edges, the shadow the pieces are laid on, '
           'and the backdrop and figure that move once it is whole. -->' % n,
           '<defs>',
           '<clipPath id="tablero"><path d="%s"/></clipPath>' % board,
           '<g id="fondoDibujo" stroke-linejoin="round" stroke-linecap="round">%s</g>' % back,
           '<g id="figuraDibujo" stroke-linejoin="round" stroke-linecap="round">%s</g>' % fig,
           '<g id="escena" clip-path="url(#tablero)"><use xlink:href="#fondoDibujo"/><use xlink:href="#figuraDibujo"/></g>']
    # A piece is its shape filled with the picture: its box is then the shape's own, where a
    # clipped copy of the picture would measure as the whole picture.
    out.append('<pattern id="dibujo" patternUnits="userSpaceOnUse" x="0" y="0" width="800" height="480">'
               '<use xlink:href="#escena"/></pattern>')
    out.append('<pattern id="soloFondo" patternUnits="userSpaceOnUse" x="0" y="0" width="800" height="480">'
               '<use xlink:href="#fondoDibujo"/></pattern>')
    out.append('</defs>')
    for k, shape in enumerate(pieces):
        d = path_d(shape)
        out.append('<g id="bajo%d"><path d="%s" fill="%s" opacity="0.22" transform="translate(2 4)"/></g>' % (
            k + 1, d, INK))
        # a hair of bleed, so neighbours leave no seam where their edges meet
        out.append('<g id="pieza%d"><path d="%s" fill="url(#dibujo)"/></g>' % (
            k + 1, path_d(shape.buffer(0.6, 2).simplify(0.2))))
        out.append('<g id="borde%d"><path d="%s" fill="none" stroke="#FFFFFF" stroke-opacity="0.7" '
                   'stroke-width="5" stroke-linejoin="round"/><path d="%s" fill="none" stroke="%s" '
                   'stroke-width="3" stroke-linejoin="round"/></g>' % (k + 1, d, d, INK))
    # The shadow at rest: the picture faint on paper, every piece's place drawn in.
    cuts = "".join(path_d(s) for s in pieces)
    # (Filled by patterns, like the pieces, so each measures as the board and no wider.)
    out.append('<g id="sombra"><path d="%s" fill="%s"/><path d="%s" fill="url(#dibujo)" opacity="0.3"/>'
               '<path d="%s" fill="none" stroke="%s" stroke-opacity="0.55" stroke-width="2.5" '
               'stroke-dasharray="7 6" stroke-linejoin="round"/>'
               '<path d="%s" fill="none" stroke="%s" stroke-width="4"/></g>' % (board, P.PAPER, board, cuts, INK, board, INK))
    out.append('<g id="fondo"><path d="%s" fill="url(#soloFondo)"/>'
               '<path d="%s" fill="none" stroke="%s" stroke-width="4"/></g>' % (board, board, INK))
    out.append('<g id="figura"><use xlink:href="#figuraDibujo"/></g>')
    # The picture drawn whole, as the pieces put together must show it.
    out.append('<g id="entero"><use xlink:href="#escena"/></g>')
    out += ['</svg>', '']
    return "\n".join(out), pivot, motion


# ---------------------------------------------------------------- the rest of the screen's art

def tablero_svg():
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<svg xmlns="http://www.w3.org/2000/svg" width="800" height="480" viewBox="0 0 800 480">',
           '<!-- The puzzle screen, made by tools/art/puzzle.py. -->']
    # The tray: a wooden frame round the board and a mat the loose pieces lie on.
    fr = 14
    out.append('<g id="bandeja" stroke-linejoin="round">'
               '<rect x="%d" y="%d" width="%d" height="%d" rx="16" fill="%s" stroke="%s" stroke-width="4"/>'
               '<rect x="%d" y="%d" width="%d" height="%d" rx="4" fill="#FFF8E7" stroke="%s" stroke-width="3"/>'
               '<rect x="362" y="74" width="414" height="352" rx="26" fill="#FFFFFF" fill-opacity="0.45" '
               'stroke="#FFFFFF" stroke-width="3" stroke-dasharray="10 9"/></g>' % (
                   BX - fr, BY - fr, BS + 2 * fr, BS + 2 * fr, P.BROWN, INK, BX - 3, BY - 3, BS + 6, BS + 6, INK))
    out.append('<g id="celda"><rect x="0" y="0" width="%d" height="%d" fill="#000000"/></g>' % (TARGET, TARGET))
    # The place of the answer: a dashed box round the word's first letter, registration point
    # at its left end.
    out.append('<g id="caja"><rect x="2" y="-41" width="80" height="82" rx="18" fill="#FFFFFF" fill-opacity="0.8" '
               'stroke="%s" stroke-width="4" stroke-dasharray="12 8" stroke-linecap="round"/></g>' % INK)
    # The win: a check mark in a green disc, with rays.
    def ray(a, colour, width):
        return '<path d="M%s L%s" stroke="%s" stroke-width="%d" stroke-linecap="round"/>' % (
            P.pt((78 * math.cos(math.radians(a)), 78 * math.sin(math.radians(a)))),
            P.pt((104 * math.cos(math.radians(a)), 104 * math.sin(math.radians(a)))), colour, width)
    rays = "".join(ray(a, INK, 16) + ray(a, P.YELLOW, 10) for a in range(0, 360, 30))
    out.append('<g id="rayos">%s</g>' % rays)
    out.append('<g id="cheque"><circle r="66" fill="%s" stroke="%s" stroke-width="4"/>'
               '<path d="M-32 2 L-10 26 L36 -24" fill="none" stroke="#FFFFFF" stroke-width="16" '
               'stroke-linecap="round" stroke-linejoin="round"/>'
               '<path d="M-44 -32 A54 54 0 0 1 -14 -52" fill="none" stroke="#FFFFFF" stroke-opacity="0.45" '
               'stroke-width="8" stroke-linecap="round"/></g>' % (P.GREEN, INK))
    # The more-apps overlay: a paper panel, two sibling apps as big round tiles.
    # It leaves the screen's corner buttons free: the child may still go home with it open.
    out.append('<g id="panel"><rect x="176" y="178" width="460" height="240" rx="30" fill="%s" opacity="0.25"/>'
               '<rect x="170" y="170" width="460" height="240" rx="30" fill="%s" stroke="%s" stroke-width="4"/>'
               '<rect x="186" y="186" width="428" height="208" rx="20" fill="none" stroke="%s" '
               'stroke-width="3" stroke-dasharray="10 9"/></g>' % (INK, P.PAPER, INK, P.LBLUE))
    out.append(app_icon("app1", P.ORANGE, numbers_glyph()))
    out.append(app_icon("app2", P.PURPLE, colours_glyph()))
    out += ['</svg>', '']
    return "\n".join(out)


def app_icon(gid, fill, glyph):
    return ('<g id="%s"><rect x="-70" y="-70" width="140" height="140" rx="34" fill="%s" stroke="%s" '
            'stroke-width="4"/><path d="M-52 -30 A40 40 0 0 1 -22 -54" fill="none" stroke="#FFFFFF" '
            'stroke-opacity="0.45" stroke-width="8" stroke-linecap="round"/>%s</g>' % (gid, fill, INK, glyph))


def numbers_glyph():
    # three blocks in a stack: the counting app
    out = []
    for (x, y, c) in ((-42, 4, P.YELLOW), (-4, 4, P.GREEN), (-23, -34, P.LBLUE)):
        out.append('<rect x="%d" y="%d" width="38" height="38" rx="7" fill="%s" stroke="%s" stroke-width="3"/>' % (
            x, y, c, INK))
    for (x, y, n) in ((-23, 23, 1), (15, 23, 2), (-4, -15, 3)):
        for i in range(n):
            out.append('<circle cx="%s" cy="%s" r="4.5" fill="%s"/>' % (
                fmt(x - (n - 1) * 6 + i * 12), fmt(y), INK))
    return "".join(out)


def colours_glyph():
    # a paint palette: the colours app
    pal = P.smooth([(-46, -6), (-30, -40), (10, -48), (44, -28), (48, 10), (20, 20), (8, 44), (-30, 40)])
    out = ['<path d="%s" fill="%s" stroke="%s" stroke-width="3"/>' % (pal.svg(), "#FFFFFF", INK)]
    for (x, y, c) in ((-26, -14, P.RED), (-4, -30, P.YELLOW), (22, -22, P.GREEN), (30, 2, P.BLUE),
                      (-18, 16, P.PINK)):
        out.append('<circle cx="%d" cy="%d" r="9" fill="%s" stroke="%s" stroke-width="2.5"/>' % (x, y, c, INK))
    return "".join(out)


# ---------------------------------------------------------------- the question's words

# The picture words in the four letter styles (1 joined-up lower case, 2 print capitals, 3 print
# lower case, 4 joined-up capitals), as Spanish writes them: text, font, size, stroke, and for
# Ecolier's avion, which has no accented letters, the accent as its own stroke (x, y and scale
# about the whole word's middle).
WORD_STYLES = {
    "Avion": [("Carta", "avion", "Ecolier_court", 227.56, 4.2, (43.64, -31.7, 0.84)),
              ("MoldeMayus", "AVIÓN", "Andika", 77.78, 0, None),
              ("MoldeMinus", "avión", "Andika", 107.69, 0, None),
              ("CartaMayus", "Avion", "Ecolier_court", 170.05, 3.14, (66.72, 9.64, 0.63))],
    "Estrella": [("Carta", "estrella", "Ecolier_court", 170.04, 3.14, None),
                 ("MoldeMayus", "ESTRELLA", "Andika", 77.78, 0, None),
                 ("MoldeMinus", "estrella", "Andika", 107.69, 0, None),
                 ("CartaMayus", "Estrella", "Ecolier_court", 170.04, 3.14, None)],
    "Isla": [("Carta", "isla", "Ecolier_court", 170.04, 3.14, None),
             ("MoldeMayus", "ISLA", "Andika", 77.78, 0, None),
             ("MoldeMinus", "isla", "Andika", 107.69, 0, None),
             ("CartaMayus", "Isla", "Ecolier_court", 169.83, 3.13, None)],
    "Oso": [("Carta", "oso", "Ecolier_court", 227.56, 4.2, None),
            ("MoldeMayus", "OSO", "Andika", 77.78, 0, None),
            ("MoldeMinus", "oso", "Andika", 107.69, 0, None),
            ("CartaMayus", "Oso", "Ecolier_court", 170.94, 3.15, None)],
    "Uvas": [("Carta", "uvas", "Ecolier_court", 227.56, 4.2, None),
             ("MoldeMayus", "UVAS", "Andika", 77.78, 0, None),
             ("MoldeMinus", "uvas", "Andika", 107.69, 0, None),
             ("CartaMayus", "Uvas", "Ecolier_court", 170.49, 3.15, None)],
}
WORD_CLASS = {"Avion": "aviontextRompe_481", "Estrella": "textEstrellaRompe_486", "Isla": "textIslaRompe_491",
              "Oso": "textcartaOsoRompe_496", "Uvas": "texcartaUvasRompe_501"}


def ink(text, font, size, stroke):
    """The ink box and advance of a line of text, from its pen origin, the stroke included."""
    import cairo  # Debian's python3-cairo; only the words need it
    cr = cairo.Context(cairo.ImageSurface(cairo.FORMAT_A8, 4, 4))
    cr.select_font_face(font)
    cr.set_font_size(size)
    cr.move_to(0, 0)
    cr.text_path(text)
    x1, y1, x2, y2 = cr.fill_extents()
    g = stroke / 2
    return x1 - g, y1 - g, x2 + g, y2 + g, cr.text_extents(text).x_advance


def words_layout():
    """The five word clips. The first letter stands alone, its middle where a landed vowel tile's
    middle will be; the rest of the word follows just past the dashed box round that letter, so
    the tile covers the letter and nothing else. Registration point: where the landed tile's right
    end stands (the vowel tiles are registered at their right end)."""
    first_mid = -(TILE_W / 2) / WORD_SCALE            # the tile's middle, in the word's units
    rest_left = (BOX_W - 42 - TILE_W / 2 + 6.4) / WORD_SCALE  # past the box, with a little room
    L = ["", "# The question's words, one clip per word with a child per letter style: the first letter",
         "# apart, in the dashed box, the rest of the word past it."]
    for word, styles in WORD_STYLES.items():
        for style, text, font, size, stroke, accent in styles:
            wx1, wy1, wx2, wy2, _ = ink(text, font, size, stroke)
            fx1, fy1, fx2, fy2, fadv = ink(text[0], font, size, stroke)
            rx1, _, rx2, _, _ = ink(text[1:], font, size, stroke)
            # the first letter stands in the middle of the box, small enough for the tile to hide
            k = min(1.0, FIRST_MAX / (WORD_SCALE * max(fx2 - fx1, fy2 - fy1)))
            base = -k * (fy1 + fy2) / 2
            fixed = 'font=%s size=%g color=2B2B3A anchor=left%s' % (font, size, " stroke=%g" % stroke if stroke else "")
            L.append("symbol Palabra%s%s" % (word, style))
            L.append('  child primera - text="%s" %s x=%.2f y=%.2f scale=%.3g' % (
                text[0], fixed, first_mid - k * (fx1 + fx2) / 2, base, k))
            # a long word in the large joined-up hand is drawn a little smaller to keep on the stage
            word_x = WORDS_AT["Texto%sRompe" % word] + 42 + TILE_W / 2
            room = (REST_RIGHT - word_x) / WORD_SCALE - rest_left
            kr = min(1.0, room / (rx2 - rx1))
            rest_x = rest_left - kr * rx1
            L.append('  child resto - text="%s" %s x=%.2f y=%.2f scale=%.3g' % (text[1:], fixed, rest_x, base, kr))
            if accent:
                ax, ay, sc = accent
                # the accent stood about the whole word's middle; the rest's pen is the word's pen
                # moved on by the first letter's advance
                pen_x, pen_y = -(wx1 + wx2) / 2, -(wy1 + wy2) / 2
                L.append("  child tilde - art=letters/tilde.svg#tilde origin=0,0 x=%.2f y=%.2f scale=%g" % (
                    rest_x + kr * (ax - pen_x - fadv), base + kr * (ay - pen_y), sc * kr))
            L.append("end")
        L.append("symbol %s" % WORD_CLASS[word])
        for style, *_ in styles:
            L.append("  child Texto%s%s Palabra%s%s" % (word, style, word, style))
        L.append("end")
    return L


# ---------------------------------------------------------------- layout

def symbols_layout(pivots):
    L = ["# The puzzle screen's clip classes, made by tools/art/puzzle.py (do not edit by hand).",
         "#",
         "# A piece of puzzle N: the picture clipped to piece k's shape, registration point on its",
         "# snap position. Loose (frame 1) it has a dark edge and lies on a soft shadow; placed",
         "# (frame 2) only the picture shows, so nine placed pieces are the picture itself."]
    for n in range(1, 11):
        for k in range(1, 10):
            sx, sy = SNAPS[k - 1]
            L.append("symbol PiezaRompe%d_%d frames=2 stop=1,2" % (n, k))
            L.append("  child bajo - art=puzzle/rompe%d.svg#bajo%d origin=%d,%d" % (n, k, sx, sy))
            L.append("  child imagen - art=puzzle/rompe%d.svg#pieza%d origin=%d,%d" % (n, k, sx, sy))
            L.append("  child borde - art=puzzle/rompe%d.svg#borde%d origin=%d,%d" % (n, k, sx, sy))
            L.append("  key bajo 2 hide ease=hold")
            L.append("  key borde 2 hide ease=hold")
            L.append("  key bajo 1 show ease=hold")
            L.append("  key borde 1 show ease=hold")
            L.append("end")
    L += ["",
          "# The shadow of puzzle N, registration point at the stage origin. Frame 1: the board with",
          "# the picture faint and every piece's place drawn. From frame 2 the finished picture comes",
          "# alive over the placed pieces, never leaving the board (the question stands to its right)."]
    for n in range(1, 11):
        (px, py), motion = pivots[n - 1]
        L.append("symbol SombraRompe%d frames=%d stop=1,%d" % (n, LIVE_FRAMES, LIVE_FRAMES))
        L.append("  child sombra - art=puzzle/rompe%d.svg#sombra origin=0,0" % n)
        L.append("  child fondo - art=puzzle/rompe%d.svg#fondo origin=0,0" % n)
        L.append("  child figura - art=puzzle/rompe%d.svg#figura origin=%s,%s x=%s y=%s" % (
            n, fmt(px), fmt(py), fmt(px), fmt(py)))
        sparks = [(BX + 36, BY + 40), (BX + BS - 36, BY + 60), (BX + BS - 50, BY + BS - 40)]
        for i, (x, y) in enumerate(sparks):
            L.append("  child brillo%d - art=learn/learn.svg#estrellita origin=0,0 x=%s y=%s" % (i, fmt(x), fmt(y)))
        L.append("  key sombra 1 show ease=hold")
        L.append("  key sombra 2 hide ease=hold")
        L.append("  key fondo 1 hide ease=hold")
        L.append("  key fondo 2 show ease=hold")
        for f, dx, dy, s, rot in MOTIONS[motion]:
            vis = " show" if f == 2 else ""
            L.append("  key figura %d x=%s y=%s scale=%s rot=%s%s" % (f, fmt(px + dx), fmt(py + dy), fmt(s), fmt(rot), vis))
        L.append("  key figura 1 hide ease=hold")
        for i in range(len(sparks)):
            f0 = 4 + 5 * i
            L.append("  key brillo%d 1 hide ease=hold" % i)
            L.append("  key brillo%d %d show scale=0 rot=-90 ease=out" % (i, f0))
            L.append("  key brillo%d %d scale=1.5 rot=0 ease=inout" % (i, f0 + 6))
            L.append("  key brillo%d %d scale=1 ease=hold" % (i, f0 + 10))
            L.append("  key brillo%d %d scale=1 alpha=1 ease=in" % (i, LIVE_FRAMES - 6))
            L.append("  key brillo%d %d scale=0 alpha=0 ease=hold" % (i, LIVE_FRAMES))
        L.append("end")
    L += ["",
          "# A board cell: only its box matters, so it is drawn unseen.",
          "symbol CeldaRompe",
          "  art puzzle/tablero.svg#celda origin=0,0",
          "end",
          "# The place of the asked vowel at the start of its word: a dashed box, registration point at",
          "# its left end, half way down.",
          "symbol CajaVocalRompe",
          "  art puzzle/tablero.svg#caja origin=0,0",
          "end",
          "# The finale: the check mark bursts in with its rays and rests (frame 1 shows nothing).",
          "symbol ChequeGanoRompe frames=30 stop=1,30",
          "  child rayos - art=puzzle/tablero.svg#rayos origin=0,0",
          "  child cheque - art=puzzle/tablero.svg#cheque origin=0,0",
          "  key rayos 1 hide ease=hold",
          "  key rayos 2 show scale=0.2 rot=-60 alpha=0 ease=out",
          "  key rayos 12 scale=0.8 rot=0 alpha=1 ease=inout",
          "  key rayos 30 scale=0.7 rot=30",
          "  key cheque 1 hide ease=hold",
          "  key cheque 2 show scale=0 rot=-30 ease=out",
          "  key cheque 10 scale=0.9 rot=6 ease=inout",
          "  key cheque 16 scale=0.64 rot=-2 ease=inout",
          "  key cheque 22 scale=0.74 rot=0 ease=inout",
          "  key cheque 30 scale=0.7",
          "end",
          "# The more-apps overlay: a panel (the code has it take the presses on it) and two apps.",
          "symbol PanelDescargas",
          "  art puzzle/tablero.svg#panel origin=0,0",
          "end",
          "symbol AppHermana1 button",
          "  art puzzle/tablero.svg#app1 origin=0,0",
          "end",
          "symbol AppHermana2 button",
          "  art puzzle/tablero.svg#app2 origin=0,0",
          "end"]
    L += words_layout()
    return "\n".join(L) + "\n"


# The question's rows, from the game: the vowel, where it waits, the word, its place and where
# that place stands while its vowel is asked.
_ROWS = cpp_table("screens/dragdrop/PuzzleQuestion.cpp", "kRows",
                    r'\{"(\w+)", \{%s, %s\}, "(\w+)", "(\w+)", %s, Snd::\w+,\s*"\w+", "\w+"\}'
                    % (NUM, NUM, NUM), 5)
_n = lambda v: int(v) if v == int(v) else v  # noqa: E731  526, not 526.0, in the layout
WORDS_AT = {r[3]: _n(r[5]) for r in _ROWS}
WORD_CLASSES = {"TextoAvionRompe": "aviontextRompe_481", "TextoEstrellaRompe": "textEstrellaRompe_486",
                "TextoIslaRompe": "textIslaRompe_491", "TextoOsoRompe": "textcartaOsoRompe_496",
                "TextoUvasRompe": "texcartaUvasRompe_501"}
TARGETS = [r[4] for r in _ROWS]
VOWEL_CLASSES = {"VocalAselectRompe": "VocalAselecRompe_526", "VocalEselectRompe": "VocalESelecRompe_506",
                 "VocalIselectRompe": "VocaliSelecRompe_511", "VocalOselectRompe": "VocaloSelecRompe_516",
                 "VocalUselectRompe": "VocaluSelecRompe_521"}
VOWELS = [(r[0], VOWEL_CLASSES[r[0]], _n(r[1]), _n(r[2])) for r in _ROWS]
VOWEL_SCALE, WORD_SCALE = 0.62, 0.7
WORD_Y = 334
# The word's registration point: where a tile's right end stands when it covers the word's
# first letter in the middle of the box (box 84 wide from the target's x, tile 74.4 wide).
TILE_W = 120 * VOWEL_SCALE
BOX_W = 84  # the dashed box, from the target's x
FIRST_MAX = 62  # the first letter's largest side on the stage, inside the tile's 74
REST_RIGHT = 760  # no word runs past this, clear of the screen's border


def screen_layout():
    L = ["# The puzzle screen, made by tools/art/puzzle.py (do not edit by hand). Bottom to top: the",
         "# backdrop, the tray, the ten shadows, the unseen board cells, the question (places, words,",
         "# vowels), the 90 pieces parked off the stage, the buttons, the finale and the overlay.",
         "# The screen's objects live from Scene 2 frame 10 to the end of the finale (frame 99), as",
         "# the solved stretch and the finale act on them.",
         "screen Puzzle first=61 last=150",
         "  child fondo - art=backdrops/puzzle.svg#fondo",
         "  child BGRompe - art=puzzle/tablero.svg#bandeja origin=0,0"]
    for n in range(1, 11):
        L.append("  child sombrarompe%d SombraRompe%d hidden stopped" % (n, n))
    for k, (x, y) in enumerate(target_cells()):
        L.append("  child PuntodeToque%d CeldaRompe x=%s y=%s alpha=0" % (k + 1, fmt(x), fmt(y)))
    for name in TARGETS:
        L.append("  child %s CajaVocalRompe x=2000 y=%d" % (name, WORD_Y))
    for name, x in WORDS_AT.items():
        wx = x + 42 + TILE_W / 2
        L.append("  child %s %s x=%s y=%d sx=%s sy=%s hidden" % (name, WORD_CLASSES[name], fmt(wx), WORD_Y,
                                                                 WORD_SCALE, WORD_SCALE))
    for name, cls, x, y in VOWELS:
        L.append("  child %s %s x=%s y=%s sx=%s sy=%s hidden" % (name, cls, fmt(x), fmt(y), VOWEL_SCALE, VOWEL_SCALE))
    for n in range(1, 11):
        for k in range(1, 10):
            L.append("  child Rompe%dMC%d PiezaRompe%d_%d x=-400 y=96" % (n, k, n, k))
    L += ["  child ahomeROMPEBT HomeButton x=48 y=46 sx=0.75 sy=0.75",
          "  child BTAtrasROMPE BackButton x=48 y=436 sx=0.75 sy=0.75",
          "  child MasAppsBT MoreAppsButton x=752 y=46 sx=0.75 sy=0.75",
          "  child ChequeBienGanoMC ChequeGanoRompe x=400 y=88",
          "  child ReiniciarROMPEBT RestartButton x=400 y=262 hidden",
          "  child BGDESCARGAS PanelDescargas hidden",
          "  child BTAppHermana1 AppHermana1 x=310 y=292 hidden",
          "  child BTAppHermana2 AppHermana2 x=490 y=292 hidden",
          "  child BTCERRARDESCARGA CloseButton x=622 y=178 sx=0.75 sy=0.75 hidden",
          "end",
          "",
          "# A solved puzzle (Scene 2 frames 11 to 19): stars pop round the answered word.",
          "screen PuzzleSolved first=62 last=70",
          "  child bienRompe BienRompeMC",
          "end",
          "",
          "symbol BienRompeMC frames=9 stop=9"]
    # round the answered word, clear of the screen's dashed border
    for i, (x, y) in enumerate(((420, 270), (735, 270), (590, 400))):
        L.append("  child brillo%d - art=learn/learn.svg#estrellita origin=0,0 x=%d y=%d" % (i, x, y))
    for i in range(3):
        L.append("  key brillo%d 1 scale=0 rot=-60 ease=out" % i)
        L.append("  key brillo%d %d scale=1.8 rot=0 ease=inout" % (i, 5 + i))
        L.append("  key brillo%d 9 scale=1.3" % i)
    L += ["end", ""]
    return "\n".join(L)


def main():
    pieces = cut()
    problems = check_cut(pieces)
    if problems:
        sys.exit("puzzle.py: " + "; ".join(problems))
    pivots = []
    for n in range(1, 11):
        text, pivot, motion = rompe_svg(n, pieces)
        pivots.append((pivot, motion))
        with open(P.out_path("art/puzzle/rompe%d.svg" % n), "w") as f:
            f.write(text)
    with open(P.out_path("art/puzzle/tablero.svg"), "w") as f:
        f.write(tablero_svg())
    with open(P.out_path("art/symbols/puzzle.layout"), "w") as f:
        f.write(symbols_layout(pivots))
    with open(P.out_path("art/screens/puzzle.layout"), "w") as f:
        f.write(screen_layout())
    if "--report" in sys.argv:
        for k, shape in enumerate(pieces):
            x0, y0, x1, y1 = shape.bounds
            sx, sy = SNAPS[k]
            tx, ty = STARTS[k]
            print("piece %d: %3.0f x %3.0f, box from snap %+.0f %+.0f, loose at x %.0f..%.0f y %.0f..%.0f" % (
                k + 1, x1 - x0, y1 - y0, x0 - sx, y0 - sy, x0 - sx + tx, x1 - sx + tx, y0 - sy + ty, y1 - sy + ty))


if __name__ == "__main__":
    main()
