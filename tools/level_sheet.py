#!/usr/bin/python3
"""Puts the top-down pictures of every level (OUT/D-I-top.png, written by
tools/level-shots.sh OUT WxH top) on one sheet, OUT/sheet.png: a row per
difficulty (the tutorial first), the levels in index order, each with its
number and title.

  /usr/bin/python3 tools/level_sheet.py OUT

Needs Debian's python3-pil (tools/install-deps.sh installs it)."""

import glob
import json
import os
import sys

from PIL import Image, ImageDraw, ImageFont

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
THUMB = (480, 270)
LABEL = 34
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"


def levels():
    """(difficulty, index, title) of every level file, in order."""
    out = []
    for path in glob.glob(os.path.join(ROOT, "content", "levels", "*.json")):
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
        out.append((int(data["difficulty"]), int(data["index"]), data.get("title", os.path.basename(path))))
    return sorted(out)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: tools/level_sheet.py OUT")
    folder = sys.argv[1]
    table = levels()
    columns = max(sum(1 for d, _, _ in table if d == row) for row in range(6))
    cell = (THUMB[0], THUMB[1] + LABEL)
    sheet = Image.new("RGB", (columns * cell[0], 6 * cell[1]), (24, 26, 34))
    draw = ImageDraw.Draw(sheet)
    font = ImageFont.truetype(FONT, 22)
    missing = []
    for d, i, title in table:
        x, y = i * cell[0], d * cell[1]
        draw.text((x + 8, y + 6), "%d-%d  %s" % (d, i, title), fill=(235, 238, 245), font=font)
        path = os.path.join(folder, "%d-%d-top.png" % (d, i))
        if not os.path.exists(path):
            missing.append(path)
            continue
        with Image.open(path) as shot:
            sheet.paste(shot.convert("RGB").resize(THUMB, Image.LANCZOS), (x, y + LABEL))
    out = os.path.join(folder, "sheet.png")
    sheet.save(out)
    print(out)
    if missing:
        sys.exit("level_sheet: no picture for " + ", ".join(missing))


if __name__ == "__main__":
    main()
