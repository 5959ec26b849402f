#!/usr/bin/env python3
"""Puts the web page together next to the linked program: the shell page, the manifest, the
icons rendered from the game's own ship art, and the service worker stamped with a version
taken from what it caches, so every build that changes a file replaces the offline copy.

usage: finish_page.py PAGE_SOURCE_DIR OUTPUT_DIR RSVG_CONVERT ICON_SVG
"""
import hashlib
import shutil
import subprocess
import sys
from pathlib import Path

ICON_BACKGROUND = "#000000"


def main() -> int:
    if len(sys.argv) != 5:
        print(__doc__, file=sys.stderr)
        return 2
    source, out, rsvg, icon = Path(sys.argv[1]), Path(sys.argv[2]), sys.argv[3], sys.argv[4]
    out.mkdir(parents=True, exist_ok=True)
    for name in ("index.html", "manifest.webmanifest"):
        shutil.copyfile(source / name, out / name)
    for size in (192, 512):
        # The ship fills three quarters of the square, centred, on the game's black.
        inner = size * 3 // 4
        png = out / f"icon-{size}.png"
        subprocess.run([rsvg, "-a", "-w", str(inner), "-h", str(inner), "-o", str(png) + ".ship", icon],
                       check=True)
        pad = (size - inner) // 2
        svg = (f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
               f'width="{size}" height="{size}"><rect width="100%" height="100%" fill="{ICON_BACKGROUND}"/>'
               f'<image x="{pad}" y="{pad}" width="{inner}" height="{inner}" '
               f'xlink:href="{Path(str(png) + ".ship").name}"/></svg>')
        frame = out / f"icon-{size}.svg"
        frame.write_text(svg)
        subprocess.run([rsvg, "-w", str(size), "-h", str(size), "-o", str(png), str(frame)],
                       check=True, cwd=out)
        frame.unlink()
        Path(str(png) + ".ship").unlink()

    digest = hashlib.sha256()
    for name in ("index.html", "manifest.webmanifest", "velmaric.js", "velmaric.wasm", "velmaric.data",
                 "icon-192.png", "icon-512.png"):
        path = out / name
        if not path.exists():
            print(f"finish_page.py: {path} is missing", file=sys.stderr)
            return 1
        digest.update(name.encode())
        digest.update(path.read_bytes())
    worker = (source / "sw.js").read_text().replace("@VELMARIC_WEB_VERSION@", digest.hexdigest()[:16])
    (out / "sw.js").write_text(worker)
    return 0


if __name__ == "__main__":
    sys.exit(main())
