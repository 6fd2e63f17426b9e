# SPDX-License-Identifier: GPL-3.0-or-later
"""What the art generators share: where they write, the art direction's palette, and small
SVG helpers.

Every generator takes `--out DIR` to write into another assets folder (DIR holds art/), as the
regeneration test does; without it, into the source tree's assets/.
"""
import math
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

# ---------------------------------------------------------------- the palette
INK = "#2B2B3A"
RED, ORANGE, YELLOW, GREEN = "#F25C54", "#FF8C42", "#FFD23F", "#5CC26B"
LBLUE, BLUE, PURPLE, PINK = "#6EC6FF", "#3A7BD5", "#9B6BD3", "#FF8FB1"
BROWN, WHITE, PAPER, FOAM = "#A86F3D", "#FFFFFF", "#FFF8E7", "#D8F1FF"
SUN = YELLOW
# The vowels' own colours, as on the Learn cards.
VOWEL_COLOUR = {"a": RED, "e": ORANGE, "i": GREEN, "o": BLUE, "u": PURPLE}


# ---------------------------------------------------------------- output
def assets_dir():
    """The assets folder written to: `--out DIR` on the command line, else the source tree's."""
    args = sys.argv[1:]
    if "--out" in args:
        i = args.index("--out")
        if i + 1 >= len(args):
            sys.exit("%s: --out needs a folder" % os.path.basename(sys.argv[0]))
        return os.path.abspath(args[i + 1])
    return os.path.join(ROOT, "assets")


def out_path(rel):
    """Where the asset `rel` (relative to the assets folder, e.g. "art/x.svg") is written; its
    folder is made."""
    path = os.path.join(assets_dir(), rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    return path


def write(rel, text):
    with open(out_path(rel), "w") as f:
        f.write(text)


# ---------------------------------------------------------------- SVG helpers
def fmt(v):
    """A coordinate to one decimal, without a trailing .0 or a minus zero."""
    s = "%.1f" % v
    if s.endswith(".0"):
        s = s[:-2]
    return "0" if s == "-0" else s


def lighter(hex_colour, k):
    """The colour mixed with white by k (0 none, 1 white)."""
    r, g, b = (int(hex_colour[i:i + 2], 16) for i in (1, 3, 5))
    mix = lambda c: round(c + (255 - c) * k)
    return "#%02X%02X%02X" % (mix(r), mix(g), mix(b))


def star_path(r_out, r_in, points=5, start=-90):
    """A star centred on 0,0 as path data, its first point at `start` degrees."""
    pts = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(start + i * 180 / points)
        pts.append("%.1f %.1f" % (r * math.cos(a), r * math.sin(a)))
    return "M " + " L ".join(pts) + " Z"
