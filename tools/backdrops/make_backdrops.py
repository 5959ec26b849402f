#!/usr/bin/env python3
"""Writes the stage backdrop sprites (assets/sprites/backdrop/STAGE/...) and the wipe's edge.

Each stage keeps its motifs through the five levels and each level has its own palette, so the
backdrop alone tells which stage and which level it is. The back tile is a small, soft, opaque
picture stretched over the screen (it is the one full-screen layer, so it carries no fine
lines); the parallax motifs are small separate sprites with crisp neon edges. Every back tile
repeats seamlessly from its bottom edge to its top edge.

Run it again after changing a palette; the SVGs it writes are the sources the build rasterises.
"""
import base64
import math
import os
import random
import sys
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), '..', '..'))
OUT = os.path.join(ROOT, 'assets', 'sprites', 'backdrop')

# Back tile raster: 144x256 px for 14.4 x 25.6 world units (the widest and tallest screens).
BACK_W, BACK_H = 144, 256
# Parallax motif raster: 200x200 px for 4 x 4 world units.
MOTIF = 200

# Per level: (deep field, mid glow, accent edge, highlight). Level 0 cool cyan, 1 green,
# 2 amber, 3 magenta, 4 red (the boss level).
LEVEL_ACCENTS = ['#29f0ff', '#3dff8c', '#ffb53d', '#ff3df2', '#ff3d4d']

# Per stage: the dark field colour for each level and the glow colour mixed into the nebula.
STAGES = {
    'main': {'fields': ['#070d24', '#061a1a', '#1a1206', '#180722', '#1e0609'],
             'glows': ['#1b3f8f', '#0f5a4a', '#6a4312', '#5a1a78', '#7a1420']},
    'dodge': {'fields': ['#0f0826', '#081a12', '#1a0f08', '#1e0824', '#220810'],
              'glows': ['#4a2aa8', '#1f6e3a', '#8a4a16', '#8a2a8a', '#8a1a2a']},
    'mirror': {'fields': ['#04161a', '#06180c', '#181406', '#140a1e', '#1c0a0c'],
               'glows': ['#126a72', '#2a7a30', '#7a6a1a', '#4a3a8a', '#7a2a2a']},
    'circle': {'fields': ['#1a0612', '#0c1608', '#1a0c04', '#160620', '#200404'],
               'glows': ['#7a1a4a', '#3a6a18', '#8a3a0c', '#6a1a8a', '#9a1010']},
}


def hex_rgb(h):
    return tuple(int(h[i:i + 2], 16) for i in (1, 3, 5))


def rgb_hex(c):
    return '#%02x%02x%02x' % tuple(max(0, min(255, int(round(v)))) for v in c)


def mix(a, b, t):
    ca, cb = hex_rgb(a), hex_rgb(b)
    return rgb_hex(tuple(x + (y - x) * t for x, y in zip(ca, cb)))


def write(rel, text):
    path = os.path.join(OUT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w') as f:
        f.write(text)


def tiled(draw, h):
    """Draws a shape at its place and one tile height above and below, so the tile repeats."""
    return ''.join(draw(dy) for dy in (-h, 0, h))


# --- back tiles ---------------------------------------------------------------------------------

def back_tile(stage, level):
    rng = random.Random(zlib.crc32(stage.encode()))
    field = STAGES[stage]['fields'][level]
    glow = STAGES[stage]['glows'][level]
    accent = LEVEL_ACCENTS[level]
    w, h = BACK_W, BACK_H
    parts = []
    if stage == 'main':
        # Drifting nebula clouds and a scatter of faint stars.
        for _ in range(7):
            x, y, r = rng.uniform(0, w), rng.uniform(0, h), rng.uniform(18, 42)
            o = rng.uniform(0.35, 0.7)
            parts.append(tiled(lambda dy, x=x, y=y, r=r, o=o:
                               f'<ellipse cx="{x:.1f}" cy="{y + dy:.1f}" rx="{r * 1.3:.1f}" ry="{r:.1f}" '
                               f'fill="{glow}" opacity="{o:.2f}" filter="url(#soft)"/>', h))
        stars = []
        for _ in range(60):
            x, y = rng.uniform(0, w), rng.uniform(0, h)
            o = rng.uniform(0.25, 0.7)
            stars.append(tiled(lambda dy, x=x, y=y, o=o:
                               f'<circle cx="{x:.1f}" cy="{y + dy:.1f}" r="0.6" fill="#ffffff" opacity="{o:.2f}"/>', h))
        parts.append(''.join(stars))
    elif stage == 'dodge':
        # Tall energy curtains falling through the field, the dodge stage's rush.
        for i in range(6):
            x = (i + 0.5) * w / 6 + rng.uniform(-8, 8)
            bw = rng.uniform(6, 14)
            o = rng.uniform(0.35, 0.65)
            parts.append(f'<rect x="{x - bw / 2:.1f}" y="{-h}" width="{bw:.1f}" height="{3 * h}" '
                         f'fill="{glow}" opacity="{o:.2f}" filter="url(#soft)"/>')
        for _ in range(5):
            x, y, r = rng.uniform(0, w), rng.uniform(0, h), rng.uniform(16, 30)
            parts.append(tiled(lambda dy, x=x, y=y, r=r:
                               f'<ellipse cx="{x:.1f}" cy="{y + dy:.1f}" rx="{r * 0.6:.1f}" ry="{r * 1.8:.1f}" '
                               f'fill="{accent}" opacity="0.12" filter="url(#soft)"/>', h))
    elif stage == 'mirror':
        # A glowing seam down the middle and clouds mirrored across it.
        parts.append(f'<rect x="{w / 2 - 5}" y="{-h}" width="10" height="{3 * h}" fill="{accent}" '
                     f'opacity="0.22" filter="url(#soft)"/>')
        for _ in range(5):
            x, y, r = rng.uniform(8, w / 2 - 10), rng.uniform(0, h), rng.uniform(14, 30)
            o = rng.uniform(0.4, 0.7)
            for mx in (x, w - x):
                parts.append(tiled(lambda dy, mx=mx, y=y, r=r, o=o:
                                   f'<ellipse cx="{mx:.1f}" cy="{y + dy:.1f}" rx="{r:.1f}" ry="{r * 1.4:.1f}" '
                                   f'fill="{glow}" opacity="{o:.2f}" filter="url(#soft)"/>', h))
    else:  # circle
        # Swirling arms of a slow vortex, repeated down the tile.
        for k in range(2):
            cy = k * h / 2 + h / 4
            for arm in range(3):
                a0 = arm * 2 * math.pi / 3 + k
                pts = []
                for s in range(14):
                    a = a0 + s * 0.28
                    rr = 6 + s * 4.2
                    pts.append((w / 2 + rr * math.cos(a), cy + rr * math.sin(a) * 0.8))
                d = 'M' + ' L'.join(f'{x:.1f} {y:.1f}' for x, y in pts)
                parts.append(tiled(lambda dy, d=d:
                                   f'<path d="{d}" transform="translate(0 {dy})" fill="none" stroke="{glow}" '
                                   f'stroke-width="9" opacity="0.7" filter="url(#soft)"/>', h))
            parts.append(tiled(lambda dy, cy=cy:
                               f'<circle cx="{w / 2}" cy="{cy + dy:.1f}" r="12" fill="{accent}" opacity="0.18" '
                               f'filter="url(#soft)"/>', h))
    body = '\n  '.join(parts)
    # The blur cannot reach past the edge of the picture it is drawn on: drawn straight on the
    # tile, every soft shape would fade out towards the top and bottom rows, a dark band where
    # the tile repeats. So the shapes are drawn on a picture three tiles tall (they repeat there
    # already), which the tile shows the middle of.
    strip = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{3 * h}" '
             f'viewBox="0 {-h} {w} {3 * h}">'
             f'<defs><filter id="soft" x="-50%" y="-50%" width="200%" height="200%">'
             f'<feGaussianBlur stdDeviation="7"/></filter></defs>'
             f'<rect x="0" y="{-h}" width="{w}" height="{3 * h}" fill="{field}"/>{body}</svg>')
    data = base64.b64encode(strip.encode()).decode()
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
            f'  <!-- The {stage} stage backdrop at level {level}: the one opaque, full-screen layer, soft '
            f'and dark so bullets read over it; it repeats from bottom to top. It shows the middle '
            f'of a strip three tiles tall, so the blur runs on across its top and bottom edges. -->\n'
            f'  <rect x="0" y="0" width="{w}" height="{h}" fill="{field}"/>\n'
            f'  <image x="0" y="{-h}" width="{w}" height="{3 * h}" '
            f'href="data:image/svg+xml;base64,{data}"/>\n</svg>\n')


# --- parallax motifs ----------------------------------------------------------------------------

def svg_motif(title, inner, accent):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{MOTIF}" height="{MOTIF}" '
            f'viewBox="0 0 200 200">\n  <!-- {title} -->\n'
            '  <defs><filter id="glow" x="-30%" y="-30%" width="160%" height="160%">'
            '<feGaussianBlur stdDeviation="4"/></filter></defs>\n'
            f'  <g opacity="0.4">\n{inner}\n  </g>\n</svg>\n')


def glowing(shape, accent, width=3):
    return (f'    <g fill="none" stroke="{accent}" stroke-width="{width * 2.5}" opacity="0.5" '
            f'filter="url(#glow)">{shape}</g>\n'
            f'    <g fill="none" stroke="{accent}" stroke-width="{width}" stroke-linejoin="round" '
            f'stroke-linecap="round">{shape}</g>')


def motifs(stage, level):
    accent = LEVEL_ACCENTS[level]
    field = STAGES[stage]['fields'][level]
    dim = mix(accent, '#000000', 0.45)
    if stage == 'main':
        planet = (f'<circle cx="100" cy="100" r="46"/>'
                  f'<ellipse cx="100" cy="100" rx="88" ry="20" transform="rotate(-18 100 100)"/>')
        a = svg_motif(f'A ringed planet drifting past the main stage, level {level}.',
                      f'    <circle cx="100" cy="100" r="46" fill="{field}"/>\n' + glowing(planet, accent)
                      + f'\n    <path d="M70 82 Q100 70 128 86" fill="none" stroke="{dim}" stroke-width="3"/>',
                      accent)
        rocks = ''.join(f'<path d="M{x - r} {y} L{x - r * 0.3} {y - r} L{x + r * 0.8} {y - r * 0.6} '
                        f'L{x + r} {y + r * 0.4} L{x} {y + r} Z"/>'
                        for x, y, r in ((60, 70, 22), (130, 110, 30), (80, 150, 14), (150, 48, 10)))
        b = svg_motif(f'A loose cluster of asteroids on the main stage, level {level}.',
                      f'    <g fill="{field}">{rocks}</g>\n' + glowing(rocks, dim, 2.5), accent)
    elif stage == 'dodge':
        # Diamonds, not chevrons: chevrons are the fields' sign on the main stage.
        beacons = ''.join(f'<path d="M100 {y - 18} L118 {y} L100 {y + 18} L82 {y} Z"/>'
                          for y in (40, 100, 160)) + '<path d="M100 58 L100 82 M100 118 L100 142"/>'
        a = svg_motif(f'A column of beacon lights rushing past the dodge stage, level {level}.',
                      glowing(beacons, accent, 3), accent)
        streaks = ''.join(f'<path d="M{x} {y} L{x} {y + l}"/>'
                          for x, y, l in ((40, 20, 90), (80, 60, 120), (120, 10, 70), (160, 80, 100),
                                          (100, 130, 55)))
        b = svg_motif(f'Speed streaks rushing past the dodge stage, level {level}.',
                      glowing(streaks, dim, 3), accent)
    elif stage == 'mirror':
        shard = ('<path d="M100 14 L132 84 L100 186 L68 84 Z"/>'
                 '<path d="M100 14 L100 186 M68 84 L132 84"/>')
        a = svg_motif(f'A tall mirror crystal of the mirror stage, level {level}.',
                      f'    <path d="M100 14 L132 84 L100 186 L68 84 Z" fill="{field}"/>\n'
                      + glowing(shard, accent), accent)
        pair = ('<path d="M40 60 L84 100 L40 140 Z"/><path d="M160 60 L116 100 L160 140 Z"/>'
                '<path d="M100 40 L100 160"/>')
        b = svg_motif(f'Two facing prisms across the mirror line, level {level}.',
                      f'    <g fill="{field}"><path d="M40 60 L84 100 L40 140 Z"/>'
                      f'<path d="M160 60 L116 100 L160 140 Z"/></g>\n' + glowing(pair, dim, 2.5), accent)
    else:
        rings = ('<circle cx="100" cy="100" r="70" stroke-dasharray="30 14"/>'
                 '<circle cx="100" cy="100" r="44" stroke-dasharray="18 10"/>'
                 '<circle cx="100" cy="100" r="16"/>')
        a = svg_motif(f'A turning ring gate of the circle stage, level {level}.', glowing(rings, accent),
                      accent)
        arcs = ('<path d="M30 120 A80 80 0 0 1 120 30"/><path d="M170 80 A80 80 0 0 1 80 170"/>'
                '<circle cx="100" cy="100" r="6"/>')
        b = svg_motif(f'Orbit arcs around a small star, circle stage, level {level}.', glowing(arcs, dim, 3),
                      accent)
    return a, b


# --- the wipe's edge ---------------------------------------------------------------------------

# The masks of a wipe are plain squares turned to the edge's slant (their edges are exact, so
# the reveal above the edge and the hide below it always fill the screen between them); this
# bar of light leads the edge down the screen.
EDGE = '''<svg xmlns="http://www.w3.org/2000/svg" width="256" height="32" viewBox="0 0 256 32">
  <!-- The bright bar that leads a backdrop wipe down the screen (white, tinted). -->
  <defs><filter id="glow" x="-10%" y="-80%" width="120%" height="260%"><feGaussianBlur stdDeviation="4"/></filter></defs>
  <rect x="0" y="10" width="256" height="12" fill="#ffffff" opacity="0.55" filter="url(#glow)"/>
  <rect x="0" y="14" width="256" height="4" fill="#ffffff"/>
</svg>
'''


def main():
    for stage in STAGES:
        for level in range(5):
            write(f'{stage}/back_{level}.svg', back_tile(stage, level))
            a, b = motifs(stage, level)
            write(f'{stage}/motif_a_{level}.svg', a)
            write(f'{stage}/motif_b_{level}.svg', b)
    write('wipe_edge.svg', EDGE)
    return 0


if __name__ == '__main__':
    sys.exit(main())
