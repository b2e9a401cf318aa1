# Make file of the sample project, run by
#   narv32 -visible=false -path=<project folder> -make=demo.mak
# The build driver runs its file steps and rules; the preprocessor, compiler,
# assembler and linker steps join this file as those tools are built.
@path_src=src
@path_tmp=tmp
@path_dst=out

# Back up the definition file before a build writes keys into it.
$(FILE) /d demo.bak
$(FILE) /c demo.def demo.bak

# Keep a snapshot of the main source whenever it changed.
tmp/main.bak: src/main.kcs
$(FILE) /c main.kcs main.bak
# The same rule again finds the snapshot up to date and skips its copy.
tmp/main.bak: src/main.kcs
$(FILE) /c main.kcs main.bak

# Declare the identifiers of the definition file for the sources (src/narv.kch).
$(HDR) demo.def

# Preprocess the main source into tmp/main.tmp for the compiler.
$(PRC) main.kcs
# Compile it into the assembler text tmp/main.kas.
$(CMP) main.tmp
