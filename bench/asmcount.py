#!/usr/bin/env python3
"""Counts the instructions the kit's assembler executes beside those of ca65,
with valgrind's callgrind, which does not depend on the machine's load.

The project is genchain.py's at half, full, double and four times its size
(1,000 to 8,000 functions). The kit side: narv32 preprocesses and compiles
the modules, then one narv32 run assembles them (asm.mak); its count is the
whole run and, apart, the part spent inside the assembler itself
(KoAsm::Compile). The peer side: cc65 -O writes the assembler text of the
equivalent C program and ca65 assembles each file, one process per file; its
count is the sum over those processes. Each line prints both counts and
their ratio.
Usage: bench/asmcount.py [BUILD_DIR] [SIZES...]  (default: build; a build
without sanitizers gives meaningful counts). Needs valgrind and cc65
(apt-get install valgrind cc65)."""
import os
import re
import shutil
import subprocess
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
args = sys.argv[1:]
build = os.path.abspath(args.pop(0) if args and not args[0].isdigit() else os.path.join(here, "..", "build"))
sizes = [int(a) for a in args] or [1000, 2000, 4000, 8000]
narv = os.path.join(build, "bin", "narv32")
if not os.access(narv, os.X_OK):
    sys.exit("no %s: build the kit first" % narv)
for tool in ("cc65", "ca65", "valgrind"):
    if not shutil.which(tool):
        sys.exit("%s not found: apt-get install cc65 valgrind" % tool)

ENV = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}


def run(argv, cwd):
    p = subprocess.run(argv, cwd=cwd, env=ENV, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    if p.returncode != 0:
        log = os.path.join(cwd, "message.log")
        more = open(log, errors="replace").read() if os.path.exists(log) else ""
        sys.exit("%s failed (exit %d):\n%s%s" % (" ".join(argv), p.returncode, p.stderr.decode(errors="replace"), more))


def counted(argv, cwd, toggle=None, reset=None):
    """Instructions of one process under callgrind: (whole run, inside `toggle` or None)."""
    out = os.path.join(cwd, "callgrind.out.bench")
    base = ["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out]
    if reset:
        reset()
    run(base + argv, cwd)
    whole = summary(out)
    inside = None
    if toggle:
        if reset:
            reset()
        run(base + ["--toggle-collect=" + toggle] + argv, cwd)
        inside = summary(out)
    os.remove(out)
    return whole, inside


def summary(path):
    for line in open(path):
        m = re.match(r"(summary|totals): (\d+)", line)
        if m:
            return int(m.group(2))
    sys.exit("no totals in " + path)


def narv_make(kit, make):
    return [narv, "-visible=false", "-path=" + kit + "/", "-make=" + make]


work = tempfile.mkdtemp(prefix="asmcount.")
try:
    print("%8s %14s %14s %14s %8s %8s" % ("functions", "kit asm run", "KoAsm::Compile", "ca65 (sum)", "run/ca65",
                                          "asm/ca65"))
    for funcs in sizes:
        folder = os.path.join(work, "f%d" % funcs)
        subprocess.run([sys.executable, os.path.join(here, "genchain.py"), folder, str(funcs)], check=True,
                       stdout=subprocess.DEVNULL)
        kit, c = os.path.join(folder, "kit"), os.path.join(folder, "c")
        for stage in ("prc", "cmp"):
            run(narv_make(kit, stage + ".mak"), kit)
        # Each count starts from the definition file as the compiler left it.
        definition = os.path.join(kit, "proj.def")
        shutil.copy(definition, definition + ".orig")
        reset = lambda: shutil.copy(definition + ".orig", definition)
        kit_run, kit_asm = counted(narv_make(kit, "asm.mak"), kit, "KoAsm::Compile*", reset)
        log = open(os.path.join(kit, "message.log"), errors="replace").read()
        if log.strip():
            sys.exit("the kit's assembler reported:\n" + log)

        peer = 0
        for line in open(os.path.join(c, "build.sh")).read().splitlines():
            argv = line.split()
            if argv and argv[0] == "cc65":
                run(argv[:1] + ["-O"] + argv[1:], c)
        for line in open(os.path.join(c, "build.sh")).read().splitlines():
            argv = line.split()
            if argv and argv[0] == "ca65":
                peer += counted(argv, c)[0]
        print("%8d %14d %14d %14d %8.2f %8.2f" % (funcs, kit_run, kit_asm, peer, kit_run / peer, kit_asm / peer))
    print("kit asm run: the whole narv32 run of asm.mak (start-up and make included);")
    print("KoAsm::Compile: the assembler's own part of it; ca65: one process per module.")
finally:
    shutil.rmtree(work)
