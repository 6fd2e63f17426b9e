#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws the memory game's cards and writes their clips:
  assets/art/memory/cards.svg        backs, faces, slot shadows, glow, check badge, win panel
  assets/art/symbols/memory.layout   one card clip per vowel and word on each level

A card clip turns by squeezing its back to nothing and opening its face from nothing
(scale x through 0), a little taller in the middle of the turn as if lifted. Its frames:
  1 face down at rest; 2-5 turning up; 6 face up at rest;
  7-26 a wrong pair: a shake of the head, a look, then turning back down (27 goes back to 1);
  45 matched: face up, a warm glow round it and a check badge that pops in.
The game jumps a card straight from frame 2 to 7 or 45 when it is the second of a pair;
the face then opens by itself (the face clip's own frames 2-4), so that card still turns.

Plain Python, no packages. Usage: tools/art/memory.py
"""

from common import (INK, RED, ORANGE, YELLOW, GREEN, LBLUE, BLUE, PURPLE, PINK,  # noqa: F401
                    WHITE, PAPER, VOWEL_COLOUR, out_path)

# Card sizes per level: width, height, corner radius; the slot shadow the touch area draws
# (its registration point is its top-left, as the game places it); the back's colours.
LEVELS = {
    1: dict(w=124, h=144, r=14, shadow=(0, 3, 132, 154, 16), back=BLUE, dots=YELLOW, dot=5.5, step=21),
    2: dict(w=86, h=104, r=11, shadow=(-1, 1, 93, 112, 13), back=PURPLE, dots=YELLOW, dot=4.2, step=16),
}


def f(v):
    return ("%.2f" % v).rstrip("0").rstrip(".")


def rrect(x0, y0, x1, y1, r, extra):
    return '<rect x="%s" y="%s" width="%s" height="%s" rx="%s" %s/>' % (f(x0), f(y0), f(x1 - x0), f(y1 - y0), f(r), extra)


def star(cx, cy, ro, ri, points=5, rot=-90):
    import math
    pts = []
    for k in range(points * 2):
        a = math.radians(rot + k * 180 / points)
        rr = ro if k % 2 == 0 else ri
        pts.append("%s,%s" % (f(cx + rr * math.cos(a)), f(cy + rr * math.sin(a))))
    return "M" + " L".join(pts) + " Z"


def back(level):
    L = LEVELS[level]
    w, h, r = L["w"], L["h"], L["r"]
    x0, y0 = -w / 2, -h / 2
    inset = 7 if level == 1 else 5
    ix0, iy0, ix1, iy1 = x0 + inset, y0 + inset, -x0 - inset, -y0 - inset
    out = ['<g id="back%d">' % level]
    out.append('<clipPath id="backclip%d">%s</clipPath>' % (level, rrect(ix0, iy0, ix1, iy1, r - 4, "")))
    out.append(rrect(x0, y0, -x0, -y0, r, 'fill="%s" stroke="%s" stroke-width="4"' % (L["back"], INK)))
    # one bright pattern: rows of dots, every other row shifted, under a white frame
    dots = []
    step, d = L["step"], L["dot"]
    row = 0
    y = iy0 + 2
    while y < iy1 + d:
        x = ix0 + (step / 2 if row % 2 else 0)
        while x < ix1 + d:
            dots.append('<circle cx="%s" cy="%s" r="%s"/>' % (f(x), f(y), f(d)))
            x += step
        y += step * 0.87
        row += 1
    out.append('<g clip-path="url(#backclip%d)" fill="%s" opacity="0.9">%s</g>' % (level, L["dots"], "".join(dots)))
    out.append(rrect(ix0, iy0, ix1, iy1, r - 4, 'fill="none" stroke="%s" stroke-width="%s"' % (WHITE, 4 if level == 1 else 3)))
    # a big star in the middle on a white disc
    R = w * 0.3
    out.append('<circle cx="0" cy="0" r="%s" fill="%s" stroke="%s" stroke-width="%s"/>' % (f(R), WHITE, INK, 3))
    out.append('<path d="%s" fill="%s" stroke="%s" stroke-width="3" stroke-linejoin="round"/>' % (
        star(0, R * 0.06, R * 0.78, R * 0.34), YELLOW, INK))
    out.append("</g>")
    return "\n".join(out)


def face(level, key, colour):
    L = LEVELS[level]
    w, h, r = L["w"], L["h"], L["r"]
    x0, y0 = -w / 2, -h / 2
    inset = 6 if level == 1 else 4
    return "\n".join([
        '<g id="face%d%s">' % (level, key),
        rrect(x0, y0, -x0, -y0, r, 'fill="%s" stroke="%s" stroke-width="4"' % (PAPER, INK)),
        rrect(x0 + inset, y0 + inset, -x0 - inset, -y0 - inset, r - 4,
              'fill="none" stroke="%s" stroke-width="%s" opacity="0.85"' % (colour, 4 if level == 1 else 3)),
        "</g>",
    ])


def shadow(level):
    x0, y0, x1, y1, r = LEVELS[level]["shadow"]
    return '<g id="shadow%d">%s</g>' % (level, rrect(x0, y0, x1, y1, r, 'fill="%s" fill-opacity="0.22"' % INK))


def glow(level):
    L = LEVELS[level]
    w, h, r = L["w"], L["h"], L["r"]
    out = ['<g id="glow%d">' % level]
    for grow, op in ((11, 0.25), (7, 0.45), (4, 0.9)):
        out.append(rrect(-w / 2 - grow, -h / 2 - grow, w / 2 + grow, h / 2 + grow, r + grow,
                         'fill="%s" fill-opacity="%s"' % (YELLOW, op)))
    out.append("</g>")
    return "\n".join(out)


def badge(level):
    R = 17 if level == 1 else 13
    k = R / 17
    return "\n".join([
        '<g id="check%d">' % level,
        '<circle cx="0" cy="0" r="%s" fill="%s" stroke="%s" stroke-width="3"/>' % (f(R), GREEN, INK),
        '<path d="M %s %s L %s %s L %s %s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" stroke-linejoin="round"/>'
        % (f(-8 * k), f(1 * k), f(-2.5 * k), f(6.5 * k), f(8.5 * k), f(-6 * k), WHITE, f(5 * k)),
        "</g>",
    ])


def win_art():
    out = []
    # a paper panel the check and the restart button sit on
    out.append('<g id="panel">%s%s</g>' % (
        rrect(-150, -135, 150, 135, 34, 'fill="%s" stroke="%s" stroke-width="5"' % (PAPER, INK)),
        rrect(-139, -124, 139, 124, 26, 'fill="none" stroke="%s" stroke-width="4" opacity="0.8"' % YELLOW)))
    out.append("\n".join([
        '<g id="bigcheck">',
        '<circle cx="0" cy="0" r="52" fill="%s" stroke="%s" stroke-width="5"/>' % (GREEN, INK),
        '<path d="M -25 2 L -7 20 L 27 -18" fill="none" stroke="%s" stroke-width="22" stroke-linecap="round" stroke-linejoin="round"/>' % INK,
        '<path d="M -25 2 L -7 20 L 27 -18" fill="none" stroke="%s" stroke-width="13" stroke-linecap="round" stroke-linejoin="round"/>' % WHITE,
        "</g>"]))
    for name, colour in (("starRed", RED), ("starBlue", LBLUE), ("starGreen", GREEN),
                         ("starPurple", PURPLE), ("starPink", PINK), ("starOrange", ORANGE)):
        out.append('<g id="%s"><path d="%s" fill="%s" stroke="%s" stroke-width="3" stroke-linejoin="round"/></g>' % (
            name, star(0, 1, 19, 8.5), colour, INK))
    return "\n".join(out)


def write_svg():
    parts = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<!-- Made by tools/art/memory.py: edit the script, not this file. -->',
             '<svg xmlns="http://www.w3.org/2000/svg" width="400" height="400" viewBox="0 0 400 400">',
             # every element is drawn round (0,0), which stands at the document point (200,200)
             '<g transform="translate(200,200)">']
    for level in (1, 2):
        parts.append(back(level))
        for v, c in VOWEL_COLOUR.items():
            parts.append(face(level, v, c))
        parts.append(shadow(level))
        parts.append(glow(level))
        parts.append(badge(level))
    parts.append(win_art())
    parts.append("</g>")
    parts.append("</svg>")
    with open(out_path("art/memory/cards.svg"), "w") as fh:
        fh.write("\n".join(parts) + "\n")


# ---------------------------------------------------------------- clips

# Each turning frame: (frame, part shown, its scale x, both parts' scale y).
TURN_UP = [(1, "dorso", 1, 1), (2, "dorso", 0.62, 1.03), (3, "dorso", 0.14, 1.06),
           (4, "cara", 0.42, 1.06), (5, "cara", 0.86, 1.03), (6, "cara", 1, 1)]
TURN_DOWN = [(22, "cara", 1, 1), (23, "cara", 0.62, 1.03), (24, "cara", 0.14, 1.06),
             (25, "dorso", 0.42, 1.06), (26, "dorso", 0.86, 1.03), (27, "dorso", 1, 1)]
# The shake of a wrong pair, on the face (x), eased.
SHAKE = [(7, 0), (9, 0), (11, -6), (14, 6), (17, -4), (19, 0)]


def card_keys():
    k = []
    # frame 1 sets everything, so a card sent back to rest from any frame looks the same
    k.append("  key brillo 1 hide")
    k.append("  key hecho 1 hide")
    k.append("  key cara 1 x=0")
    for fr, part, sx, sy in TURN_UP + [(7, "cara", 1, 1)] + TURN_DOWN:
        other = "cara" if part == "dorso" else "dorso"
        k.append("  key %s %d show sx=%s sy=%s" % (part, fr, f(sx), f(sy)))
        k.append("  key %s %d hide" % (other, fr))
    for fr, x in SHAKE:
        k.append("  key cara %d x=%s" % (fr, f(x)))
    k.append("  key cara 22 x=0")
    k.append("  key dorso 45 hide")
    k.append("  key cara 45 show sx=1 sy=1 x=0")
    k.append("  key brillo 45 show")
    k.append("  key hecho 45 show")
    return "\n".join(k)


# Level 2 faces: the vowel as big as the card allows, or the picture with its word under it.
WORDS = {"Avion": ("avion", "Avión", "a"), "Estrella": ("estrella", "Estrella", "e"),
         "Isla": ("isla", "Isla", "i"), "Uvas": ("uvas", "Uvas", "u")}
# Letter sizes so every vowel stands about the same height on its card (i is taller: its dot).
LETTER_SIZE = {1: {"a": 170, "e": 170, "i": 121, "o": 170, "u": 170},
               2: {"a": 124, "e": 124, "i": 89, "o": 124, "u": 124}}


def face_symbol(level, key, inner):
    name = "Cara%s%s" % ("N2" if level == 2 else "", key)
    lines = ["symbol %sDibujo" % name] + inner + ["end", "",
             "symbol %s frames=4 stop=1,4" % name,
             "  child dibujo %sDibujo" % name,
             "  key dibujo 1 sx=1 ease=hold",
             "  key dibujo 2 sx=0.3 ease=out",
             "  key dibujo 4 sx=1",
             "end", ""]
    return name, lines


def vowel_face(level, v):
    size = LETTER_SIZE[level][v]
    return face_symbol(level, v.upper(), [
        "  child papel - art=memory/cards.svg#face%d%s origin=200,200" % (level, v),
        '  child letra - text="%s" font=Andika size=%d color=2B2B3A fill=%s outline=%d y=%d' % (
            v, size, VOWEL_COLOUR[v][1:], 5 if level == 1 else 4, 2)])


def word_face(word):
    pic, text, v = WORDS[word]
    return face_symbol(2, word, [
        "  child papel - art=memory/cards.svg#face2%s origin=200,200" % v,
        "  child imagen - art=pictures/%s.svg#picture origin=120,120 y=-11 scale=0.3" % pic,
        '  child palabra - text="%s" font=Andika size=19 color=2B2B3A y=38' % text])


def card_symbol(level, key, face_name):
    lv = "N2" if level == 2 else ""
    L = LEVELS[level]
    bx, by = L["w"] / 2 - (9 if level == 1 else 7), -L["h"] / 2 + (9 if level == 1 else 7)
    return ["symbol Tarjeta%s%sMC frames=45 stop=1,6,45" % (lv, key),
            "  child brillo MemoriaBrillo%dMC hidden" % level,
            "  child dorso - art=memory/cards.svg#back%d origin=200,200" % level,
            "  child cara %s hidden" % face_name,
            "  child hecho MemoriaHecho%dMC x=%s y=%s hidden" % (level, f(bx), f(by)),
            card_keys(), "end", ""]


def write_layout():
    out = ["# The memory cards: made by tools/art/memory.py (edit the script, not this file).",
           "# A card's frames: 1 face down; 2-5 turning up; 6 face up; 7-26 a wrong pair looks,",
           "# shakes and turns back (27 rests on 1); 45 matched, glowing, with a check badge.",
           "# The touch areas draw the card's shadow on the table; their registration point is",
           "# their top-left, the card's is its middle.", ""]
    for level in (1, 2):
        out += ["symbol MemoriaSombra%dMC" % level,
                "  art memory/cards.svg#shadow%d origin=200,200" % level, "end", ""]
        # the glow opens with a face that opens by itself, so it never stands wider than the card
        out += ["symbol MemoriaBrillo%dMC frames=4 stop=1,4" % level,
                "  child luz - art=memory/cards.svg#glow%d origin=200,200" % level,
                "  key luz 1 sx=1 ease=hold",
                "  key luz 2 sx=0.3 ease=out",
                "  key luz 4 sx=1",
                "end", ""]
        out += ["symbol MemoriaHecho%dMC frames=10 stop=1,10" % level,
                "  child badge - art=memory/cards.svg#check%d origin=200,200" % level,
                "  key badge 1 scale=1 rot=0 ease=hold",
                "  key badge 2 scale=0 rot=-60 ease=out",
                "  key badge 6 scale=1.3 rot=8 ease=inout",
                "  key badge 9 scale=1 rot=0",
                "end", ""]
    for v in VOWEL_COLOUR:
        name, lines = vowel_face(1, v)
        out += lines + card_symbol(1, v.upper(), name)
    for v in VOWEL_COLOUR:
        name, lines = vowel_face(2, v)
        out += lines + card_symbol(2, v.upper(), name)
    for word in WORDS:
        name, lines = word_face(word)
        out += lines + card_symbol(2, word, name)
    # The win: a panel swells in, a big check drops on it with a bounce, six stars burst out
    # and settle round it; calm from frame 34 (under a second and a half).
    out += ["symbol MemoriaGanoMC frames=34 stop=1,34",
            "  child panel - art=memory/cards.svg#panel origin=200,200 hidden",
            "  child s1 - art=memory/cards.svg#starRed origin=200,200 hidden",
            "  child s2 - art=memory/cards.svg#starBlue origin=200,200 hidden",
            "  child s3 - art=memory/cards.svg#starGreen origin=200,200 hidden",
            "  child s4 - art=memory/cards.svg#starPurple origin=200,200 hidden",
            "  child s5 - art=memory/cards.svg#starPink origin=200,200 hidden",
            "  child s6 - art=memory/cards.svg#starOrange origin=200,200 hidden",
            "  child cheque - art=memory/cards.svg#bigcheck origin=200,200 hidden",
            "  key panel 1 hide scale=0 ease=hold",
            "  key panel 2 show scale=0.2 ease=out",
            "  key panel 8 scale=1.05 ease=inout",
            "  key panel 11 scale=1",
            "  key cheque 1 hide y=-60 scale=0 rot=0 ease=hold",
            "  key cheque 5 show y=-60 scale=0.2 rot=-30 ease=out",
            "  key cheque 12 y=-60 scale=1.25 rot=6 ease=inout",
            "  key cheque 16 y=-60 scale=1 rot=0"]
    stars = [(-150, -128, 1.2), (150, -128, 1.2), (-162, 0, 1.4), (162, 0, 1.4), (-146, 126, 1.1), (146, 126, 1.1)]
    for i, (sx, sy, sc) in enumerate(stars, 1):
        start = 8 + (i - 1) // 2
        out += ["  key s%d 1 hide x=0 y=-60 scale=0 rot=0 ease=hold" % i,
                "  key s%d %d show x=0 y=-60 scale=0.3 rot=0 ease=out" % (i, start),
                "  key s%d %d x=%d y=%d scale=%s rot=%d" % (i, start + 16, sx, sy, f(sc), 144 if i % 2 else -144)]
    out += ["end", ""]
    with open(out_path("art/symbols/memory.layout"), "w") as fh:
        fh.write("\n".join(out))


# Where the editor puts each card before the first deal: card s on slot s.
SLOTS1 = [((54, 92), (120, 171)), ((193, 92), (258, 171)), ((332, 92), (396, 171)), ((471, 92), (536, 171)),
          ((613, 92), (678, 171)), ((54, 245), (120, 324)), ((193, 245), (258, 324)), ((332, 245), (396, 324)),
          ((471, 245), (536, 324)), ((613, 245), (677, 324))]
SLOTS2 = [((554, 49), (600, 105)), ((256, 49), (302, 105)), ((355, 49), (400, 105)), ((453, 49), (499, 105)),
          ((59, 49), (101, 105)), ((59, 165), (103, 222)), ((157, 165), (204, 222)), ((256, 165), (302, 222)),
          ((355, 165), (400, 222)), ((453, 165), (499, 222)), ((554, 165), (600, 222)), ((157, 49), (204, 105)),
          ((59, 285), (103, 339)), ((157, 285), (204, 339)), ((256, 285), (302, 339)), ((355, 285), (400, 339)),
          ((453, 285), (499, 339)), ((554, 285), (600, 339))]
CARDS1 = ["A", "E", "I", "O", "U"]
CARDS2 = ["A", "E", "I", "O", "U", "Avion", "Estrella", "Isla", "Uvas"]


def write_screens():
    out = ["# The two memory levels: the cards stand on the slots of their own number until the",
           "# game deals them; each touch area goes with its card. Made by tools/art/memory.py.", "",
           "screen Memory1 first=59 last=59",
           "  child fondo - art=backdrops/memory.svg#fondo"]
    names = [(k, n) for k in CARDS1 for n in (1, 2)]
    for (k, n), ((tx, ty), (cx, cy)) in zip(names, SLOTS1):
        out.append("  child Tarjeta%s%dBT MemoriaSombra1MC x=%d y=%d" % (k, n, tx, ty))
        out.append("  child Tarjeta%s%d Tarjeta%sMC x=%d y=%d" % (k, n, k, cx, cy))
    out += ["  child ahomeBTMemoria HomeButton x=44 y=44 scale=0.8",
            "  child MasMemoriaBT MoreMemoryButton x=756 y=44 scale=0.8",
            "  child BTAtrasocho BackButton x=44 y=439 scale=0.8",
            "  child BTSiguienteOcho NextButton x=756 y=439 scale=0.8",
            "  child ChequeBienMemoriaMC MemoriaGanoMC x=400 y=245",
            "  # shown only at a win",
            "  child ReiniciarMemoriaBT RestartButton x=400 y=300 hidden",
            "end", "",
            "screen Memory2 first=60 last=60",
            "  child fondo - art=backdrops/memory2.svg#fondo"]
    names = [(k, n) for k in CARDS2 for n in (1, 2)]
    for (k, n), ((tx, ty), (cx, cy)) in zip(names, SLOTS2):
        out.append("  child TarjetaN2%s%dBT MemoriaSombra2MC x=%d y=%d" % (k, n, tx, ty))
        out.append("  child TarjetaN2%s%d TarjetaN2%sMC x=%d y=%d" % (k, n, k, cx, cy))
    out += ["  child BTAtrasnueve BackButton x=44 y=439 scale=0.8",
            "  child BTSiguienteNueve NextButton x=756 y=439 scale=0.8",
            "  child ChequeBienMemoriaN2MC MemoriaGanoMC x=350 y=222",
            "  # shown only at a win",
            "  child ReiniciarMemoriaN2BT RestartButton x=350 y=277 hidden",
            "end", ""]
    with open(out_path("art/screens/memory.layout"), "w") as fh:
        fh.write("\n".join(out))


if __name__ == "__main__":
    write_svg()
    write_layout()
    write_screens()
