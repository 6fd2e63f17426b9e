#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws the balloon game's pieces and writes its clip classes:
  assets/art/balloons/balloons.svg     every piece centred on 0,0, one <g id> each
  assets/art/symbols/balloons.layout   the balloons, their touch areas, the bursts, the
                                       progress display and the win

The progress display's frames are the game's rules (where it rests after each right pop,
where each stage's stretch starts and where it comes to rest); the motion between them is art.
Usage: tools/art/balloons.py
"""
import math

from common import INK, WHITE, PAPER, SUN, VOWEL_COLOUR, lighter, star_path, out_path, key, pop_in  # noqa: F401

# The five balloon colours: name in the artwork, fill, and the vowels its letter children carry.
COLOURS = [
    ("Rojo", "#F25C54", "aeo"),
    ("Amarillo", "#FFD23F", "aiu"),
    ("Azul", "#3A7BD5", "eiou"),
    ("Celeste", "#6EC6FF", "aeu"),
    ("Naranja", "#FF8C42", "aio"),
]


# ---------------------------------------------------------------- drawings

# Balloon body: a round top narrowing to the knot; registration point in the middle of the body.
BODY = ("M 0 -50 C 23 -50 38 -32 38 -8 C 38 17 20 37 0 44 "
        "C -20 37 -38 17 -38 -8 C -38 -32 -23 -50 0 -50 Z")


def balloon(fill):
    shine = lighter(fill, 0.55)
    return (
        '<path d="M -5 44 L 5 44 L 8 53 L -8 53 Z" fill="%s" stroke="%s" stroke-width="3" stroke-linejoin="round"/>'
        '<path d="%s" fill="%s" stroke="%s" stroke-width="4" stroke-linejoin="round"/>'
        '<path d="M -27 -22 C -25 -33 -18 -40 -9 -43" fill="none" stroke="%s" stroke-width="7" stroke-linecap="round"/>'
        '<circle cx="-29" cy="-10" r="3.5" fill="%s"/>'
        % (fill, INK, BODY, fill, INK, shine, shine))


STRING = ('<path d="M 0 53 C -7 62 7 70 0 79 C -6 86 4 92 1 98" fill="none" stroke="%s" '
          'stroke-width="2.5" stroke-linecap="round"/>' % INK)

# The touch area over a balloon's body: painted, so it takes presses, but too faint to see.
TOUCH = '<ellipse cx="0" cy="-4" rx="42" ry="52" fill="#FFFFFF" fill-opacity="0.02"/>'


def shard(fill):
    # a torn scrap of balloon skin
    return ('<path d="M -9 -5 L 2 -9 L 10 -2 L 6 7 L -4 8 Z" fill="%s" stroke="%s" stroke-width="2.5" '
            'stroke-linejoin="round"/>' % (fill, INK))


POP = ('<path d="%s" fill="%s" stroke="%s" stroke-width="3" stroke-linejoin="round"/>'
       '<path d="%s" fill="%s"/>' % (star_path(34, 15, 8), WHITE, INK, star_path(18, 8, 8, -67.5), SUN))

# The progress panel: a paper card with four unlit stars; the lit stars and the sought vowel go on it.
STAR_X = [-46, 6, 58, 110]
PANEL_W, PANEL_H = 310, 92


def panel():
    x0 = -PANEL_W / 2
    out = ['<rect x="%g" y="%g" width="%g" height="%g" rx="26" fill="%s" stroke="%s" stroke-width="4"/>'
           % (x0, -PANEL_H / 2, PANEL_W, PANEL_H, PAPER, INK)]
    for x in STAR_X:
        out.append('<path d="%s" transform="translate(%g 0)" fill="#E4E9F0" stroke="#B7C0CC" stroke-width="3" '
                   'stroke-linejoin="round"/>' % (star_path(22, 10), x))
    return "".join(out)


LIT_STAR = ('<path d="%s" fill="%s" stroke="%s" stroke-width="3" stroke-linejoin="round"/>'
            '<path d="M -8 -6 L -3 -11" stroke="#FFF3C4" stroke-width="3" stroke-linecap="round"/>'
            % (star_path(22, 10), SUN, INK))


def disc(fill):
    return '<circle r="40" fill="%s" stroke="%s" stroke-width="4"/>' % (fill, INK)


TROPHY = ('<circle r="40" fill="%s" stroke="%s" stroke-width="4"/>'
          '<path d="%s" fill="%s" stroke="%s" stroke-width="3" stroke-linejoin="round"/>'
          % (lighter("#5CC26B", 0.35), INK, star_path(30, 13), SUN, INK))

BADGE = ('<circle r="32" fill="%s" stroke="%s" stroke-width="4"/>' % (WHITE, INK))


def write_svg():
    parts = {}
    for name, fill, _ in COLOURS:
        parts["globo" + name] = balloon(fill)
        parts["trozo" + name] = shard(fill)
    parts["cuerda"] = STRING
    parts["toque"] = TOUCH
    parts["chispa"] = POP
    parts["panel"] = panel()
    parts["estrellaLlena"] = LIT_STAR
    for v, c in VOWEL_COLOUR.items():
        parts["disco" + v.upper()] = disc(c)
    parts["trofeo"] = TROPHY
    parts["insignia"] = BADGE
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<svg xmlns="http://www.w3.org/2000/svg" width="400" height="400" viewBox="-200 -200 400 400">',
           "<!-- The balloon game's pieces, each centred on 0,0. Made by tools/art/balloons.py. -->"]
    for pid, body in parts.items():
        out.append('<g id="%s">%s</g>' % (pid, body))
    out.append("</svg>")
    with open(out_path("art/balloons/balloons.svg"), "w") as f:
        f.write("\n".join(out) + "\n")


# ---------------------------------------------------------------- clips

SVG = "balloons/balloons.svg"
LETTER = 'font=Andika size=80 color=2B2B3A fill=FFFFFF outline=4'
SWAY = 48  # frames of one sway, there and back


def balloon_symbol(name, vowels):
    out = ["symbol Globo%sMC frames=%d" % (name, SWAY),
           "  child cuerda - art=%s#cuerda origin=0,0" % SVG,
           "  child cuerpo - art=%s#globo%s origin=0,0" % (SVG, name)]
    letters = ["%sENG%s" % (v, name) for v in vowels]
    for ch, v in zip(letters, vowels):
        out.append('  child %s - text="%s" %s y=-6 hidden' % (ch, v, LETTER))
    # The body and its letter drift side to side; the string follows half as far.
    for ch, amp in [("cuerda", 1.5), ("cuerpo", 3)] + [(c, 3) for c in letters]:
        out.append("  key %s 1 x=%g ease=inout" % (ch, -amp))
        out.append("  key %s %d x=%g ease=inout" % (ch, SWAY // 2 + 1, amp))
        out.append("  key %s %d x=%g" % (ch, SWAY, -amp * 0.97))
    out.append("end")
    return out


def burst_symbol(name):
    out = ["symbol Estallido%sMC frames=10 stop=1,10" % name,
           "  child chispa - art=%s#chispa origin=0,0 hidden" % SVG]
    n = 8
    for i in range(n):
        out.append("  child trozo%d - art=%s#trozo%s origin=0,0 hidden" % (i, SVG, name))
    out += ["  key chispa 1 hide",
            "  key chispa 2 show scale=0.5 ease=out",
            "  key chispa 4 scale=1.2 ease=in",
            "  key chispa 7 scale=0.2",
            "  key chispa 8 hide"]
    for i in range(n):
        a = math.radians(i * 360 / n + 22.5)
        c, s = math.cos(a), math.sin(a)
        out += ["  key trozo%d 1 hide" % i,
                "  key trozo%d 2 show x=%.1f y=%.1f scale=1 ease=out" % (i, 16 * c, 16 * s),
                "  key trozo%d 8 x=%.1f y=%.1f scale=0.6 ease=in" % (i, 62 * c, 62 * s + 6),
                "  key trozo%d 9 x=%.1f y=%.1f scale=0.3" % (i, 66 * c, 66 * s + 12),
                "  key trozo%d 10 hide" % i]
    out.append("end")
    return out


# Where the progress display rests after each right pop of a stage, where the stage's last pop
# plays it from, and where that stretch comes to rest (below the next stage's draw threshold).
STAGES = [  # (rest with none found, rests with 1, 2, 3 found, stretch start)
    (1, (8, 10, 12), 13),
    (30, (31, 33, 35), 36),
    (53, (55, 57, 59), 60),
    (77, (80, 82, 84), 85),
    (102, (104, 106, 108), 115),
]
STRETCH = 17  # frames from a stretch's start to its rest
LAST = STAGES[-1][2] + STRETCH


def progress_symbol():
    vowels = "aeiou"
    stops = sorted({1, LAST} | {s[0] for s in STAGES} | {f for s in STAGES for f in s[1]})
    out = ["# The progress display: the vowel sought on its disc, and a star lit for each one found.",
           "# A stage's last pop lights the fourth star, the stars pulse, the disc shrinks and the next",
           "# vowel's disc grows in; after the u a trophy star takes the disc's place.",
           "symbol AparecerLetrasMC frames=%d stop=%s" % (LAST, ",".join(map(str, stops))),
           "  art %s#panel origin=0,0" % SVG]
    for v in vowels:
        out.append("  child meta%s - art=%s#disco%s origin=0,0 x=-104 hidden" % (v.upper(), SVG, v.upper()))
        out.append('  child letra%s - text="%s" %s x=-104 y=-3 hidden' % (v.upper(), v, LETTER.replace("80", "84")))
    out.append("  child trofeo - art=%s#trofeo origin=0,0 x=-104 hidden" % SVG)
    for k, x in enumerate(STAR_X):
        out.append("  child luz%d - art=%s#estrellaLlena origin=0,0 x=%d hidden" % (k, SVG, x))

    # the sought vowel: its disc and letter grow in as its stage begins and shrink at its end
    for i, v in enumerate(vowels):
        start = 1 if i == 0 else STAGES[i - 1][2] + 11
        end = STAGES[i][2] + 11
        for ch in ("meta" + v.upper(), "letra" + v.upper()):
            if i == 0:
                out.append("  key %s 1 show scale=1 ease=hold" % ch)
            else:
                out.append(key(ch, 1, "hide scale=0 ease=hold"))
                out += pop_in(ch, start, 1.15, 4, 6)
            out.append("  key %s %d scale=1 ease=in" % (ch, end - 5))
            out.append("  key %s %d hide scale=0 ease=hold" % (ch, end))
    out += [key("trofeo", 1, "hide scale=0 ease=hold")] + pop_in("trofeo", LAST - 6, 1.2, 4, 6)

    # the stars: lit one by one, the fourth with a pop at the stretch's start, then all pulse
    for k in range(4):
        ch = "luz%d" % k
        keys = [(1, "hide scale=1 ease=hold")]
        for i, (_, found, s) in enumerate(STAGES):
            if k < 3:
                keys.append((found[k], "show scale=1 ease=hold"))
                keys.append((s, "scale=1 ease=inout"))
            else:
                keys.append((s, "show scale=1.7 ease=out"))
            keys.append((s + 3, "scale=1.3 ease=inout"))
            keys.append((s + 6, "scale=1 ease=hold"))
            if i < len(STAGES) - 1:
                keys.append((s + 8, "scale=1 ease=in"))
                keys.append((s + 11, "hide scale=0.2 ease=hold"))
            else:
                keys.append((s + 10, "scale=1.25 ease=inout"))
                keys.append((s + 14, "scale=1 ease=hold"))
        for f, what in keys:
            out.append("  key %s %d %s" % (ch, f, what))
    out.append("end")
    return out


def win_symbol():
    # A smiling star jumps up with confetti, bounces, and floats up to the progress display.
    out = ["# The win: under two seconds, and it leaves the screen calm (the star is gone at the end).",
           "symbol ChequeBienGlobosMC frames=44 stop=1,44",
           "  child estrella - art=learn/learn.svg#estrella origin=0,0 hidden"]
    confetti = ["confetiRojo", "confetiAzul", "confetiVerde", "confetiMorado"]
    for i in range(10):
        out.append("  child confeti%d - art=learn/learn.svg#%s origin=0,0 hidden" % (i, confetti[i % 4]))
    out += ["  key estrella 1 hide",
            "  key estrella 2 show y=0 scale=0 ease=out",
            "  key estrella 12 scale=1.3 ease=inout",
            "  key estrella 17 scale=1 ease=inout",
            "  key estrella 22 scale=1.08 ease=inout",
            "  key estrella 27 y=0 scale=1 ease=in",
            "  key estrella 40 y=-190 scale=0.3",
            "  key estrella 41 hide"]
    for i in range(10):
        a = math.radians(i * 36 - 90)
        c, s = math.cos(a), math.sin(a)
        out += ["  key confeti%d 1 hide" % i,
                "  key confeti%d 2 show x=0 y=0 scale=0.6 alpha=1 ease=out" % i,
                "  key confeti%d 18 x=%.0f y=%.0f scale=1 ease=in" % (i, 210 * c, 150 * s),
                "  key confeti%d 36 x=%.0f y=%.0f alpha=0" % (i, 230 * c, 150 * s + 90),
                "  key confeti%d 37 hide" % i]
    out.append("end")
    return out


def write_layout():
    out = ["# The balloon game's clips. Made by tools/art/balloons.py: edit it there.",
           "",
           "# Balloons: the registration point is the middle of the body; one letter child per vowel",
           "# its colour can carry, all hidden until the game shows one. They sway gently as they rise.",
           ]
    for name, _, vowels in COLOURS:
        out += balloon_symbol(name, vowels)
    out += ["", "# The touch area that rises with each balloon.",
            "symbol GloboToque button", "  art %s#toque origin=0,0" % SVG, "end", "",
            "# Where a balloon popped: a white flash and scraps of its skin flying apart."]
    for name, _, _ in COLOURS:
        out += burst_symbol(name)
    out += [""] + progress_symbol() + [""] + win_symbol()
    out += ["", "# The last popped vowel shows on a round white badge.",
            "symbol InsigniaTocoVocal", "  art %s#insignia origin=0,0" % SVG, "end"]
    with open(out_path("art/symbols/balloons.layout"), "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    write_svg()
    write_layout()
