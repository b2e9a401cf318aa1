#!/usr/bin/env python3
"""Writes the projects of the editors' benchmark into DIR: a variable project
plant.kvf with COUNT variables in 20 groups (with its text-list file plant.ktf
and definition file plant.def, 40 screens using the variables), and a palette
file plant.kpf with COUNT palettes of 16 colours in 20 groups.
Usage: geneditors.py DIR COUNT"""
import os
import sys

out_dir = sys.argv[1]
count = int(sys.argv[2])
os.makedirs(out_dir, exist_ok=True)
groups = 20


def write(name, lines):
    with open(os.path.join(out_dir, name), "w", newline="") as fh:
        fh.write("\r\n".join(lines) + "\r\n")


kvf = ["[Default]", "Version=1.0", "VarLastId=%d" % count, "", "[Group]", "Version=1.0"]
kvf += ["Group%d=Group %d" % (g, g) for g in range(groups)]
kvf += ["", "[Variable]", "Version=1.0"]
kvf += ["Variable%d=Var_%d" % (i, i) for i in range(count)]
for i in range(count):
    kvf += ["", "[Variable%d]" % i, "Group=Group%d" % (i % groups), "Index=-1", "Dataword=%d" % (78 + i % 400),
            "IO=64", "Record=0", "Coloring=1", "Type=4", "Format=9999", "Param0=0", "Param1=1000",
            "Range1=10", "TxtColor0=0", "BkgndColor0=1", "TxtColor1=2", "BkgndColor1=3"]
write("plant.kvf", kvf + [""])

ktf = ["[Default]", "LastTxtLstId=3", "HighestTxtLstId=255", "", "[Group]", "Version=1.0", "Group0=Lists", "",
       "[Textlist]", "Version=1.0"]
ktf += ["Textlist%d=List %d" % (t, t) for t in range(1, 4)]
for t in range(1, 4):
    ktf += ["", "[Textlist%d]" % t, "Group=Group0", "Auto=0", "0=Off", "1=On"]
write("plant.ktf", ktf + [""])

screens = 40
define = ["; the plant", "[Define]", "__TERMINAL__=750", "", "[Screen]"]
define += ["S%d=%d" % (s, s) for s in range(screens)]
define += ["", "[UseVariable]"]
per = max(1, count // screens)
define += ["S%d=%s" % (s, ",".join("Variable%d" % i for i in range(s * per, min(count, (s + 1) * per))))
           for s in range(screens)]
define += ["", "[Variable]"]
define += ["Var_%d=-1" % i for i in range(count)]
write("plant.def", define + [""])

kpf = ["[Default]", "Version=1.0", "PalLastId=%d" % count, "", "[Group]", "Version=1.0"]
kpf += ["Group%d=Group %d" % (g, g) for g in range(groups)]
kpf += ["", "[Palette]", "Version=1.0"]
kpf += ["Palette%d=Pal_%d" % (i, i) for i in range(count)]
for i in range(count):
    kpf += ["", "[Palette%d]" % i, "Group=Group%d" % (i % groups), "Flags=0", "Size=16"]
    kpf += ["Entry%d=%d" % (n, (i * 16 + n) * 4099 % 16777216) for n in range(16)]
write("plant.kpf", kpf + [""])
