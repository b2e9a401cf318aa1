# Make file of the sample project, a tank filling station, run by
#   narv32 -visible=false -path=<project folder> -make=demo.mak
# It builds a download image for a 16-bit terminal (out/demo.bin) and one for
# an 8-bit terminal (out/demo8.bin), and lists both. The project's files, the
# ones the editors change included, lie in src/ (src/demo.def with its
# companion, variable, text-list and palette files); the images in out/.
@path_src=src
@path_hdr=src
@path_tmp=tmp
@path_dst=out

# Back up the definition file before a build writes keys into it.
$(FILE) /d demo.bak
$(FILE) /c src/demo.def demo.bak

# Keep a snapshot of the main source whenever it changed: the old snapshot
# goes first, since a copy never writes over an existing file.
tmp/main.bak: src/main.kcs
$(FILE) /d main.bak
tmp/main.bak: src/main.kcs
$(FILE) /c main.kcs main.bak

# Declare the identifiers of the definition file for the sources (src/narv.kch).
$(HDR) src/demo.def

# NARV-C: preprocess with the definition file's defines, then compile.
$(PRC) /d main.kcs main.tmp src/demo.def
$(CMP) main.tmp tmp/main.kas
$(PRC) /d pump.kcs pump.tmp src/demo.def
$(CMP) pump.tmp tmp/pump.kas

# The editors' files become assembler source.
$(VTC) demo.kvf tmp/demovar.kas
$(TTC) demo.ktf tmp/demotxt.kas
$(PTC) demo.kpf tmp/demopal.kas

# 16-bit objects; the assembler enters tasks and variables in src/demo.def.
$(ASM) /c /d tmp/main.kas main.obj src/demo.def
$(ASM) /c /d tmp/pump.kas pump.obj src/demo.def
$(ASM) /c /d /l /m panel.kas panel.obj src/demo.def
$(ASM) /c /d tmp/demovar.kas tmp/demovar.obj src/demo.def
$(ASM) /c tmp/demotxt.kas tmp/demotxt.obj
$(ASM) /c tmp/demopal.kas tmp/demopal.obj

# The 16-bit image with the definition file, cross reference and its listing.
$(LINK) /d /c demo main.obj+pump.obj+panel.obj+tmp/demovar.obj+tmp/demotxt.obj+tmp/demopal.obj src/demo.def
$(INTERPRET) demo.bin

# The same project for an 8-bit terminal (8-bit images hold no palettes). Its
# link numbers tasks and variables in copies of the definition and variable
# files named like its image.
$(VTC) /e demo.kvf tmp/demovar8.kas
$(TTC) /e demo.ktf tmp/demotxt8.kas
$(ASM) /c /e tmp/main.kas main8.obj
$(ASM) /c /e tmp/pump.kas pump8.obj
$(ASM) /c /e panel.kas panel8.obj
$(ASM) /c /e tmp/demovar8.kas tmp/demovar8.obj
$(ASM) /c /e tmp/demotxt8.kas tmp/demotxt8.obj
$(FILE) /d demo8.def
$(FILE) /c src/demo.def demo8.def
$(FILE) /d out/demo8.kvf
$(FILE) /c demo.kvf out/demo8.kvf
$(LINK) /e /d /c demo8 main8.obj+pump8.obj+panel8.obj+tmp/demovar8.obj+tmp/demotxt8.obj
$(INTERPRET) demo8.bin
