#!/usr/bin/env python3
"""Rasterises one sprite SVG to PNG with rsvg-convert.

The size comes from the <svg> element's width and height (pixels), times an optional scale.
The PNG is written to a temporary file and moved into place only when rsvg-convert succeeded,
so a failed sprite never leaves a half-written PNG that the next build would take as current.

usage: rasterise_sprite.py RSVG_CONVERT SCALE IN.svg OUT.png
"""
import os
import re
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

LENGTH = re.compile(r"^\s*([0-9]*\.?[0-9]+)\s*(px)?\s*$")


def fail(svg, problem):
    sys.stderr.write(f"error: {svg}: {problem}\n")
    return 1


def main(argv):
    if len(argv) != 5:
        sys.stderr.write(__doc__)
        return 2
    rsvg, scale_text, svg, png = argv[1:]
    try:
        scale = float(scale_text)
    except ValueError:
        return fail(svg, f"scale must be a number, got '{scale_text}'")
    if scale <= 0:
        return fail(svg, f"scale must be positive, got {scale_text}")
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
    os.replace(temporary, png)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
