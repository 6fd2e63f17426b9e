# SPDX-License-Identifier: GPL-3.0-or-later
"""What the art generators share: where they write, the art direction's palette, and small
SVG helpers.

Every generator takes `--out DIR` to write into another assets folder (DIR holds art/), as the
regeneration test does; without it, into the source tree's assets/.
"""
import math
import os
import re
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


# ---------------------------------------------------------------- layout text
def child(name, cls="-", *words):
    """One child line of a symbol: its instance name, its class (or - for a drawing) and the rest."""
    return "  child %s %s%s" % (name, cls, "".join(" " + w for w in words if w))


def key(name, frame, *words):
    """One key line: the child's state from `frame` on (show, hide, x=, scale=, ease=...)."""
    return "  key %s %d%s" % (name, frame, "".join(" " + w for w in words if w))


def pop_in(name, start, peak, rise, settle):
    """A child grows in from nothing: shown at `start`, past full size (`peak`) `rise` frames
    later, at rest `settle` frames after `start`."""
    return [key(name, start, "show scale=0 ease=out"),
            key(name, start + rise, "scale=%g ease=inout" % peak),
            key(name, start + settle, "scale=1 ease=hold")]


# ---------------------------------------------------------------- the game's own tables
NUM = r"(-?\d+(?:\.\d+)?)"


def cpp_table(rel, name, row, count):
    """The rows of the C++ table `name` in the source file `rel` (from the source tree), each
    the groups of one match of the regular expression `row`, numbers as floats. The table
    must hold exactly `count` rows and nothing else: a changed shape stops the generator,
    naming the file, rather than drawing from a stale copy."""
    path = os.path.join(ROOT, rel)
    with open(path) as f:
        text = f.read()
    m = re.search(r"\b%s\b[^;{]*\{" % re.escape(name), text)
    if not m:
        sys.exit("%s: no table %s in %s" % (os.path.basename(sys.argv[0]), name, rel))
    depth, i = 1, m.end()
    while depth and i < len(text):
        depth += {"{": 1, "}": -1}.get(text[i], 0)
        i += 1
    body = re.sub(r"//[^\n]*", "", text[m.end():i - 1])
    rows = [tuple(float(g) if re.fullmatch(NUM, g) else g for g in r.groups())
            for r in re.finditer(row, body)]
    rest = re.sub(row, "", body).strip(" \n\t,{}")
    if len(rows) != count or rest:
        sys.exit("%s: the table %s in %s no longer has the shape this script reads (%d rows of %s%s);"
                 " update the script with the table" % (os.path.basename(sys.argv[0]), name, rel, count, row,
                                                        ", left over: " + rest[:60] if rest else ""))
    return rows
