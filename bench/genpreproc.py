#!/usr/bin/env python3
"""Writes a large NARV-C source for the preprocessor benchmark: main.kcs with
about 200,000 lines, a few thousand definitions and macros in nested headers,
conditional blocks and comments. Usage: genpreproc.py DIR [LINES]"""
import os
import random
import sys

out_dir = sys.argv[1]
total = int(sys.argv[2]) if len(sys.argv) > 2 else 200000
rnd = random.Random(8)
os.makedirs(out_dir, exist_ok=True)

HEADERS = 20
PER_HEADER = 150  # plain definitions per header, and as many macros

# Headers nest five deep: h0 includes h1, ..., h4; h5 includes h6 ..., and so on.
for h in range(HEADERS):
    lines = ["/* header %d */" % h, "#ifndef H_%d_GUARD" % h, "#define H_%d_GUARD 1" % h]
    if (h + 1) % 5 != 0 and h + 1 < HEADERS:
        lines.append('#include "h%d.kch"' % (h + 1))
    for i in range(PER_HEADER):
        lines.append("#define K_%d_%d %d" % (h, i, rnd.randint(0, 999)))
        lines.append("#define F_%d_%d(a,b) ((a) + (b) * %d)" % (h, i, i))
    lines.append("#endif")
    with open(os.path.join(out_dir, "h%d.kch" % h), "w") as f:
        f.write("\n".join(lines) + "\n")


def name():
    return "K_%d_%d" % (rnd.randrange(HEADERS), rnd.randrange(PER_HEADER))


def macro():
    return "F_%d_%d" % (rnd.randrange(HEADERS), rnd.randrange(PER_HEADER))


lines = ['#include "h%d.kch"' % h for h in range(0, HEADERS, 5)]
n = 0
while len(lines) < total:
    n += 1
    kind = n % 40
    if kind == 0:
        lines += ["#if %s > 500" % name(), "int big_%d = %s;" % (n, name()), "#else",
                  "int small_%d = %s;" % (n, name()), "#endif"]
    elif kind == 10:
        lines += ["#ifdef %s" % name(), "int seen_%d;" % n, "#endif"]
    elif kind == 20:
        lines += ["/* block comment %d" % n, "   spanning lines */"]
    elif kind == 30:
        lines += ["", "// line comment %d" % n]
    elif kind % 3 == 0:
        lines.append("    v_%d = %s(x_%d, %s);" % (n, macro(), n, name()))
    else:
        lines.append("    int v_%d = %s + %s * 3; /* note */" % (n, name(), name()))
with open(os.path.join(out_dir, "main.kcs"), "w") as f:
    f.write("\n".join(lines) + "\n")
