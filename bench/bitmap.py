#!/usr/bin/env python3
"""Measures the bitmap editor's image model (through kobmp-cli) beside
ImageMagick's convert on the same generated 24-bit BMP picture, operation by
operation: load and save, rotate by 90 degrees, resample to half the size
(bilinear), and colour reduction to an optimised palette of 16 and of 256
colours without dithering. Prints for each operation both CPU times (user
plus system, the best of three runs) and the kit's share of ImageMagick's
time; with --instructions also both instruction counts under valgrind's
callgrind (children traced) and their ratio, on a smaller picture.

Usage: bench/bitmap.py [BUILD_DIR] [--size WxH] [--instructions]
  BUILD_DIR defaults to build; a build without sanitizers gives meaningful
  figures. The default size is 4000x3000; instruction counts use 1000x750
  unless --size is given. Needs ImageMagick (apt-get install imagemagick);
  --instructions needs valgrind."""
import os
import re
import resource
import shutil
import subprocess
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
args = [a for a in sys.argv[1:] if not a.startswith("--")]
flags = [a for a in sys.argv[1:] if a.startswith("--")]
count_instructions = "--instructions" in flags
size = None
for i, a in enumerate(sys.argv[1:]):
    if a == "--size" and i + 2 < len(sys.argv):
        size = sys.argv[i + 2]
        if size in args:
            args.remove(size)
build = os.path.abspath(args[0] if args else os.path.join(here, "..", "build"))
cli = os.path.join(build, "bin", "kobmp-cli")
if not os.access(cli, os.X_OK):
    sys.exit("no %s: build the kit first (target kobmp-cli)" % cli)
# The real ImageMagick, not a wrapper script in front of it.
magick = None
for name in ("magick", "convert-im6.q16", "convert"):
    path = shutil.which(name) or (os.path.join("/usr/bin", name) if os.access(os.path.join("/usr/bin", name), os.X_OK) else None)
    if path:
        with open(path, "rb") as f:
            if f.read(2) != b"#!":
                magick = path
                break
if not magick:
    sys.exit("ImageMagick's convert not found: apt-get install imagemagick")
if count_instructions and not shutil.which("valgrind"):
    sys.exit("valgrind not found: apt-get install valgrind")
if size is None:
    size = "1000x750" if count_instructions else "4000x3000"
width, height = (int(v) for v in size.split("x"))


def write_picture(path):
    """A 24-bit picture of smooth gradients with a little deterministic noise:
    many distinct colours, as a photograph has."""
    stride = (width * 3 + 3) // 4 * 4
    header = bytearray(b"BM")
    header += (54 + stride * height).to_bytes(4, "little") + bytes(4) + (54).to_bytes(4, "little")
    header += (40).to_bytes(4, "little") + width.to_bytes(4, "little") + height.to_bytes(4, "little")
    header += (1).to_bytes(2, "little") + (24).to_bytes(2, "little") + bytes(4)
    header += (stride * height).to_bytes(4, "little") + (2835).to_bytes(4, "little") * 2 + bytes(8)
    seed = 12345
    with open(path, "wb") as out:
        out.write(header)
        for y in range(height):
            row = bytearray(stride)
            for x in range(width):
                seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
                noise = (seed >> 16) % 9 - 4
                r = (x * 255 // width + noise) & 0xFF
                g = (y * 255 // height + (x * y) % 31 - 15) & 0xFF
                b = ((x + y) * 255 // (width + height) - noise) & 0xFF
                row[3 * x:3 * x + 3] = bytes((b, g, r))
            out.write(row)


half = "%dx%d" % (width // 2, height // 2)
operations = [
    ("load and save", ["write", "{out}"], ["BMP3:{out}"]),
    ("rotate 90", ["rotate", "90", "write", "{out}"], ["-rotate", "90", "BMP3:{out}"]),
    ("resample to half", ["resample", str(width // 2), str(height // 2), "write", "{out}"],
     ["-filter", "Triangle", "-resize", half + "!", "BMP3:{out}"]),
    ("16 colours", ["colorres", "4", "2", "0", "16", "write", "{out}"], ["+dither", "-colors", "16", "BMP3:{out}"]),
    ("256 colours", ["colorres", "8", "2", "0", "256", "write", "{out}"],
     ["+dither", "-colors", "256", "BMP3:{out}"]),
]


def cpu_time(command):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)


def best_time(command):
    return min(cpu_time(command) for _ in range(int(os.environ.get("RUNS", "3"))))


def instructions(command, work):
    out = os.path.join(work, "callgrind.%p")
    subprocess.run(["valgrind", "--tool=callgrind", "--trace-children=yes", "--callgrind-out-file=" + out] +
                   command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    total = 0
    for name in os.listdir(work):
        if name.startswith("callgrind."):
            with open(os.path.join(work, name)) as f:
                for line in f:
                    m = re.match(r"(?:summary|totals): (\d+)", line)
                    if m:
                        total += int(m.group(1))
                        break
            os.remove(os.path.join(work, name))
    return total


with tempfile.TemporaryDirectory() as work:
    picture = os.path.join(work, "in.bmp")
    write_picture(picture)
    out = os.path.join(work, "out.bmp")
    print("picture %dx%d, 24 bits; ImageMagick: %s" % (width, height, magick))
    if count_instructions:
        print("%-18s %16s %16s %8s" % ("operation", "kit instr.", "magick instr.", "ratio"))
    else:
        print("%-18s %10s %10s %8s" % ("operation", "kit cpu s", "magick s", "ratio"))
    for name, kit_args, magick_args in operations:
        kit = [cli, "open", picture] + [a.format(out=out) for a in kit_args]
        peer = [magick, picture] + [a.format(out=out) for a in magick_args]
        if count_instructions:
            k, m = instructions(kit, work), instructions(peer, work)
            print("%-18s %16d %16d %8.2f" % (name, k, m, k / m))
        else:
            k, m = best_time(kit), best_time(peer)
            print("%-18s %10.3f %10.3f %8.2f" % (name, k, m, k / m if m else float("inf")))
