#!/usr/bin/env python3
"""Writes the project of the tool-chain benchmark twice: as a NARV-C project
for the kit (kit/) and as the equivalent C program for cc65 (c/).
FUNCS small integer functions and tasks (every tenth one a task) are spread
over modules of 100; each function does a little arithmetic through macros of
a shared header, tests a bound and calls the function before it (in runs of
ten, so calls nest ten deep). Each task calls the function before it and
updates the module's global word; the first task of a module also calls the
last function of the module before. About ten lines per function, so 2,000 give about
20,000 lines.
Kit side: modNN.kcs, bench.kch, proj.def (one screen that uses every task, so
that the link keeps them all), build.mak (the full build) and one make file
per stage (prc.mak, cmp.mak, asm.mak, link.mak).
C side: modNN.c, bench.h, main.c (calls every task), bench.cfg (one 28 KB
memory bank per module, so that the program fits the 6502's 16-bit
addresses) and build.sh, which lists the peer's commands.
Usage: genchain.py DIR [FUNCS]"""
import os
import sys

out_dir = sys.argv[1]
funcs = int(sys.argv[2]) if len(sys.argv) > 2 else 2000
PER_MODULE = 100
modules = (funcs + PER_MODULE - 1) // PER_MODULE
kit = os.path.join(out_dir, "kit")
c = os.path.join(out_dir, "c")
os.makedirs(kit, exist_ok=True)
os.makedirs(c, exist_ok=True)


def write(path, lines):
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


def is_task(n):
    return n % 10 == 9


def module_range(m):
    return range(m * PER_MODULE, min(funcs, (m + 1) * PER_MODULE))


def last_function(m):
    return max(n for n in module_range(m) if not is_task(n))


HEADER = [
    "/* Shared definitions of the benchmark project. */",
    "#define LIMIT 1000",
    "#define SCALE(v) ((v) / 2 + 3)",
    "#define MIX(a, b, k) ((a) * (k) + (b))",
]


def body(n, m, task, c_side):
    """Lines of function or task n in module m."""
    if task:
        head = "void t%04d(void)" % n if c_side else "__task void t%04d()" % n
        value = "f%04d(g%02d, %d)" % (n - 1, m, n % 100)
        if n % PER_MODULE == 9 and m > 0:
            value += " + f%04d(g%02d, 1)" % (last_function(m - 1), m)
        return [head, "{", "    g%02d = %s;" % (m, value), "}", ""]
    call = "f%04d(a, %d)" % (n - 1, n % 7) if n % 10 else "b + %d" % (n % 7)
    return [
        "int f%04d(int a, int b)" % n,
        "{",
        "    int x;",
        "    x = MIX(a, b, %d);" % (n % 13 + 2),
        "    if (x > LIMIT)",
        "        x = x - %s;" % call,
        "    else",
        "        x = SCALE(x);",
        "    return x;",
        "}",
        "",
    ]


# Shared headers: macros, and the last function of each module for the next.
kch = HEADER + ["extern int f%04d(int a, int b);" % last_function(m) for m in range(modules)]
write(os.path.join(kit, "bench.kch"), kch)
write(os.path.join(c, "bench.h"), HEADER + ["int f%04d(int a, int b);" % last_function(m) for m in range(modules)]
      + ["void t%04d(void);" % n for n in range(funcs) if is_task(n)])

tasks = []
for m in range(modules):
    for side, ext, folder in ((False, "kcs", kit), (True, "c", c)):
        lines = ["/* Module %d of the benchmark project. */" % m,
                 '#include "%s"' % ("bench.h" if side else "bench.kch"), "", "int g%02d = 0;" % m, ""]
        for n in module_range(m):
            lines += body(n, m, is_task(n), side)
        write(os.path.join(folder, "mod%02d.%s" % (m, ext)), lines)
    tasks += ["t%04d" % n for n in module_range(m) if is_task(n)]

# Kit: the definition file's screen uses every task; make files per stage.
write(os.path.join(kit, "proj.def"), ["[Project]", "ProjectNumber=1", "", "[Screen]", "Main=1", "",
                                      "[UseTask]", "Main=" + ",".join("_" + t for t in tasks)])
names = ["mod%02d" % m for m in range(modules)]
stages = {
    "prc": ["$(PRC) %s.kcs" % n for n in names],
    "cmp": ["$(CMP) %s.tmp" % n for n in names],
    "asm": ["$(ASM) /d %s.kas %s.obj proj.def" % (n, n) for n in names],
    "link": ["$(LINK) /d proj " + "+".join(n + ".obj" for n in names)],
}
for stage, lines in stages.items():
    write(os.path.join(kit, stage + ".mak"), lines)
write(os.path.join(kit, "build.mak"), sum(stages.values(), []))

# C: main calls every task; one memory bank per module's code.
write(os.path.join(c, "main.c"), ['#include "bench.h"', "", "int main(void)", "{"]
      + ["    t%s();" % t[1:] for t in tasks] + ["    return 0;", "}"])
cfg = ["SYMBOLS {", "    __STACKSIZE__: type = weak, value = $0800;", "    __STACKSTART__: type = weak, value = $F000;",
       "}", "MEMORY {", "    ZP: file = \"\", define = yes, start = $0080, size = $001F;",
       "    MAIN: file = %O, start = $0800, size = $7800;"]
cfg += ["    B%02d: file = %%O, start = $8000, size = $7000;" % m for m in range(modules)]
cfg += ["}", "SEGMENTS {", "    ZEROPAGE: load = ZP, type = zp;", "    STARTUP: load = MAIN, type = ro, optional = yes;",
        "    LOWCODE: load = MAIN, type = ro, optional = yes;", "    ONCE: load = MAIN, type = ro, optional = yes;",
        "    CODE: load = MAIN, type = ro;", "    RODATA: load = MAIN, type = ro;", "    DATA: load = MAIN, type = rw;",
        "    BSS: load = MAIN, type = bss, define = yes;"]
cfg += ["    C%02d: load = B%02d, type = ro;" % (m, m) for m in range(modules)]
cfg += ["}", "FEATURES {",
        "    CONDES: type = constructor, label = __CONSTRUCTOR_TABLE__, count = __CONSTRUCTOR_COUNT__, segment = ONCE;",
        "    CONDES: type = destructor, label = __DESTRUCTOR_TABLE__, count = __DESTRUCTOR_COUNT__, segment = RODATA;",
        "    CONDES: type = interruptor, label = __INTERRUPTOR_TABLE__, count = __INTERRUPTOR_COUNT__,"
        " segment = RODATA, import = __CALLIRQ__;", "}"]
write(os.path.join(c, "bench.cfg"), cfg)
write(os.path.join(c, "build.sh"), ["cc65 -t none --code-name C%02d -o %s.s %s.c" % (m, n, n) for m, n in enumerate(names)]
      + ["cc65 -t none -o main.s main.c"]
      + ["ca65 -t none -o %s.o %s.s" % (n, n) for n in names + ["main"]]
      + ["ld65 -C bench.cfg -o bench.bin %s none.lib" % " ".join(n + ".o" for n in names + ["main"])])
print(sum(1 for f in os.listdir(kit) if f.endswith(".kcs")), "modules,",
      sum(open(os.path.join(kit, f)).read().count("\n") for f in os.listdir(kit) if f.endswith((".kcs", ".kch"))),
      "lines")
