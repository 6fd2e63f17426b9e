#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The sound tools' Python half, used by tools/make-sounds: a loudness meter (ITU-R BS.1770
K-weighting with gating) and the background tune written as MIDI.

  sounds.py measure FILE...   one line a file: integrated loudness (LUFS), sample peak, rms (dBFS)
  sounds.py midi OUT.mid      writes the tune; prints its bars and beats a minute
"""
import array, math, struct, subprocess, sys

# ---- loudness ------------------------------------------------------------
def _kweight(rate):
    # the two BS.1770 filters, redesigned for this sample rate (bilinear transform)
    g, q, fc = 3.99984385397, 0.7071752369554193, 1681.974450955533
    A = 10 ** (g / 40); w = 2 * math.pi * fc / rate; c = math.cos(w)
    al = math.sin(w) / (2 * q); s = math.sqrt(A)
    shelf = (A * ((A + 1) + (A - 1) * c + 2 * s * al), -2 * A * ((A - 1) + (A + 1) * c),
             A * ((A + 1) + (A - 1) * c - 2 * s * al), (A + 1) - (A - 1) * c + 2 * s * al,
             2 * ((A - 1) - (A + 1) * c), (A + 1) - (A - 1) * c - 2 * s * al)
    q, fc = 0.5003270373253953, 38.13547087613982
    w = 2 * math.pi * fc / rate; c = math.cos(w); al = math.sin(w) / (2 * q)
    hp = ((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + al, -2 * c, 1 - al)
    return shelf, hp

def _floats(path, effects=()):
    p = subprocess.run(['sox', '-D', path, '-t', 'f32', '-'] + list(effects),
                       capture_output=True, check=True)
    a = array.array('f'); a.frombytes(p.stdout); return a

def _soxi(flag, path):
    return subprocess.run(['soxi', flag, path], capture_output=True, text=True,
                          check=True).stdout.strip()

def measure(path):
    """-> (integrated loudness LUFS, sample peak dBFS, rms dBFS)"""
    rate, ch = int(_soxi('-r', path)), int(_soxi('-c', path))
    raw = _floats(path)
    peak = max((abs(v) for v in raw), default=0.0)
    rms = math.sqrt(sum(v * v for v in raw) / len(raw)) if raw else 0.0
    eff = []
    for b in _kweight(rate):
        eff += ['biquad'] + ['%.12g' % v for v in b]
    k = _floats(path, eff)
    n = len(k) // ch; step = int(rate * 0.1)
    sub = []  # (energy, frames) per 100 ms; blocks are 400 ms with 75 % overlap
    for s in range(0, n, step):
        seg = k[s * ch:min(n, s + step) * ch]
        sub.append((sum(v * v for v in seg), len(seg) // ch))
    blocks = []
    for i in range(max(1, len(sub) - 3)):   # a file under 400 ms is one block
        grp = sub[i:i + 4]; frames = sum(g[1] for g in grp)
        if frames: blocks.append(sum(g[0] for g in grp) / frames)
    lk = lambda z: -0.691 + 10 * math.log10(z) if z > 0 else -200.0
    gated = [z for z in blocks if lk(z) > -70]
    db = lambda v: 20 * math.log10(v) if v > 0 else -200.0
    if not gated: return -200.0, db(peak), db(rms)
    rel = lk(sum(gated) / len(gated)) - 10
    gated = [z for z in gated if lk(z) > rel]
    return lk(sum(gated) / len(gated)), db(peak), db(rms)

# ---- the tune ------------------------------------------------------------
# "Pomarel": F major, 112 beats a minute, 4/4, 28 bars = 60 s.
# Form: intro (4) | A (8, flute) | B (8, marimba tune, flute long notes) | A' (8).
# The last bar plays through like any other and leads straight back into the intro, so the
# loop has no seam to hear: what rings on past the last bar line is laid over the first bars.
BPM = 112
TPQ = 480

CHORDS = {  # one bar each; "X|Y" splits the bar in halves
    'intro': 'F Dm Bb C7',
    'A':  'F C Dm Bb F C Bb|C F',
    'B':  'Bb C Am Dm Gm C F C7',
    'A2': 'F C Dm Bb F C Bb|C F',
}
FORM = ['intro', 'A', 'B', 'A2']

# note:beats, r = rest; octave 4 holds middle C (c4 = 60)
FLUTE = {
    'intro': 'r:16',
    'A': '''a5:1 c6:1 a5:1 f5:1 | g5:1 e5:.5 f5:.5 g5:2 | f5:1 a5:1 d6:1.5 c6:.5 |
            bb5:1 a5:.5 g5:.5 f5:2 | a5:1 c6:1 a5:1 f5:1 | g5:1 e5:.5 f5:.5 g5:1 c6:1 |
            d6:1 bb5:1 c6:1 e5:1 | f5:3 r:1''',
    # long soft notes under the marimba tune
    'B': '''f5:4 | e5:4 | e5:4 | f5:4 | d5:4 | e5:4 | f5:2 a5:2 | bb5:2 g5:2''',
    'A2': '''a5:1 c6:1 a5:1 f5:1 | g5:1 e5:.5 f5:.5 g5:2 | f5:1 a5:1 d6:1.5 c6:.5 |
             bb5:1 a5:.5 g5:.5 f5:2 | a5:1 c6:1 a5:1 f5:1 | g5:1 e5:.5 f5:.5 g5:1 c6:1 |
             d6:1 bb5:1 c6:.5 bb5:.5 g5:1 | a5:.5 g5:.5 f5:3''',
}
MARIMBA_TUNE = {
    'B': '''d5:.5 c5:.5 bb4:.5 c5:.5 d5:1 bb4:1 | c5:.5 bb4:.5 a4:.5 bb4:.5 c5:1 g4:1 |
            a4:.5 g4:.5 a4:.5 c5:.5 e5:1 c5:1 | d5:1.5 a4:.5 f4:2 |
            g4:.5 a4:.5 bb4:.5 g4:.5 d5:1 bb4:1 | c5:.5 d5:.5 e5:.5 c5:.5 g5:1 e5:1 |
            f5:1 c5:1 a4:1 f4:1 | g4:1 a4:.5 bb4:.5 c5:2''',
}

NAMES = {'c': 0, 'd': 2, 'e': 4, 'f': 5, 'g': 7, 'a': 9, 'b': 11}
QUAL = {'': (0, 4, 7), 'm': (0, 3, 7), '7': (0, 4, 7, 10)}

def pitch(tok):
    n = NAMES[tok[0]]; i = 1
    while i < len(tok) and tok[i] in 'b#':
        n += -1 if tok[i] == 'b' else 1; i += 1
    return 12 * (int(tok[i:]) + 1) + n

def parse_line(text):
    """'a5:1 r:.5 …' -> [(beat, midi or None, beats)]"""
    t, out = 0.0, []
    for tok in text.replace('|', ' ').split():
        name, d = tok.split(':'); d = float(d)
        out.append((t, None if name == 'r' else pitch(name), d)); t += d
    return out

def chord(sym):
    root = sym[0].lower(); rest = sym[1:]
    n = NAMES[root]
    if rest[:1] in ('b', '#'):
        n += -1 if rest[0] == 'b' else 1; rest = rest[1:]
    return n, QUAL[rest]

def voiced(sym, lo, hi):
    """the chord's tones inside [lo, hi], lowest first"""
    root, q = chord(sym)
    pcs = {(root + i) % 12 for i in q}
    return [p for p in range(lo, hi + 1) if p % 12 in pcs]

class Song:
    def __init__(self):
        self.ev = {}  # channel -> list of (tick, order, bytes)
    def note(self, ch, beat, key, beats, vel):
        on = round(beat * TPQ); off = round((beat + beats) * TPQ)
        self.ev.setdefault(ch, []).append((on, 1, bytes([0x90 | ch, key, vel])))
        self.ev.setdefault(ch, []).append((off, 0, bytes([0x80 | ch, key, 0])))
    def ctl(self, ch, prog, vol, pan, rev):
        e = self.ev.setdefault(ch, [])
        e.append((0, -1, bytes([0xC0 | ch, prog])))
        for c, v in ((7, vol), (10, pan), (91, rev), (93, 0)):
            e.append((0, -1, bytes([0xB0 | ch, c, v])))

def vlq(n):
    b = [n & 0x7F]; n >>= 7
    while n: b.append(0x80 | (n & 0x7F)); n >>= 7
    return bytes(reversed(b))

def track(events, end_tick):
    data, last = b'', 0
    for tick, _, msg in sorted(events, key=lambda e: (e[0], e[1])):
        data += vlq(tick - last) + msg; last = tick
    data += vlq(end_tick - last) + b'\xff\x2f\x00'
    return b'MTrk' + struct.pack('>I', len(data)) + data

FL, MA, PZ, BA, DR = 0, 1, 2, 3, 9
KICK, STICK, TAMB, MARACAS, TRIANGLE = 36, 37, 54, 70, 81

def build():
    s = Song()
    s.ctl(FL, 73, 96, 52, 50)   # flute
    s.ctl(MA, 12, 100, 76, 45)  # marimba
    s.ctl(PZ, 45, 84, 40, 45)   # pizzicato strings
    s.ctl(BA, 32, 100, 64, 30)  # acoustic bass
    s.ctl(DR, 0, 100, 64, 35)   # standard kit
    bar0 = 0
    nbars = sum(len(CHORDS[p].split()) for p in FORM)
    for part in FORM:
        bars = CHORDS[part].split()
        for t, k, d in parse_line(FLUTE[part]):
            if k is None: continue
            soft = part == 'B'
            vel = (58 if soft else 84) + (6 if (t % 4) == 0 else 0)
            s.note(FL, bar0 * 4 + t, k, d * (0.98 if soft else 0.92), vel)
        if part in MARIMBA_TUNE:
            for t, k, d in parse_line(MARIMBA_TUNE[part]):
                if k is None: continue
                s.note(MA, bar0 * 4 + t, k, d, 92 if (t % 1) == 0 else 80)
        for i, sym in enumerate(bars):
            b = bar0 + i; beat = b * 4
            halves = sym.split('|')
            span = 4 / len(halves)
            for h, cs in enumerate(halves):
                t0 = beat + h * span
                # marimba: broken chord in eighths, unless it carries the tune
                if part not in MARIMBA_TUNE:
                    tones = voiced(cs, 53, 72)[:4]
                    pat = [0, 1, 2, 1, 3, 2, 1, 2][:int(span * 2)]
                    for j, ix in enumerate(pat):
                        s.note(MA, t0 + j * 0.5, tones[min(ix, len(tones) - 1)], 0.5,
                               62 if j % 2 == 0 else 50)
                # pizzicato: the off-beat chord on 2 and 4
                for off in ((1, 3) if span == 4 else (1,)):
                    for k in voiced(cs, 55, 67)[:4]:
                        s.note(PZ, t0 + off, k, 0.45, 58)
                # bass: root on the beat, fifth on 3, a bounce in between
                root = next(p for p in range(40, 52) if p % 12 == chord(cs)[0])
                fifth = root + 7
                if span == 4:
                    s.note(BA, t0, root, 1.3, 84)
                    s.note(BA, t0 + 1.5, root, 0.4, 64)
                    s.note(BA, t0 + 2, fifth, 1.3, 78)
                    s.note(BA, t0 + 3.5, fifth, 0.4, 60)
                else:
                    s.note(BA, t0, root, 1.3, 84)
                    s.note(BA, t0 + 1.5, fifth, 0.4, 64)
            # light percussion
            for j in range(8):
                s.note(DR, beat + j * 0.5, MARACAS, 0.25, 66 if j % 2 == 0 else 48)
            s.note(DR, beat, KICK, 0.25, 74)
            s.note(DR, beat + 2, KICK, 0.25, 64)
            back = TAMB if part == 'B' else STICK
            if part != 'intro':
                s.note(DR, beat + 1, back, 0.25, 52 if back == TAMB else 70)
                s.note(DR, beat + 3, back, 0.25, 52 if back == TAMB else 70)
            if i == 0 and part != 'intro':
                s.note(DR, beat, TRIANGLE, 1.0, 50)
        bar0 += len(bars)
    return s, bar0

def write_midi(path, tail_beats=8):
    s, nbars = build()
    end = (nbars * 4 + tail_beats) * TPQ   # room for the release tail
    tempo = round(60_000_000 / BPM)
    t0 = (b'\x00\xff\x58\x04\x04\x02\x18\x08' + b'\x00\xff\x51\x03' + tempo.to_bytes(3, 'big'))
    t0 += vlq(end) + b'\xff\x2f\x00'
    trks = [b'MTrk' + struct.pack('>I', len(t0)) + t0]
    trks += [track(s.ev[c], end) for c in sorted(s.ev)]
    with open(path, 'wb') as f:
        f.write(b'MThd' + struct.pack('>IHHH', 6, 1, len(trks), TPQ) + b''.join(trks))
    return nbars

if __name__ == '__main__':
    cmd = sys.argv[1]
    if cmd == 'measure':
        for p in sys.argv[2:]:
            print('%.2f %.2f %.2f' % measure(p))
    elif cmd == 'midi':
        nbars = write_midi(sys.argv[2])
        print(nbars, BPM)
