#!/usr/bin/env python3
"""The characters the game can draw, for subsetting its fonts: printable ASCII and every other
character that appears in the given files (the sources' texts and the shipped configuration).
   glyphs.py OUT FOLDER_OR_FILE...   writes the characters, one line, UTF-8, to OUT."""
import pathlib
import sys


def main(out, roots):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for root in map(pathlib.Path, roots):
        for path in sorted([root] if root.is_file() else root.rglob("*")):
            if not path.is_file():
                continue
            try:
                chars |= {c for c in path.read_text("utf-8") if ord(c) > 0x7E}
            except UnicodeDecodeError:
                continue  # not text: nothing the game writes
    chars -= {"\ufeff"}
    text = "".join(sorted(chars))
    # Written only when it changes, so the fonts are cut again only then.
    target = pathlib.Path(out)
    if not target.exists() or target.read_text("utf-8") != text:
        target.write_text(text, "utf-8")


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit("usage: glyphs.py OUT FOLDER_OR_FILE...")
    main(sys.argv[1], sys.argv[2:])
