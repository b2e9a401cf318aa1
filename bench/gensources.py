#!/usr/bin/env python3
"""Writes the source editor's benchmark input into DIR: a NARV-C source
plant.kcs of COUNT tasks (about 250 bytes and six placeholders each, so 20,000
tasks make 5 MB), and a definition file plant.def with its companion plant.kft
naming COUNT tasks, each on two of 40 screens, with comments, in 20 modules.
Usage: gensources.py DIR COUNT"""
import os
import sys

out_dir = sys.argv[1]
count = int(sys.argv[2])
os.makedirs(out_dir, exist_ok=True)
screens = 40
modules = 20


def write(name, lines):
    with open(os.path.join(out_dir, name), "w", newline="") as fh:
        fh.write("\r\n".join(lines) + "\r\n")


src = ["// NARV-C Source File", "// File : $FILE$", "// Build: $DATE$ $TIME$", "", "#include \"narv.kch\"", ""]
for i in range(count):
    src += ["//{{TASK_BEGIN_Key%d[key1scr.kct](KEY_F%d,S%d)" % (i, i % 12 + 1, i % screens),
            "void __task Key%d() {" % i,
            "// Description: key $PARAM1$ of $FILE$ built $DATE$",
            "    key_wait1(KEY_F%d);" % (i % 12 + 1),
            "    dpy_set_screen(S%d); // $TIME$ in $PATHSRC$" % (i % screens),
            "}",
            "//{{TASK_END_Key%d}" % i,
            ""]
write("plant.kcs", src + ["/* EOF */"])

define = ["; the plant", "[Define]", "__TERMINAL__=750", "", "[Screen]"]
define += ["S%d=%d" % (s, s + 1) for s in range(screens)]
define += ["", "[UseTask]"]
on = [[] for _ in range(screens)]
for i in range(count):
    on[i % screens].append("_Key%d" % i)
    on[(i * 7 + 3) % screens].append("_Key%d" % i)
define += ["S%d=%s" % (s, ",".join(on[s])) for s in range(screens)]
define += ["", "[Task]"]
define += ["_Key%d=%d" % (i, i + 1) for i in range(count)]
define += ["", "[TaskComment]"]
define += ["_Key%d=key F%d" % (i, i % 12 + 1) for i in range(0, count, 2)]
define += ["", "[DefineTask]"]
define += ["@mod%d_kcs=%s" % (m, ",".join("_Key%d" % i for i in range(m, count, modules))) for m in range(modules)]
write("plant.def", define + [""])
write("plant.kft", ["[Files]"] + ["mod%d.kcs=@mod%d_kcs" % (m, m) for m in range(modules)] + [""])
