# The layering of the sources: each folder includes only from the folders
# below it, and nothing under toolchain/ includes Qt.
#   support             <- nothing above it
#   toolchain/link      <- support
#   toolchain/asm       <- support, toolchain/link
#   toolchain/compiler  <- support
#   toolchain/preproc   <- support
#   toolchain/make      <- support, every tool
#   shell               <- support, toolchain/make, components (the window's
#                          lock keys)
# Usage: cmake -DROOT=<source tree> -P CheckLayering.cmake; fails with a list
# of the includes that break the rules.

if(NOT ROOT)
    message(FATAL_ERROR "CheckLayering: ROOT not given")
endif()

# folder;allowed include prefixes (separated by ",")
set(layers
    "support|support/"
    "toolchain/link|support/,toolchain/link/"
    "toolchain/asm|support/,toolchain/link/,toolchain/asm/"
    "toolchain/compiler|support/,toolchain/compiler/"
    "toolchain/preproc|support/,toolchain/preproc/"
    "toolchain/make|support/,toolchain/"
    "shell|support/,toolchain/make/,shell/,components/")

set(violations "")
foreach(layer ${layers})
    string(REPLACE "|" ";" parts "${layer}")
    list(GET parts 0 folder)
    list(GET parts 1 allowed)
    string(REPLACE "," ";" allowed "${allowed}")
    file(GLOB_RECURSE sources ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp ${ROOT}/${folder}/*.inc
         ${ROOT}/${folder}/*.l ${ROOT}/${folder}/*.y)
    foreach(source ${sources})
        file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
        file(RELATIVE_PATH name ${ROOT} ${source})
        foreach(line ${includes})
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*$" "\\1" target "${line}")
            if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*<")
                # Qt's headers begin with a capital Q; the tool chain never includes them.
                if(target MATCHES "^Q" AND NOT folder STREQUAL "shell")
                    list(APPEND violations "${name}: includes Qt (${target})")
                endif()
                continue()
            endif()
            # A project include names its folder; a bare name is a generated file.
            if(NOT target MATCHES "/")
                continue()
            endif()
            set(ok FALSE)
            foreach(prefix ${allowed})
                string(FIND "${target}" "${prefix}" at)
                if(at EQUAL 0)
                    set(ok TRUE)
                endif()
            endforeach()
            if(NOT ok)
                list(APPEND violations "${name}: includes ${target}, above its layer")
            endif()
        endforeach()
    endforeach()
endforeach()

if(violations)
    list(JOIN violations "\n  " text)
    message(FATAL_ERROR "Layering broken:\n  ${text}")
endif()
message(STATUS "Layering kept")
