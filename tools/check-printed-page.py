#!/usr/bin/env python3
"""Checks one printed PDF: one page, whose picture (what is not paper white) has the printed
window's proportions and is mostly of its colour ("-": any colours).

    check-printed-page.py <pdf> <window width> <window height> <rrggbb or ->
"""
import os
import subprocess
import sys
import tempfile

ASPECT_TOLERANCE = 0.03   # of the expected height : width
COLOUR_SHARE = 0.5        # of the picture's pixels near the colour
RESOLUTION = 72


def fail(pdf, why):
    print(f"check-printed-page: {os.path.basename(pdf)}: {why}")
    sys.exit(1)


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b"#":
            at = data.index(b"\n", at) + 1
            continue
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    if fields[0] != b"P6" or int(fields[3]) != 255:
        raise ValueError("not an 8-bit PPM")
    return int(fields[1]), int(fields[2]), data[at + 1:]


def main():
    pdf, width, height, colour = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
    want = None if colour == "-" else tuple(int(colour[i:i + 2], 16) for i in (0, 2, 4))
    info = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True)
    if info.returncode != 0:
        fail(pdf, "pdfinfo cannot read it: " + info.stderr.strip())
    pages = [line.split()[1] for line in info.stdout.splitlines() if line.startswith("Pages:")]
    if pages != ["1"]:
        fail(pdf, f"pages {pages}, not one")
    with tempfile.TemporaryDirectory() as folder:
        base = os.path.join(folder, "page")
        subprocess.run(["pdftoppm", "-r", str(RESOLUTION), "-singlefile", pdf, base], check=True)
        w, h, pixels = read_ppm(base + ".ppm")
    left, top, right, bottom, near = w, h, -1, -1, 0
    for y in range(h):
        row = pixels[3 * w * y:3 * w * (y + 1)]
        for x in range(w):
            r, g, b = row[3 * x], row[3 * x + 1], row[3 * x + 2]
            if r > 240 and g > 240 and b > 240:
                continue
            left, top, right, bottom = min(left, x), min(top, y), max(right, x), max(bottom, y)
            near += want is None or (abs(r - want[0]) < 60 and abs(g - want[1]) < 60 and abs(b - want[2]) < 60)
    if right < 0:
        fail(pdf, "the page is blank")
    picture_w, picture_h = right - left + 1, bottom - top + 1
    expected, seen = height / width, picture_h / picture_w
    if abs(seen - expected) > ASPECT_TOLERANCE * expected + 2 / picture_w:
        fail(pdf, f"picture {picture_w}x{picture_h} does not have the window's proportions {width}x{height}")
    share = near / (picture_w * picture_h)
    if share < COLOUR_SHARE:
        fail(pdf, f"only {share:.0%} of the picture is of the colour {colour}")
    print(f"check-printed-page: {os.path.basename(pdf)}: one page, picture {picture_w}x{picture_h} at "
          f"{left},{top}, {share:.0%} {colour}")


if __name__ == "__main__":
    main()
