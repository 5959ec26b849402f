#!/usr/bin/env python3
"""Rasterises one sprite SVG to PNG with rsvg-convert.

The size comes from the <svg> element's width and height (pixels), times an optional scale.
The PNG is written to a temporary file and moved into place only when rsvg-convert succeeded,
so a failed sprite never leaves a half-written PNG that the next build would take as current.

With PNGQUANT (the web page's build) the picture is then stored as a palette PNG of at most 256
colours with Floyd-Steinberg dithering, about a third of the size and not told apart from the
full-colour one at a phone's size. PIXELS_PER_UNIT is the sprite's (before the scale): a sprite
drawn magnified, with fewer than MIN_QUANTISED_TEXELS texels a world unit (some four phone
pixels a texel), stays full colour, as the dithering would show there as a coarse checker. So
does a sprite that cannot keep the quality floor as a palette (a smooth gradient with too many
colours). pngquant gives the same bytes for the same picture: the build stays deterministic.

usage: rasterise_sprite.py RSVG_CONVERT SCALE IN.svg OUT.png [PNGQUANT PIXELS_PER_UNIT]
"""
import os
import re
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

# pngquant's quality range (0-100, like JPEG's): aim for 95, refuse anything below 70.
QUANTISE_QUALITY = "70-95"
# pngquant's exit status when the picture cannot reach the lower end of that range.
QUANTISE_QUALITY_TOO_LOW = 99
# Texels a world unit below which a sprite is drawn magnified enough for dithering to show.
MIN_QUANTISED_TEXELS = 50

LENGTH = re.compile(r"^\s*([0-9]*\.?[0-9]+)\s*(px)?\s*$")


def fail(svg, problem):
    sys.stderr.write(f"error: {svg}: {problem}\n")
    return 1


def main(argv):
    if len(argv) not in (5, 7):
        sys.stderr.write(__doc__)
        return 2
    rsvg, scale_text, svg, png = argv[1:5]
    pngquant = argv[5] if len(argv) == 7 else None
    try:
        scale = float(scale_text)
    except ValueError:
        return fail(svg, f"scale must be a number, got '{scale_text}'")
    if scale <= 0:
        return fail(svg, f"scale must be positive, got {scale_text}")
    if pngquant:
        try:
            pixels_per_unit = float(argv[6])
        except ValueError:
            return fail(svg, f"pixels per unit must be a number, got '{argv[6]}'")
        if pixels_per_unit * scale < MIN_QUANTISED_TEXELS:
            pngquant = None
    try:
        root = ElementTree.parse(svg).getroot()
    except (OSError, ElementTree.ParseError) as e:
        return fail(svg, f"cannot read SVG: {e}")
    if not root.tag.endswith("svg"):
        return fail(svg, "the root element is not <svg>")
    size = []
    for attribute in ("width", "height"):
        match = LENGTH.match(root.get(attribute, ""))
        if not match:
            return fail(svg, f"the <svg> element needs a {attribute} in pixels "
                             f"(got '{root.get(attribute, '')}')")
        size.append(max(1, round(float(match.group(1)) * scale)))
    os.makedirs(os.path.dirname(os.path.abspath(png)), exist_ok=True)
    temporary = png + ".tmp"
    command = [rsvg, "-w", str(size[0]), "-h", str(size[1]), "-f", "png", "-o", temporary, svg]
    result = subprocess.run(command, capture_output=True, text=True)
    if result.returncode != 0 or not os.path.exists(temporary):
        if os.path.exists(temporary):
            os.remove(temporary)
        message = (result.stderr or result.stdout).strip() or f"exit status {result.returncode}"
        return fail(svg, f"rsvg-convert failed: {message}")
    if pngquant:
        problem = quantise(pngquant, temporary)
        if problem:
            os.remove(temporary)
            return fail(svg, problem)
    os.replace(temporary, png)
    return 0


def quantise(pngquant, png):
    """Replaces png by its palette version; returns what went wrong, or None."""
    palette = png + ".palette"
    command = [pngquant, f"--quality={QUANTISE_QUALITY}", "--strip", "--force", "--output", palette,
               "--", png]
    result = subprocess.run(command, capture_output=True, text=True)
    if result.returncode == QUANTISE_QUALITY_TOO_LOW:
        return None
    if result.returncode != 0 or not os.path.exists(palette):
        if os.path.exists(palette):
            os.remove(palette)
        message = (result.stderr or result.stdout).strip() or f"exit status {result.returncode}"
        return f"pngquant failed: {message}"
    os.replace(palette, png)
    return None


if __name__ == "__main__":
    sys.exit(main(sys.argv))
