#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws the aeroplane game and writes its art and clips:
  assets/art/backdrops/airplane.svg   the night sky
  assets/art/airplane/avion.svg       the aeroplane, seen from the front, in five bank poses
  assets/art/airplane/aves.svg        the dove that carries a letter card, and the owl
  assets/art/airplane/hud.svg         the letter bar, the star shelf, the marker, the hit boxes
  assets/art/airplane/botones.svg     the two steering arrows
  assets/art/symbols/airplane.layout  the clips: flights, bank, crash, marker, stars, win
  assets/art/screens/airplane.layout  where everything stands

The birds' flights are keyed here from one path per bird; the frame numbers the game judges
by (level with the aeroplane in 34 to 44, the crash and vanish stretches) come from its code,
while the paths, lengths and looks are this script's to change. The clips' frame steps that
send a bird back to its frame 1 live with the game code, which reads the same table of frames.
Usage: tools/art/airplane.py
"""
import math

from common import (INK, RED, ORANGE, YELLOW, GREEN, LBLUE, BLUE, PURPLE, PINK,  # noqa: F401
                    BROWN, WHITE, PAPER, FOAM, NUM, cpp_table, write)
NIGHT_TOP, NIGHT_LOW = "#1E2A5E", "#4A5DA8"
HILL, HILL_FAR = "#283A70", "#34488A"
MOON = "#FFE68A"
OWL_WING = "#8C5A2E"
SOCKET = "#3E4F90"

# Where the game stands (stage pixels).
ROW_Y = 305                            # the aeroplane's and the level birds' row
PLANE_X = 235                          # the aeroplane's start x; its body is drawn 165 to the right
PLANE_BODY = 165
# The aeroplane is drawn this much smaller, so that at both steering limits (-95 to 565) it
# stays on the stage, banked, level or shaken by a crash.
PLANE_SCALE = 0.62
LANES = [130, 265, 400, 535, 670]      # the birds' lanes, where each meets the row
BIRD_DY = -52                          # a level bird stands this far above the row
SLOTS_X = [196, 284, 372, 460]         # the four letter slots
SLOT_Y = 50
STARS_X = [558, 610, 662, 714, 766]
STAR_Y = 50

# The five birds: the frames the game fixes, and our flight's own shape.
#   crash, vanish: where those stretches start; back: the frame that ends a plain flight (a
#   stop frame, never seen: the game sends the bird on to frame 1 there); sway: sideways offset where the flight starts;
#   out: sideways offset where it leaves the bottom.
# The crash and vanish frames are read from the game's bird table.
_FRAMES = cpp_table("screens/games/Airplane.cpp", "kBirds",
                    r'\{"(\w+)", "\w+", "\w+", %s, %s, &Airplane::EVALUAR\d\}' % (NUM, NUM), 5)
BIRDS = [dict(crash=int(f[1]), vanish=int(f[2]), **own) for f, own in zip(_FRAMES, [
    dict(back=57, sway=-60, out=-90),
    dict(back=50, sway=45, out=70),
    dict(back=54, sway=-30, out=40),
    dict(back=52, sway=55, out=-60),
    dict(back=56, sway=-45, out=95),
])]
VANISH_LENGTH = 12

STROKE = f'stroke="{INK}" stroke-linejoin="round" stroke-linecap="round"'


def svg(w, h, body, defs=""):
    d = f"<defs>{defs}</defs>\n" if defs else ""
    return (f'<?xml version="1.0" encoding="UTF-8"?>\n'
            f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
            f"{d}{body}</svg>\n")


def star_points(cx, cy, r_out, r_in, turn=-90):
    pts = []
    for i in range(10):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(turn + i * 36)
        pts.append(f"{cx + r * math.cos(a):.1f},{cy + r * math.sin(a):.1f}")
    return "M" + " L".join(pts) + " Z"


# ---- The night sky --------------------------------------------------------------------------

def backdrop():
    dots = []
    seed = 7
    for i in range(46):
        seed = (seed * 1103515245 + 12345) % 2**31
        x = seed % 800
        seed = (seed * 1103515245 + 12345) % 2**31
        y = 100 + seed % 290
        r = 1.6 + (i % 3) * 0.6
        dots.append(f"M{x} {y}a{r} {r} 0 1 1 {2 * r} 0a{r} {r} 0 1 1 {-2 * r} 0Z")
    cloud = lambda x, y, s: (
        f'<path transform="translate({x},{y}) scale({s})" d="M-60,10 Q-64,-12 -40,-14 Q-34,-34 -10,-28 '
        f'Q4,-44 26,-30 Q50,-34 54,-12 Q72,-6 64,10 Z" fill="#3B4F94" stroke="#2A3A72" stroke-width="4" '
        f'stroke-linejoin="round"/>')
    moon = (f'<path d="M96,150 A52,52 0 1 0 150,236 A44,44 0 0 1 96,150 Z" fill="{MOON}" {STROKE} stroke-width="4"/>'
            f'<path d="M92,196 Q98,202 104,196" fill="none" {STROKE} stroke-width="3"/>'
            f'<path d="M96,216 Q106,224 116,214" fill="none" {STROKE} stroke-width="3"/>'
            f'<ellipse cx="84" cy="208" rx="6" ry="4" fill="{PINK}" opacity="0.7"/>')
    hills = (
        f'<path d="M-20,420 C60,392 140,388 220,404 C300,420 360,408 420,424 C500,446 560,448 640,430 '
        f'C700,418 760,414 820,406 L820,500 L-20,500 Z" fill="{HILL_FAR}" stroke="#2A3A72" stroke-width="4" '
        f'stroke-linejoin="round"/>'
        f'<path d="M-20,456 C80,466 180,456 280,446 C360,440 420,446 500,458 C600,470 700,456 820,444 '
        f'L820,500 L-20,500 Z" fill="{HILL}" {STROKE} stroke-width="4"/>')
    lights = "".join(f'<rect x="{x}" y="{y}" width="5" height="6" rx="1" fill="{MOON}"/>'
                     for x, y in [(70, 404), (84, 402), (300, 418), (318, 420), (520, 444), (690, 424), (706, 423)])
    body = (f'<g id="fondo">\n<rect x="0" y="0" width="800" height="480" fill="url(#noche)"/>\n'
            f'<path d="{"".join(dots)}" fill="#FFF3C4" opacity="0.8"/>\n'
            f"{cloud(300, 190, 0.9)}{cloud(610, 250, 1.1)}{cloud(470, 140, 0.6)}\n{moon}\n{hills}\n{lights}\n</g>\n")
    defs = (f'<linearGradient id="noche" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="0" y2="480">'
            f'<stop offset="0" stop-color="{NIGHT_TOP}"/><stop offset="1" stop-color="{NIGHT_LOW}"/></linearGradient>')
    write("art/backdrops/airplane.svg", svg(800, 480, body, defs))


# ---- The aeroplane: front view, the propeller hub at (150,112) ------------------------------

def plane_shapes():
    wing = lambda m: (f'<path transform="translate(150,0) scale({m},1) translate(-150,0)" '
                      f'd="M150,100 L58,86 Q34,84 34,100 Q34,116 56,116 L150,128 Z" fill="{YELLOW}" '
                      f'{STROKE} stroke-width="4"/>')
    return "".join([
        # behind the body: the fin and the tail plane
        f'<path d="M142,80 L145,30 Q150,20 155,30 L158,80 Z" fill="{BLUE}" {STROKE} stroke-width="4"/>',
        f'<rect x="102" y="62" width="96" height="14" rx="7" fill="{BLUE}" {STROKE} stroke-width="3"/>',
        wing(1), wing(-1),
        f'<circle cx="42" cy="100" r="7" fill="{RED}" {STROKE} stroke-width="3"/>',
        f'<circle cx="258" cy="100" r="7" fill="{GREEN}" {STROKE} stroke-width="3"/>',
        # wheels
        f'<path d="M132,140 L124,166 M168,140 L176,166" fill="none" {STROKE} stroke-width="5"/>',
        f'<circle cx="122" cy="170" r="10" fill="{INK}"/><circle cx="122" cy="170" r="4" fill="{WHITE}"/>',
        f'<circle cx="178" cy="170" r="10" fill="{INK}"/><circle cx="178" cy="170" r="4" fill="{WHITE}"/>',
        # body with its face: eyes in the windscreen, a smile above the propeller
        f'<circle cx="150" cy="104" r="45" fill="{RED}" {STROKE} stroke-width="4"/>',
        f'<path d="M116,90 Q150,56 184,90 Q150,98 116,90 Z" fill="{LBLUE}" {STROKE} stroke-width="3"/>',
        f'<ellipse cx="138" cy="82" rx="7" ry="8" fill="{WHITE}" {STROKE} stroke-width="2.5"/>',
        f'<ellipse cx="162" cy="82" rx="7" ry="8" fill="{WHITE}" {STROKE} stroke-width="2.5"/>',
        f'<circle cx="139" cy="84" r="3.6" fill="{INK}"/><circle cx="163" cy="84" r="3.6" fill="{INK}"/>',
        f'<ellipse cx="121" cy="104" rx="7" ry="4.5" fill="{PINK}"/><ellipse cx="179" cy="104" rx="7" ry="4.5" fill="{PINK}"/>',
        f'<path d="M136,99 Q150,108 164,99" fill="none" {STROKE} stroke-width="3.5"/>',
        f'<circle cx="150" cy="112" r="9" fill="{YELLOW}" {STROKE} stroke-width="3"/>',
    ])


def plane():
    shapes = plane_shapes()
    poses = [("nivel", 0), ("izqMedio", -7), ("izq", -14), ("derMedio", 7), ("der", 14)]
    body = "".join(f'<g id="{n}" transform="rotate({a} 150 112)">{shapes}</g>\n' for n, a in poses)
    # the propeller's blur: one faint disc, two blades, three turns of them
    for i, a in enumerate([0, 60, 120]):
        body += (f'<g id="aspa{i + 1}" transform="rotate({a} 150 112)">'
                 f'<circle cx="150" cy="112" r="46" fill="{WHITE}" opacity="0.14"/>'
                 f'<ellipse cx="150" cy="112" rx="46" ry="4.5" fill="{WHITE}" opacity="0.55"/></g>\n')
    # dizzy stars that circle over the aeroplane after a crash
    ring = "".join(f'<path d="{star_points(150 + 26 * math.cos(math.radians(a)), 40 + 26 * math.sin(math.radians(a)), 12, 5.5)}" '
                   f'fill="{YELLOW}" {STROKE} stroke-width="2.5"/>' for a in [-90, 30, 150])
    body += f'<g id="mareo">{ring}</g>\n'
    write("art/airplane/avion.svg", svg(300, 220, body))


# ---- Birds: registration (100,100) is where the bird meets the aeroplane's row --------------

def wing_path(fill, scale=1.0):
    return (f'<path transform="scale({scale})" d="M0,0 C-14,-14 -40,-18 -60,-9 C-54,-3 -52,1 -56,5 C-48,8 -44,10 -46,14 '
            f'C-32,15 -14,11 0,9 Z" fill="{fill}" {STROKE} stroke-width="3"/>')


def wings(id_, x_off, y, angle, fill, scale):
    left = f'<g transform="translate({100 - x_off},{y}) rotate({angle})">{wing_path(fill, scale)}</g>'
    right = f'<g transform="translate({100 + x_off},{y}) scale(-1,1) rotate({angle})">{wing_path(fill, scale)}</g>'
    return f'<g id="{id_}">{left}{right}</g>\n'


def birds():
    body = ""
    for i, a in enumerate([38, 4, -32]):
        body += wings(f"palomaAlas{i + 1}", 18, 56, a, WHITE, 1.0)
        body += wings(f"buhoAlas{i + 1}", 28, 84, a, OWL_WING, 1.15)
    body += (
        '<g id="paloma">'
        f'<path d="M92,84 L90,91 M108,84 L110,91" fill="none" stroke="{ORANGE}" stroke-width="4" stroke-linecap="round"/>'
        f'<path d="M94,38 Q96,26 101,36 Q106,28 106,39" fill="{LBLUE}" {STROKE} stroke-width="3"/>'
        f'<ellipse cx="100" cy="60" rx="25" ry="24" fill="{LBLUE}" {STROKE} stroke-width="3"/>'
        f'<ellipse cx="100" cy="70" rx="14" ry="11" fill="{FOAM}"/>'
        f'<circle cx="91" cy="54" r="4.5" fill="{INK}"/><circle cx="109" cy="54" r="4.5" fill="{INK}"/>'
        f'<circle cx="92.5" cy="52.5" r="1.6" fill="{WHITE}"/><circle cx="110.5" cy="52.5" r="1.6" fill="{WHITE}"/>'
        f'<ellipse cx="84" cy="62" rx="4.5" ry="2.8" fill="{PINK}"/><ellipse cx="116" cy="62" rx="4.5" ry="2.8" fill="{PINK}"/>'
        f'<path d="M95,61 L105,61 L100,69 Z" fill="{ORANGE}" {STROKE} stroke-width="2.5"/>'
        '</g>\n'
        f'<g id="tarjeta"><rect x="58" y="80" width="84" height="74" rx="13" fill="{WHITE}" {STROKE} stroke-width="3"/></g>\n'
        '<g id="buho">'
        f'<path d="M92,118 L90,127 M100,119 L100,128 M108,118 L110,127" fill="none" stroke="{ORANGE}" stroke-width="4" stroke-linecap="round"/>'
        f'<path d="M70,66 L68,40 L88,56 Z M130,66 L132,40 L112,56 Z" fill="{BROWN}" {STROKE} stroke-width="3"/>'
        f'<ellipse cx="100" cy="84" rx="36" ry="38" fill="{BROWN}" {STROKE} stroke-width="4"/>'
        f'<ellipse cx="100" cy="98" rx="22" ry="21" fill="{PAPER}"/>'
        f'<path d="M88,96 q3,4 6,0 q3,4 6,0 q3,4 6,0 q3,4 6,0 M92,106 q3,4 6,0 q3,4 6,0 q3,4 6,0" fill="none" stroke="{BROWN}" stroke-width="2.2"/>'
        f'<circle cx="86" cy="72" r="13" fill="{YELLOW}" {STROKE} stroke-width="3"/>'
        f'<circle cx="114" cy="72" r="13" fill="{YELLOW}" {STROKE} stroke-width="3"/>'
        f'<circle cx="87" cy="74" r="6" fill="{INK}"/><circle cx="113" cy="74" r="6" fill="{INK}"/>'
        f'<circle cx="89" cy="71.5" r="2" fill="{WHITE}"/><circle cx="115" cy="71.5" r="2" fill="{WHITE}"/>'
        f'<path d="M74,56 L96,62 M126,56 L104,62" fill="none" {STROKE} stroke-width="4"/>'
        f'<path d="M95,81 L105,81 L100,90 Z" fill="{ORANGE}" {STROKE} stroke-width="2.5"/>'
        '</g>\n')
    write("art/airplane/aves.svg", svg(200, 200, body))


# ---- The letter bar, the star shelf, the marker ---------------------------------------------

def hud():
    cards = "".join(f'<rect x="{x - 40}" y="{SLOT_Y - 37}" width="80" height="74" rx="12" fill="{WHITE}" {STROKE} stroke-width="3"/>'
                    for x in SLOTS_X)
    dots = "".join(f'<path d="M{(a + b) / 2 - 3},{SLOT_Y - 6} L{(a + b) / 2 + 3},{SLOT_Y} L{(a + b) / 2 - 3},{SLOT_Y + 6}" '
                   f'fill="none" stroke="#C9B98F" stroke-width="3.5" stroke-linecap="round" stroke-linejoin="round"/>'
                   for a, b in zip(SLOTS_X, SLOTS_X[1:]))
    sockets = "".join(f'<path d="{star_points(x, STAR_Y, 21, 9.5)}" fill="{SOCKET}" stroke="#7F90D0" stroke-width="2.5" '
                      f'stroke-linejoin="round" stroke-dasharray="5 4"/>' for x in STARS_X)
    body = (
        f'<g id="barra"><rect x="142" y="6" width="372" height="88" rx="22" fill="{PAPER}" {STROKE} stroke-width="4"/>'
        f'{cards}{dots}</g>\n'
        f'<g id="estante"><rect x="528" y="16" width="266" height="68" rx="34" fill="#2A3A72" {STROKE} stroke-width="4"/>'
        f'{sockets}</g>\n'
        # the sought slot: a yellow card under the letter, a pulsing ring round it
        f'<g id="relleno"><rect x="60" y="63" width="80" height="74" rx="12" fill="{YELLOW}" {STROKE} stroke-width="3"/></g>\n'
        f'<g id="anillo"><rect x="49" y="52" width="102" height="96" rx="20" fill="none" stroke="{ORANGE}" stroke-width="7"/>'
        f'<rect x="43" y="46" width="114" height="108" rx="25" fill="none" stroke="{YELLOW}" stroke-width="4" opacity="0.6"/></g>\n'
        f'<g id="visto"><circle cx="100" cy="100" r="12" fill="{GREEN}" {STROKE} stroke-width="3"/>'
        f'<path d="M94,100 L99,105 L107,95" fill="none" stroke="{WHITE}" stroke-width="3.5" stroke-linecap="round" stroke-linejoin="round"/></g>\n'
        f'<g id="brilloBarra"><rect x="36" y="52" width="392" height="96" rx="26" fill="{YELLOW}" opacity="0.55"/></g>\n'
        f'<g id="brilloEstrella"><circle cx="100" cy="100" r="26" fill="{MOON}" opacity="0.45"/></g>\n'
        # hit boxes: never seen (their clips have alpha 0), only their boxes count
        '<g id="cajaAvion"><rect x="10" y="10" width="60" height="70" fill="#FF00FF"/></g>\n'
        '<g id="cajaPajaro"><rect x="10" y="10" width="70" height="80" fill="#FF00FF"/></g>\n')
    write("art/airplane/hud.svg", svg(500, 200, body))


def buttons():
    # Steering pads, unlike the round back and next buttons: a wide yellow pad with a double
    # chevron, for a thumb held down on it.
    def pad(id_, m):
        chevron = lambda dx: (f'<path d="M{dx + 12},-26 L{dx - 14},0 L{dx + 12},26" fill="none" stroke="{INK}" '
                              f'stroke-width="17" stroke-linecap="round" stroke-linejoin="round"/>'
                              f'<path d="M{dx + 12},-26 L{dx - 14},0 L{dx + 12},26" fill="none" stroke="{WHITE}" '
                              f'stroke-width="9" stroke-linecap="round" stroke-linejoin="round"/>')
        return (f'<g id="{id_}" transform="translate(70,56) scale({m},1)">'
                f'<rect x="-64" y="-50" width="128" height="100" rx="30" fill="{YELLOW}" {STROKE} stroke-width="4"/>'
                f'<rect x="-54" y="-40" width="108" height="80" rx="22" fill="none" stroke="#FFE98F" stroke-width="4"/>'
                f'{chevron(-10)}{chevron(22)}</g>\n')
    write("art/airplane/botones.svg", svg(140, 112, pad("flechaIzq", 1) + pad("flechaDer", -1)))


# ---- Clips ----------------------------------------------------------------------------------

LETTERS = {
    # vowel: (cursive lower, print capital, print lower, cursive capital) child names, as the
    # letter tiles of match drawing call them, with the sizes that make them 100 px high
    "a": (("aprcticaselectC", 406.35, 7.5), ("aprcticaselectMayus", 138.89), ("AMoldePractMC", 192.31), ("aprcticaselectCMayus", 135.34, 7.5)),
    "e": (("eprcticaselectC", 406.35, 7.5), ("eprcticaselectMayus", 138.89), ("EMoldePractMC", 192.31), ("eprcticaselectCMayus", 135.34, 7.5)),
    "i": (("iprcticaselectC", 404.91, 7.47), ("iprcticaselectMayus", 138.89), ("iMoldePractMC", 192.31), ("iprcticaselectCMayus", 135.34, 7.5)),
    "o": (("oprcticaselectC", 406.35, 7.5), ("oprcticaselectMayus", 138.89), ("OMoldepractMC", 192.31), ("oprcticaselectCMayus", 135.34, 7.5)),
    "u": (("uprcticaselectC", 406.35, 7.5), ("uprcticaselectMayus", 138.89), ("UpracticaModeMC", 192.31), ("uprcticaselectCMayus", 135.34, 7.5)),
}
LETTER_SCALE = 0.56   # the card's letter: 56 px high
CURSIVE_SCALE = 0.46  # joined-up lower case is wide: a little smaller, to stay on its card
CARD_Y = 17           # the card's middle, below the bird's registration point


def n(v):
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s == "-0" else s


def letter_children(v):
    out = []
    (c, cs, cw), (pu, pus), (pl, pls), (cu, cus, cuw) = LETTERS[v]
    k = LETTER_SCALE
    kc = CURSIVE_SCALE
    out.append(f'  child {c} - text="{v}" font=Ecolier_court size={n(cs * kc)} stroke={n(cw * kc)} color=2B2B3A y={CARD_Y}')
    out.append(f'  child {pu} - text="{v.upper()}" font=Andika size={n(pus * k)} color=2B2B3A y={CARD_Y}')
    out.append(f'  child {pl} - text="{v}" font=Andika size={n(pls * k)} color=2B2B3A y={CARD_Y}')
    out.append(f'  child {cu} - text="{v.upper()}" font=Ecolier_court size={n(cus * k)} stroke={n(cuw * k)} color=2B2B3A y={CARD_Y}')
    return out


def flight_keys(child, b):
    """The keys of one of a bird's six children: every child of a bird flies the same path."""
    k = []
    add = lambda f, rest: k.append(f"  key {child} {f} {rest}")
    s, o = b["sway"], b["out"]
    # approach from above the screen, slowing as it comes down to the row
    add(1, f"x={s} y=-400 scale=1 rot=0 ease=out")
    add(20, f"x={n(s * 0.3)} y=-90 ease=out")
    add(34, "x=0 y=0 ease=inout")
    # level with the aeroplane: a slow glide
    add(44, "x=0 y=8 ease=in")
    # and away past the bottom
    add(50, f"x={o} y=300 ease=hold")
    # crash: knocked up and aside, tumbling, then down out of sight
    c = b["crash"]
    side = 1 if o > 0 else -1
    add(c, "x=0 y=0 rot=0 ease=out")
    add(c + 4, f"x={side * 70} y=-70 rot={side * 200} ease=in")
    add(c + 10, f"x={side * 150} y=320 rot={side * 420} ease=hold")
    # vanish: a little pop, then it spins away to nothing where it was
    v = b["vanish"]
    add(v, "x=0 y=0 rot=0 scale=1 ease=out")
    add(v + 2, "scale=1.25 rot=0 ease=in")
    add(v + 8, "scale=0 rot=160 ease=hold")
    return k


def layout_symbols():
    L = ["# The aeroplane game's clips. Made by tools/art/airplane.py: edit that, not this.", ""]
    # aeroplane: frames 1 straight, 2 steering left, 3 steering right; the bank eases in and out
    L += ["# The aeroplane's bank: eases into a left (2-4) or right (5-7) bank and rests there, and",
          "# back to level from the left (8-9) or the right (10-11). The aeroplane's own frames send it.",
          "symbol AvionBancoMC frames=11 stop=1,4,7,9,11"]
    poses = ["nivel", "izqMedio", "izq", "derMedio", "der"]
    for p in poses:
        L.append(f"  child {p} - art=airplane/avion.svg#{p} origin=150,112" + ("" if p == "nivel" else " hidden"))
    shown = {1: "nivel", 2: "izqMedio", 3: "izqMedio", 4: "izq", 5: "derMedio", 6: "derMedio", 7: "der",
             8: "izqMedio", 9: "nivel", 10: "derMedio", 11: "nivel"}
    for p in poses:
        last = None
        for f in range(1, 12):
            now = shown[f] == p
            if now != last:
                L.append(f"  key {p} {f} {'show' if now else 'hide'}")
                last = now
    L.append("end")
    L += ["", "# The propeller's blur turning: three positions, two ticks each.",
          "symbol AvionHeliceMC frames=6"]
    for i in range(3):
        L.append(f"  child aspa{i + 1} - art=airplane/avion.svg#aspa{i + 1} origin=150,112" + ("" if i == 0 else " hidden"))
    L += ["  key aspa1 1 show", "  key aspa1 3 hide",
          "  key aspa2 1 hide", "  key aspa2 3 show", "  key aspa2 5 hide",
          "  key aspa3 1 hide", "  key aspa3 5 show",
          "end", ""]
    L += ["# The aeroplane itself: flying (rests on 1); the crash from 25 shakes it, with dizzy stars",
          "# going round over it, and comes back to rest by itself.",
          "symbol VuelodeAvionInnerMC frames=40 stop=1",
          "  child banco AvionBancoMC",
          "  child helice AvionHeliceMC",
          "  child mareo - art=airplane/avion.svg#mareo origin=150,40 y=-80 hidden"]
    shake = [(25, -8, -6), (27, 8, 6), (29, -7, -5), (31, 6, 4), (33, -4, -2), (35, 3, 1), (37, 0, 0)]
    for ch in ["banco", "helice"]:
        L.append(f"  key {ch} 1 x=0 rot=0 ease=hold")
        for f, x, r in shake:
            L.append(f"  key {ch} {f} x={x} rot={r if ch == 'banco' else 0} ease={'hold' if f == 37 else 'inout'}")
    L += ["  key mareo 1 hide rot=0 ease=hold", "  key mareo 25 show rot=0 ease=linear", "  key mareo 39 rot=300",
          "  key mareo 40 hide", "end", "",
          "# Frames 1 flying straight, 2 steering left, 3 steering right.",
          "symbol VuelodeAvionMC frames=3 stop=1,2,3",
          f"  child VuelodeAvioninner VuelodeAvionInnerMC x={PLANE_BODY} scale={PLANE_SCALE}",
          "end", ""]
    # birds
    L += ["# A dove flapping (about three beats a second) and an owl, a little slower.",
          "symbol PalomaAlasMC frames=8"]
    L += [f"  child palomaAlas{i} - art=airplane/aves.svg#palomaAlas{i} origin=100,100" + ("" if i == 1 else " hidden") for i in (1, 2, 3)]
    L += ["  child paloma - art=airplane/aves.svg#paloma origin=100,100"]
    for i, frames in [(1, [1, 2]), (2, [3, 4, 7, 8]), (3, [5, 6])]:
        last = None
        for f in range(1, 9):
            now = f in frames
            if now != last:
                L.append(f"  key palomaAlas{i} {f} {'show' if now else 'hide'}")
                last = now
    L += ["  key paloma 1 y=0 ease=inout", "  key paloma 5 y=3 ease=inout", "end", "",
          "symbol BuhoAlasMC frames=10"]
    L += [f"  child buhoAlas{i} - art=airplane/aves.svg#buhoAlas{i} origin=100,100" + ("" if i == 1 else " hidden") for i in (1, 2, 3)]
    L += ["  child buho - art=airplane/aves.svg#buho origin=100,100"]
    for i, frames in [(1, [1, 2, 3]), (2, [4, 5, 9, 10]), (3, [6, 7, 8])]:
        last = None
        for f in range(1, 11):
            now = f in frames
            if now != last:
                L.append(f"  key buhoAlas{i} {f} {'show' if now else 'hide'}")
                last = now
    L += ["end", "",
          "# The plain bird: an owl with no card.",
          "symbol PajaroBuhoMC",
          "  child alas BuhoAlasMC",
          "end", "",
          "# The letter tiles the birds carry: a dove holding a card with its vowel in the four",
          "# letter styles (the letters of match drawing, smaller), each vowel flapping on its own beat."]
    for i, v in enumerate("aeiou"):
        L.append(f"symbol {v}practicaPajaroMC")
        L.append(f"  child ave PalomaAlasMC frame={1 + (i * 3) % 8}")
        L.append("  child tarjeta - art=airplane/aves.svg#tarjeta origin=100,100")
        L += letter_children(v)
        L.append("end")
    L += ["", "# The five birds' flights: approach 1-33, level with the aeroplane 34-44, away past the",
          "# bottom. A bird's stop frames end its flight (a plain one, and the crash stretch): the",
          "# game's frame step starts the next flight from frame 1 there. The crash and vanish",
          "# stretches start where the game's table puts them; the vanish runs on to the end and round."]
    for bi, b in enumerate(BIRDS):
        frames = b["vanish"] + VANISH_LENGTH
        L.append(f"symbol PajaroVuelo{bi + 1}MC frames={frames} stop={b['back']},{b['vanish'] - 1}")
        kids = [f"{v}practica" for v in "aeiou"] + ["pajaro"]
        for v in "aeiou":
            L.append(f"  child {v}practica {v}practicaPajaroMC")
        L.append("  child pajaro PajaroBuhoMC")
        for ch in kids:
            L += flight_keys(ch, b)
        L.append("end")
    L += ["", "# The hit boxes: only their boxes count, nothing of them is seen.",
          "symbol CajaAvionMC", "  art airplane/hud.svg#cajaAvion origin=-125,45", "end",
          "symbol CajaPajaroMC", "  art airplane/hud.svg#cajaPajaro origin=45,50", "end", ""]
    # marker
    step = SLOTS_X[1] - SLOTS_X[0]
    L += ["# The marker of the slot sought: a yellow card under the letter with a ring that pulses.",
          "symbol MarcoPulsoMC frames=16",
          "  child anillo - art=airplane/hud.svg#anillo origin=100,100",
          "  key anillo 1 scale=1 ease=inout", "  key anillo 9 scale=1.07 ease=inout", "  key anillo 16 scale=1.005",
          "end", "",
          "# Slot 1 on 1-9 (it pops in), slot 2 from 10, slot 3 from 25, slot 4 from 45 (it slides",
          "# over and rests); from 61 the whole bar glows for the finished sequence, then the marker",
          "# comes back to slot 1 by itself. A green check stands on every slot caught.",
          "symbol BuscarLetrasMarcaMC frames=84 stop=9,24,44,60"]
    L += ["  child brilloBarra - art=airplane/hud.svg#brilloBarra origin=100,100 hidden",
          "  child relleno - art=airplane/hud.svg#relleno origin=100,100",
          "  child marco MarcoPulsoMC"]
    for i in range(4):
        L.append(f"  child visto{i + 1} - art=airplane/hud.svg#visto origin=100,100 x={i * step + 35} y=-32 hidden")
    for ch in ["relleno", "marco"]:
        L += [f"  key {ch} 1 show x=0 scale=0.6 ease=out", f"  key {ch} 5 scale=1.12 ease=inout", f"  key {ch} 8 scale=1 ease=hold",
              f"  key {ch} 10 x=0 ease=inout", f"  key {ch} 17 x={step} ease=hold",
              f"  key {ch} 25 x={step} ease=inout", f"  key {ch} 32 x={2 * step} ease=hold",
              f"  key {ch} 45 x={2 * step} ease=inout", f"  key {ch} 52 x={3 * step} ease=hold",
              f"  key {ch} 61 hide x={3 * step}", f"  key {ch} 84 hide x=0"]
    L += ["  key brilloBarra 1 hide alpha=0 ease=hold", "  key brilloBarra 61 show alpha=1 ease=inout",
          "  key brilloBarra 66 alpha=0.4 ease=inout", "  key brilloBarra 71 alpha=1 ease=in", "  key brilloBarra 80 alpha=0",
          "  key brilloBarra 81 hide"]
    for i, f in enumerate([10, 25, 45, 61]):
        L += [f"  key visto{i + 1} 1 hide", f"  key visto{i + 1} {f} show", f"  key visto{i + 1} 81 hide"]
    L += ["end", "",
          "# A star won: the smiling star with a soft glow breathing behind it.",
          "symbol EstrellaAvionMC frames=36",
          "  child brillo - art=airplane/hud.svg#brilloEstrella origin=100,100",
          "  child estrella - art=pictures/estrella.svg#picture origin=120,120 scale=0.2",
          "  key brillo 1 scale=0.9 ease=inout", "  key brillo 18 scale=1.2 ease=inout", "  key brillo 36 scale=0.92",
          "end", "",
          "# The win: a big star bursts out over the aeroplane and eight small ones fly off; it ends",
          "# empty (rests on 1 and 44), leaving the restart button.",
          "symbol GanoAvionMC frames=44 stop=1,44",
          "  child grande - art=pictures/estrella.svg#picture origin=120,120 hidden"]
    for i in range(8):
        L.append(f"  child s{i + 1} - art=pictures/estrella.svg#picture origin=120,120 hidden")
    L += ["  key grande 1 hide scale=0 rot=0 ease=hold", "  key grande 2 show scale=0 rot=-40 ease=out",
          "  key grande 10 scale=1.25 rot=8 ease=inout", "  key grande 14 scale=1 rot=0 ease=hold",
          "  key grande 30 scale=1 ease=in", "  key grande 38 scale=0", "  key grande 39 hide"]
    for i in range(8):
        a = math.radians(i * 45 + 22.5)
        x, y = 250 * math.cos(a), 150 * math.sin(a)
        st = 6 + i % 3
        L += [f"  key s{i + 1} 1 hide x=0 y=0 scale=0 rot=0 alpha=1 ease=hold",
              f"  key s{i + 1} {st} show scale=0.15 ease=out",
              f"  key s{i + 1} {st + 18} x={n(x)} y={n(y)} scale=0.3 rot={180 if i % 2 else -180} ease=in",
              f"  key s{i + 1} 42 alpha=0", f"  key s{i + 1} 43 hide"]
    L += ["end", "",
          "# The steering pads: 128 by 100, registration point at the middle.",
          "symbol FlechaIzqAvionBT button", "  art airplane/botones.svg#flechaIzq origin=70,56", "end",
          "symbol FlechaDerAvionBT button", "  art airplane/botones.svg#flechaDer origin=70,56", "end", ""]
    write("art/symbols/airplane.layout", "\n".join(L))


def layout_screen():
    L = ["# The aeroplane game: birds come down their five lanes to the aeroplane's row; the bar on",
         "# top shows the four letters to catch, the shelf beside it the stars won.",
         "screen Airplane first=58 last=58",
         "  child fondo - art=backdrops/airplane.svg#fondo"]
    for i, x in enumerate(LANES):
        L.append(f"  child NuevoPajaro{i + 1} CajaPajaroMC x={x} y={ROW_Y} alpha=0")
    L += [f"  child toqueVuelodeAvion CajaAvionMC x={PLANE_X} y={ROW_Y} alpha=0",
          f"  child VuelodeAvion VuelodeAvionMC x={PLANE_X} y={ROW_Y}"]
    # the birds fly in front of the aeroplane, a little above its middle, so the letter met
    # stays in sight
    for i, x in enumerate(LANES):
        L.append(f"  child Pajaro{i + 1} PajaroVuelo{i + 1}MC x={x} y={ROW_Y + BIRD_DY}")
    L += [
          "  child barra - art=airplane/hud.svg#barra origin=0,0",
          f"  child BuscarLetrasMC BuscarLetrasMarcaMC x={SLOTS_X[0]} y={SLOT_Y}"]
    classes = {"a": "apractica_68", "e": "epractica_54", "i": "ipracticanew_60", "o": "opractica_72", "u": "upractica_49"}
    for s, x in enumerate(SLOTS_X):
        for v in "aeiou":
            L.append(f"  child {v.upper()}Buscar{s + 1} {classes[v]} x={x} y={SLOT_Y} scale=0.48 hidden")
    L.append("  child estante - art=airplane/hud.svg#estante origin=0,0")
    for i, x in enumerate(STARS_X):
        L.append(f"  child star{i + 1} EstrellaAvionMC x={x} y={STAR_Y} hidden")
    # the steering pads take the bottom corners, under the thumbs; back and next stand clear
    # of them at the top, so a thumb that misses a pad never leaves the game
    L += ["  child vueloIZQBT FlechaIzqAvionBT x=82 y=418",
          "  child vueloRIBT FlechaDerAvionBT x=718 y=418",
          "  child ahomeBTAvion HomeButton x=50 y=50 scale=0.84",
          "  child BTAtrasseis BackButton x=50 y=142 scale=0.84",
          "  child BTSiguienteseis NextButton x=750 y=142 scale=0.84",
          "  child ChequeBienAvionMC GanoAvionMC x=400 y=200",
          "  child ReiniciarAvionBT RestartButton x=400 y=200 hidden",
          "end", ""]
    write("art/screens/airplane.layout", "\n".join(L))


if __name__ == "__main__":
    backdrop()
    plane()
    birds()
    hud()
    buttons()
    layout_symbols()
    layout_screen()
