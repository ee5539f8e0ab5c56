#!/usr/bin/env python3
"""Build the glyph data files from their readable sources.

    greek.txt -> data/ALFGR5   (24 Greek letters)
    title.txt -> data/ANAG     (22 title glyphs)

Each output file holds, for every glyph, for each row 1..8, the 8 cells of
that row as comma-separated 0/1 values, one glyph row per line, CR LF line
ends. The output depends only on the sources, so running the script again
gives byte-identical files.

To regenerate after editing a source (from the repository root):

    python3 tools/glyphs/make_glyph_files.py

To look at the glyphs as the program shows them:

    python3 tools/glyphs/make_glyph_files.py --preview glyph-previews

which writes greek.png (the letters in a row, and each beside Latin text in
the text font) and title.png (the title glyphs laid out as on the title
screen), drawn at the shape of a 4:3 display. PNG needs ImageMagick's
`convert`; without it the PGM files are left.

Source format: lines starting with ';' are comments, blank lines separate
blocks. A block is a header "N name" (or "N-M name" for glyphs N..M drawn
side by side, 8 cells each) followed by 8 rows of '#' (set) and '.' (clear).
"""

import argparse
import re
import shutil
import subprocess
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
ROOT = HERE.parent.parent

HEADER = re.compile(r"^(\d+)(?:-(\d+))?\s+(\S.*)$")
ROW = re.compile(r"^[.#]+$")


class SourceError(Exception):
    pass


def read_glyphs(path, count):
    """Return a list of `count` glyphs (8 strings of 8 '#'/'.') and their names."""
    glyphs = {}
    names = {}
    lines = path.read_text(encoding="ascii").splitlines()
    i = 0
    while i < len(lines):
        line = lines[i].rstrip()
        i += 1
        if not line or line.startswith(";"):
            continue
        m = HEADER.match(line)
        if not m:
            raise SourceError(f"{path.name}:{i}: expected a header 'N name', got {line!r}")
        first = int(m.group(1))
        last = int(m.group(2) or first)
        width = 8 * (last - first + 1)
        if last < first:
            raise SourceError(f"{path.name}:{i}: bad glyph range {first}-{last}")
        rows = []
        while len(rows) < 8:
            if i >= len(lines):
                raise SourceError(f"{path.name}: glyph {first} has fewer than 8 rows")
            row = lines[i].rstrip()
            i += 1
            if not ROW.match(row) or len(row) != width:
                raise SourceError(f"{path.name}:{i}: expected {width} cells of '#'/'.', "
                                  f"got {row!r}")
            rows.append(row)
        for k, number in enumerate(range(first, last + 1)):
            if number in glyphs:
                raise SourceError(f"{path.name}: glyph {number} given twice")
            glyphs[number] = [row[8 * k:8 * k + 8] for row in rows]
            names[number] = m.group(3)
    expected = set(range(1, count + 1))
    if set(glyphs) != expected:
        missing = sorted(expected - set(glyphs))
        extra = sorted(set(glyphs) - expected)
        raise SourceError(f"{path.name}: glyphs missing {missing}, unexpected {extra}")
    return [glyphs[n] for n in range(1, count + 1)], [names[n] for n in range(1, count + 1)]


def glyph_file_bytes(glyphs):
    out = []
    for glyph in glyphs:
        for row in glyph:
            out.append(",".join("1" if c == "#" else "0" for c in row) + "\r\n")
    return "".join(out).encode("ascii")


def write_if_changed(path, data):
    if path.exists() and path.read_bytes() == data:
        print(f"{path} unchanged")
        return
    path.write_bytes(data)
    print(f"{path} written ({len(data)} bytes)")


# --- previews ---------------------------------------------------------------

def read_text_font():
    """The text font from src/screen/FontGlyphs.inc, for previews beside Latin text."""
    path = ROOT / "src" / "screen" / "FontGlyphs.inc"
    if not path.exists():
        return {}
    src = path.read_text(encoding="utf-8")
    font = {}
    for ch, body in re.findall(r"\{U'(\\.|.)', \{((?:\s*\"[.#]{8}\",?)+)\}\}", src):
        font[ch[-1]] = re.findall(r'"([.#]{8})"', body)
    return font


class Canvas:
    def __init__(self, width, height, background=0):
        self.width = width
        self.height = height
        self.cells = [[background] * width for _ in range(height)]

    def glyph(self, glyph, left, top, value=255):
        """Set cells like the program: column c at left + c - 1, row r at top + r."""
        for r, row in enumerate(glyph, start=1):
            for c, cell in enumerate(row, start=1):
                x, y = left + c - 1, top + r
                if cell == "#" and 0 <= x < self.width and 0 <= y < self.height:
                    self.cells[y][x] = value

    def text(self, font, s, left, top):
        for k, ch in enumerate(s):
            # Text cells cover rows top..top+7, one row higher than a glyph at top.
            self.glyph(font.get(ch, ["#" * 8] * 8), left + 8 * k, top - 1)

    def save(self, directory, name, scale_x, scale_y):
        pgm = directory / f"{name}.pgm"
        with pgm.open("w", encoding="ascii") as f:
            f.write(f"P2\n{self.width} {self.height}\n255\n")
            for row in self.cells:
                f.write(" ".join(map(str, row)) + "\n")
        if shutil.which("convert"):
            png = directory / f"{name}.png"
            size = f"{round(self.width * scale_x)}x{round(self.height * scale_y)}!"
            subprocess.run(["convert", str(pgm), "-filter", "point", "-resize", size, str(png)],
                           check=True)
            pgm.unlink()
            print(f"{png} written")
        else:
            print(f"{pgm} written (no ImageMagick for PNG)")


def preview_greek(directory, glyphs, names):
    font = read_text_font()
    # Row 1: the 24 letters with a blank column between them. Rows 2..: each
    # letter as a star name shows it (the glyph, then text), in glyph order.
    canvas = Canvas(640, 8 + 8 + 8 * 12 + 8)
    for k, glyph in enumerate(glyphs):
        canvas.glyph(glyph, 4 + 10 * k, 0)
    key_of = "abcdefhgijklmnxrupstqvwo"
    for k, (glyph, name) in enumerate(zip(glyphs, names)):
        col, line = divmod(k, 12)
        left, top = 8 + 320 * col, 16 + 8 * line
        canvas.glyph(glyph, left, top - 1)
        canvas.text(font, f" {key_of[k]} {name} Nxgy", left + 8, top)
    # The 640 x 200 screen on a 4:3 display: pixels 2.4 times taller than wide.
    canvas.save(directory, "greek", 2, 4.8)


def preview_title(directory, glyphs):
    # The part of the 320 x 200 title screen that holds the glyphs.
    left, top = 96, 152
    canvas = Canvas(128, 32, background=40)
    for k in (1, 2):
        canvas.glyph(glyphs[20 + k - 1], 8 * k + 100 - left, 164 - top)
    for k in range(1, 11):
        canvas.glyph(glyphs[k - 1], 8 * k + 120 - left, 160 - top)
        canvas.glyph(glyphs[10 + k - 1], 8 * k + 120 - left, 168 - top)
    # Mode 1 pixels are doubled across, then shown at the 4:3 display shape.
    canvas.save(directory, "title", 2 * 3, 2.4 * 3)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out-dir", type=Path, default=ROOT / "data",
                        help="where ALFGR5 and ANAG are written (default: the data directory)")
    parser.add_argument("--preview", type=Path, metavar="DIR",
                        help="also write preview images into DIR")
    args = parser.parse_args(argv)
    try:
        greek, greek_names = read_glyphs(HERE / "greek.txt", 24)
        title, _ = read_glyphs(HERE / "title.txt", 22)
    except SourceError as e:
        print(f"error: {e}", file=sys.stderr)
        return 1
    args.out_dir.mkdir(parents=True, exist_ok=True)
    write_if_changed(args.out_dir / "ALFGR5", glyph_file_bytes(greek))
    write_if_changed(args.out_dir / "ANAG", glyph_file_bytes(title))
    if args.preview:
        args.preview.mkdir(parents=True, exist_ok=True)
        preview_greek(args.preview, greek, greek_names)
        preview_title(args.preview, title)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
