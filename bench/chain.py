#!/usr/bin/env python3
"""Times a full build (preprocess, compile, assemble, link) of a generated
project of about 20,000 lines (2,000 small integer functions and tasks, see
genchain.py) with the kit beside the peer chain of the Debian package cc65
(cc65, ca65, ld65) on the equivalent C program, and prints a table: both full
times and their ratio, each stage's time and peak memory, and the kit's full
time for half and double the size.

The kit builds with one make file in one narv32 run; each stage is also timed
on its own (a make file per stage). The peer runs one process per file; a
stage's time is the sum over its processes and its peak memory the largest of
them. Every figure is the best of three runs.
Usage: bench/chain.py [BUILD_DIR]  (default: build; a build without
sanitizers gives meaningful times). Needs cc65 (apt-get install cc65)."""
import os
import shutil
import subprocess
import sys
import tempfile
import time

here = os.path.dirname(os.path.abspath(__file__))
build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "build"))
narv = os.path.join(build, "bin", "narv32")
if not os.access(narv, os.X_OK):
    sys.exit("no %s: build the kit first" % narv)
for tool in ("cc65", "ca65", "ld65"):
    if not shutil.which(tool):
        sys.exit("%s not found: apt-get install cc65" % tool)

ENV = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
RUNS = 3


def run(argv, cwd):
    """Runs one process; returns (seconds, peak resident kilobytes)."""
    t0 = time.perf_counter()
    p = subprocess.Popen(argv, cwd=cwd, env=ENV, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(p.pid, 0)
    seconds = time.perf_counter() - t0
    err = p.stderr.read().decode(errors="replace")
    p.stderr.close()
    p.returncode = os.waitstatus_to_exitcode(status)
    if p.returncode != 0:
        log = os.path.join(cwd, "message.log")
        if os.path.exists(log):
            err += open(log, errors="replace").read()
        sys.exit("%s failed (exit %d):\n%s" % (" ".join(argv), p.returncode, err))
    return seconds, usage.ru_maxrss


def best(commands, cwd, reset=None):
    """Best of RUNS runs of a list of commands: (summed seconds, largest peak kilobytes)."""
    result = None
    for _ in range(RUNS):
        if reset:
            reset()
        seconds, peak = 0.0, 0
        for argv in commands:
            s, k = run(argv, cwd)
            seconds += s
            peak = max(peak, k)
        if result is None or seconds < result[0]:
            result = (seconds, peak)
    return result


def kit_project(work, funcs):
    folder = os.path.join(work, "f%d" % funcs)
    subprocess.run([sys.executable, os.path.join(here, "genchain.py"), folder, str(funcs)], check=True,
                   stdout=subprocess.DEVNULL)
    kit = os.path.join(folder, "kit")
    shutil.copy(os.path.join(kit, "proj.def"), os.path.join(kit, "proj.def.orig"))

    def reset():  # every build starts from the definition file as written
        shutil.copy(os.path.join(kit, "proj.def.orig"), os.path.join(kit, "proj.def"))
    return folder, kit, reset


def narv_make(kit, make):
    return [narv, "-visible=false", "-path=" + kit + "/", "-make=" + make]


def check_kit(kit):
    image = os.path.join(kit, "proj.bin")
    if not os.path.getsize(image):
        sys.exit("the kit wrote no image")
    log = open(os.path.join(kit, "message.log"), errors="replace").read()
    if log.strip():
        sys.exit("the kit's build reported:\n" + log)


def peer_commands(c):
    return [line.split() for line in open(os.path.join(c, "build.sh")).read().splitlines() if line]


work = tempfile.mkdtemp(prefix="chainbench.")
try:
    sizes = {}
    for funcs in (1000, 2000, 4000):
        folder, kit, reset = kit_project(work, funcs)
        sizes[funcs] = best([narv_make(kit, "build.mak")], kit, reset)
        check_kit(kit)
    folder, kit, reset = os.path.join(work, "f2000"), os.path.join(work, "f2000", "kit"), None
    lines = sum(open(os.path.join(kit, f)).read().count("\n") for f in os.listdir(kit) if f.endswith((".kcs", ".kch")))
    empty = os.path.join(kit, "empty.mak")
    open(empty, "w").write("# nothing to do\n")
    startup = best([narv_make(kit, "empty.mak")], kit)

    # The kit's stages, one narv32 run each, in build order.
    shutil.copy(os.path.join(kit, "proj.def.orig"), os.path.join(kit, "proj.def"))
    kit_stage = {}
    for stage in ("prc", "cmp", "asm", "link"):
        saved = os.path.join(kit, "proj.def.stage")
        shutil.copy(os.path.join(kit, "proj.def"), saved)
        kit_stage[stage] = best([narv_make(kit, stage + ".mak")], kit,
                                lambda: shutil.copy(saved, os.path.join(kit, "proj.def")))
    check_kit(kit)

    # The peer: cc65 compiles (with its own preprocessor), ca65 assembles, ld65 links.
    c = os.path.join(folder, "c")
    commands = peer_commands(c)
    lib = os.path.join(os.path.dirname(shutil.which("ld65")), "..", "share", "cc65", "lib", "none.lib")
    commands[-1] = [os.path.normpath(lib) if w == "none.lib" and os.path.exists(lib) else w for w in commands[-1]]
    peer_stage = {tool: best([argv for argv in commands if argv[0] == tool], c) for tool in ("cc65", "ca65", "ld65")}
    peer_full = best(commands, c)
    if not os.path.getsize(os.path.join(c, "bench.bin")):
        sys.exit("ld65 wrote no program")
    peer_pre = best([[a if a != "-o" else "-E" for a in argv if not a.endswith(".s")] for argv in commands
                     if argv[0] == "cc65"], c)

    kit_full = sizes[2000]
    modules = sum(1 for f in os.listdir(kit) if f.endswith(".kcs"))
    print("project: %d modules, %d lines, 2000 functions and tasks" % (modules, lines))
    print()
    print("%-34s %10s %10s %8s" % ("stage", "seconds", "peak MB", "ratio"))
    row = lambda name, r, ratio="": print("%-34s %10.3f %10.1f %8s" % (name, r[0], r[1] / 1024.0, ratio))
    ratio = lambda a, b: "%.2f" % (a[0] / b[0])
    row("kit  full build (one narv32 run)", kit_full, ratio(kit_full, peer_full))
    row("cc65 full chain", peer_full)
    row("kit  preprocess $(PRC)", kit_stage["prc"], ratio(kit_stage["prc"], peer_pre))
    row("cc65 -E (preprocess only)", peer_pre)
    kit_compile = (kit_stage["prc"][0] + kit_stage["cmp"][0], max(kit_stage["prc"][1], kit_stage["cmp"][1]))
    row("kit  compile $(CMP)", kit_stage["cmp"])
    row("kit  preprocess + compile", kit_compile, ratio(kit_compile, peer_stage["cc65"]))
    row("cc65 (preprocess + compile)", peer_stage["cc65"])
    row("kit  assemble $(ASM)", kit_stage["asm"], ratio(kit_stage["asm"], peer_stage["ca65"]))
    row("ca65", peer_stage["ca65"])
    row("kit  link $(LINK)", kit_stage["link"], ratio(kit_stage["link"], peer_stage["ld65"]))
    row("ld65", peer_stage["ld65"])
    row("kit  narv32 start-up (empty make)", startup)
    print()
    print("kit full build by size (linear growth expected):")
    print("%8s %10s %14s" % ("functions", "seconds", "ms per 1000"))
    for funcs, r in sizes.items():
        print("%8d %10.3f %14.1f" % (funcs, r[0], r[0] * 1e6 / funcs))
    print("kit stage times include one narv32 start-up each; the full build pays it once.")
finally:
    shutil.rmtree(work)
