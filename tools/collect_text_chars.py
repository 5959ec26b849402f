#!/usr/bin/env python3
"""Writes every character the game's texts can show, for subsetting the fonts.

Walks every JSON file under the data folder and collects the characters of all string values
(keys are identifiers, not text), then adds the ranges the game always needs: printable ASCII,
Latin-1, basic Cyrillic, common punctuation and the replacement character that stands in for
broken UTF-8. A data file that is not valid JSON stops the build naming the file.

usage: collect_text_chars.py DATA_DIR OUT_FILE
"""
import json
import os
import sys

ALWAYS = [
    (0x0020, 0x007E),  # printable ASCII
    (0x00A0, 0x00FF),  # Latin-1 supplement
    (0x0400, 0x045F),  # basic Cyrillic
    (0x2010, 0x2027),  # dashes, quotes, bullet, ellipsis
    (0x2030, 0x203A),  # per mille, primes, single guillemets
    (0x20AC, 0x20AC),  # euro sign
    (0x2122, 0x2122),  # trade mark
    (0x2190, 0x2193),  # arrows
    (0x3000, 0x3003),  # ideographic space, comma, full stop, ditto
    (0x3008, 0x3011),  # CJK brackets
    (0x30FB, 0x30FC),  # katakana middle dot, prolonged sound mark
    (0xFF01, 0xFF5E),  # full-width forms
    (0xFFFD, 0xFFFD),  # replacement character
]


def strings(node):
    if isinstance(node, str):
        yield node
    elif isinstance(node, list):
        for item in node:
            yield from strings(item)
    elif isinstance(node, dict):
        for value in node.values():
            yield from strings(value)


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    data_dir, out_file = argv[1], argv[2]
    chars = set()
    for first, last in ALWAYS:
        chars.update(chr(c) for c in range(first, last + 1))
    files = 0
    for folder, dirs, names in os.walk(data_dir):
        dirs.sort()
        for name in sorted(names):
            if not name.endswith(".json"):
                continue
            path = os.path.join(folder, name)
            try:
                with open(path, encoding="utf-8") as f:
                    document = json.load(f)
            except (OSError, UnicodeDecodeError, json.JSONDecodeError) as e:
                sys.stderr.write(f"error: {path}: cannot read texts for the fonts: {e}\n")
                return 1
            files += 1
            for text in strings(document):
                chars.update(c for c in text if c.isprintable() or c == "\u3000")
    os.makedirs(os.path.dirname(os.path.abspath(out_file)), exist_ok=True)
    temporary = out_file + ".tmp"
    with open(temporary, "w", encoding="utf-8") as f:
        f.write("".join(sorted(chars)))
    os.replace(temporary, out_file)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
