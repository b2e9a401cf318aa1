#!/usr/bin/env python3
"""Writes object files for the linker benchmark: MODULES modules with TASKS
tasks in all, frame by frame as the assembler writes them. Each module holds a
screen that starts its tasks and shows a message, the message, its tasks
(each calling the module's procedure and using a global word with an initial
value), the procedure (calling a procedure of the next module, imported), that
procedure, and its variables (VARIABLES in all, at least one a module; one a
module when not given). Also writes proj.def (the tasks' [Task] keys at -1, as the
assembler leaves them) and proj.kvf (the variables).
Usage: genlink.py DIR TASKS MODULES [VARIABLES]"""
import os
import struct
import sys

out_dir = sys.argv[1]
tasks = int(sys.argv[2])
modules = int(sys.argv[3])
variable_count = int(sys.argv[4]) if len(sys.argv) > 4 else modules
if variable_count < modules:
    sys.exit("genlink.py: at least one variable a module")
os.makedirs(out_dir, exist_ok=True)

MODBEGIN, PROCBEGIN, TASKBEGIN, DATABEGIN, SCREENBEGIN, MESSAGEBEGIN = 0x4001, 0x4002, 0x4003, 0x4004, 0x4005, 0x4006
VARIABLEBEGIN = 0x4008
CODE, FIXUP, DATA, IMPORT, EXPORT, VARIABLE = 0x4100, 0x4101, 0x4102, 0x4103, 0x4104, 0x4106
MODEND, PROCEND, TASKEND, DATAEND, SCREENEND, MESSAGEEND, VARIABLEEND = 0x4201, 0x4202, 0x4203, 0x4204, 0x4205, 0x4206, 0x4208
MEMINFO, VERSIONINFO = 0x8002, 0x8003
GLOBAL, PROC, SCREEN_ID = 2, 12, 29
P2, D2, C2 = 0x3270, 0x3264, 0x3263
REF_ADR, REF_VALUE, REF_ID = 0x41, 0x56, 0x49


def frame(kind, payload=b""):
    return struct.pack("<HI", kind, len(payload)) + payload + struct.pack("<H", sum(payload) & 0xFFFF)


def counted(text):
    data = text.encode("latin-1")
    return struct.pack("<H", len(data)) + data


def fixup(position, loc, ref, ref_no, off=0):
    return frame(FIXUP, struct.pack("<IHHII", position, loc, ref, off, ref_no))


per_module = [tasks // modules + (1 if m < tasks % modules else 0) for m in range(modules)]
vars_per_module = [variable_count // modules + (1 if m < variable_count % modules else 0) for m in range(modules)]
task_names = []
variables = []
for m in range(modules):
    nxt = (m + 1) % modules
    f = [frame(VERSIONINFO, bytes([2, 7, 0, 0])), frame(MODBEGIN, counted("m%03d.kas" % m))]
    ref = 1
    names = ["_t%03d_%d()" % (m, t) for t in range(per_module[m])]
    task_names += [n[:-2] for n in names]
    task_refs = list(range(ref, ref + len(names)))
    ref += len(names)
    proc_ref, next_ref, data_ref, msg_ref, var_ref = ref, ref + 1, ref + 2, ref + 3, ref + 4
    ref += 5
    # The screen starts every task of the module and shows the message.
    code = b"".join(b"\x00\x55\x00\x00" for _ in names) + b"\x00\x60\x00\x00"
    f.append(frame(SCREENBEGIN, struct.pack("<IH", ref, m + 1) + counted("S%03d@00" % m)))
    f.append(frame(EXPORT))
    for i, r in enumerate(task_refs):
        f.append(fixup(4 * i + 2, P2, REF_ADR, r))
    f.append(fixup(4 * len(names) + 2, C2, REF_ID, msg_ref))
    f.append(frame(CODE, code))
    f.append(frame(SCREENEND))
    ref += 1
    f.append(frame(MESSAGEBEGIN, struct.pack("<IHH", msg_ref, m + 1, 1) + counted("M%03d@00" % m)))
    f.append(frame(EXPORT))
    f.append(frame(CODE, b"\x00\x61\x00\x00"))
    f.append(fixup(2, C2, REF_ID, var_ref))
    f.append(frame(MESSAGEEND))
    for name, r in zip(names, task_refs):
        f.append(frame(TASKBEGIN, struct.pack("<I", r) + counted(name)))
        f.append(frame(EXPORT))
        f.append(fixup(2, P2, REF_ADR, proc_ref))
        f.append(fixup(6, D2, REF_VALUE, data_ref))
        f.append(frame(CODE, b"\x00\x53\x00\x00\x00\x01\x00\x07\x00\x00\x00\x54"))
        f.append(frame(MEMINFO, struct.pack("<II", 2, 0)))
        f.append(frame(TASKEND))
    # The module's procedure calls the leaf procedure of the next module.
    f.append(frame(PROCBEGIN, struct.pack("<I", proc_ref) + counted("_pa%03d()" % m)))
    f.append(frame(EXPORT))
    f.append(fixup(2, P2, REF_ADR, next_ref))
    f.append(frame(CODE, b"\x00\x53\x00\x00\x00\x54"))
    f.append(frame(MEMINFO, struct.pack("<II", 1, 1)))
    f.append(frame(PROCEND))
    f.append(frame(PROCBEGIN, struct.pack("<I", ref) + counted("_pb%03d()" % m)))
    f.append(frame(EXPORT))
    f.append(frame(CODE, b"\x00\x54"))
    f.append(frame(PROCEND))
    ref += 1
    f.append(frame(DATABEGIN, struct.pack("<IHI", data_ref, GLOBAL, 2) + counted("_g%03d" % m)))
    f.append(frame(EXPORT))
    f.append(frame(DATA, b"\x12\x34\x00\x07"))
    f.append(frame(DATAEND))
    f.append(frame(VARIABLEBEGIN, struct.pack("<IH", 0, 0) + counted("V%03d" % m)))
    f.append(frame(EXPORT))
    var_refs = [var_ref] + list(range(ref, ref + vars_per_module[m] - 1))
    ref += vars_per_module[m] - 1
    for j, r in enumerate(var_refs):
        var = "v%03d" % m if j == 0 else "v%03d_%d" % (m, j)
        variables.append(var)
        f.append(frame(VARIABLE, struct.pack("<I", r) + counted(var + "@00") + struct.pack("<H", 5) + b"c\x00\x02\x01\x00"))
    f.append(frame(VARIABLEEND))
    f.append(frame(IMPORT, struct.pack("<IHI", next_ref, PROC, 0) + counted("_pb%03d()" % nxt)))
    f.append(frame(MODEND))
    with open(os.path.join(out_dir, "m%03d.obj" % m), "wb") as fh:
        fh.write(b"".join(f))

with open(os.path.join(out_dir, "proj.def"), "w") as fh:
    fh.write("[Project]\nProjectNumber=7\n\n[Task]\n")
    fh.write("".join("%s=-1\n" % n for n in task_names))
with open(os.path.join(out_dir, "proj.kvf"), "w") as fh:
    fh.write("[Variable]\nVersion=1\n")
    fh.write("".join("Variable%d=%s\n" % (i, v) for i, v in enumerate(variables)))
    for i in range(len(variables)):
        fh.write("\n[Variable%d]\nType=1\n" % i)
with open(os.path.join(out_dir, "makefile.mak"), "w") as fh:
    fh.write("$(LINK) /d /c /t proj %s\n" % "+".join("m%03d.obj" % m for m in range(modules)))
