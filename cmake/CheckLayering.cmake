# The layering of the sources: each folder includes only from the folders
# below it, and only the window folders include Qt.
#   support                <- nothing above it
#   toolchain/link         <- support
#   toolchain/asm          <- support, toolchain/link
#   toolchain/compiler     <- support
#   toolchain/preproc      <- support
#   toolchain/make         <- support, every tool
#   shell (Qt-free core)   <- support, toolchain/make, components
#   shell/window, program  <- the same, with Qt
#   components             <- support; toolchain/link/imageblocks.h, the
#                             download image's layout
#   components/qt          <- support, components, Qt
#   editors/common         <- support, components
#   editors/common/qt      <- support, components, editors/common, Qt
#   editors/<name>         <- support, components, editors/common, its own
#                             folder, and of the tool chain only the make
#                             library's exported headers (the editor's model:
#                             every file outside its qt/ and program/ folders)
#   editors/<name>/qt, program  <- the same, with Qt
# Qt is allowed only in the window folders (Qt_FOLDERS below); a file outside
# them includes neither Qt nor a header of a window folder. No editor includes
# another. Every CMake file that looks Qt up asks for it as REQUIRED, so that
# a build without Qt fails instead of leaving programs out.
# Usage: cmake -DROOT=<source tree> -P CheckLayering.cmake; fails with a list
# of the includes that break the rules.

if(NOT ROOT)
    message(FATAL_ERROR "CheckLayering: ROOT not given")
endif()

# The folders whose files may include Qt.
set(qt_folders "^(shell/(window|program)|components/qt|editors/common/qt|editors/[^/]+/(qt|program))/")
# QScintilla is included only by the source editor's control adapter.
set(qsci_allowed "^editors/source/qt/kosrceditcontrol\\.cpp$")
# The make library's exported headers, the editors' one way into the tool chain.
set(make_exports "toolchain/make/komake.h,toolchain/make/narv32make.h")

# path pattern|allowed include prefixes (separated by ","), first match wins;
# "@1@" in a prefix stands for the pattern's first group (the editor's name).
set(layers
    "^support/|support/"
    "^toolchain/link/|support/,toolchain/link/"
    "^toolchain/asm/|support/,toolchain/link/,toolchain/asm/"
    "^toolchain/compiler/|support/,toolchain/compiler/"
    "^toolchain/preproc/|support/,toolchain/preproc/"
    "^toolchain/make/|support/,toolchain/"
    "^shell/|support/,toolchain/make/,shell/,components/"
    "^components/qt/|support/,components/"
    "^components/|support/,components/,toolchain/link/imageblocks.h"
    "^editors/common/|support/,components/,editors/common/"
    "^editors/([^/]+)/|support/,components/,editors/common/,editors/@1@/,${make_exports}")

set(violations "")
file(GLOB_RECURSE sources RELATIVE ${ROOT}
     ${ROOT}/support/* ${ROOT}/toolchain/* ${ROOT}/shell/* ${ROOT}/components/* ${ROOT}/editors/*)
list(FILTER sources INCLUDE REGEX "\\.(h|cpp|inc|l|y)$")
foreach(name ${sources})
    set(allowed "")
    foreach(layer ${layers})
        string(REPLACE "|" ";" parts "${layer}")
        list(GET parts 0 pattern)
        if(name MATCHES "${pattern}")
            list(GET parts 1 allowed)
            string(REPLACE "@1@" "${CMAKE_MATCH_1}" allowed "${allowed}")
            string(REPLACE "," ";" allowed "${allowed}")
            break()
        endif()
    endforeach()
    if(NOT allowed)
        continue()
    endif()
    set(qt_allowed FALSE)
    if(name MATCHES "${qt_folders}")
        set(qt_allowed TRUE)
    endif()

    file(STRINGS ${ROOT}/${name} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line ${includes})
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*$" "\\1" target "${line}")
        if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*<")
            # Qt's headers begin with a capital Q.
            if(target MATCHES "^Q" AND NOT qt_allowed)
                list(APPEND violations "${name}: includes Qt (${target}) outside a window folder")
            endif()
            if(target MATCHES "^Qsci/" AND NOT name MATCHES "${qsci_allowed}")
                list(APPEND violations "${name}: includes QScintilla (${target}) outside SourceEditControl")
            endif()
            continue()
        endif()
        # A project include names its folder; a bare name is a generated file.
        if(NOT target MATCHES "/")
            continue()
        endif()
        if(target MATCHES "${qt_folders}" AND NOT qt_allowed)
            list(APPEND violations "${name}: includes ${target}, a window folder's header")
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

# Qt is looked up as REQUIRED wherever it is looked up.
file(GLOB_RECURSE cmake_files RELATIVE ${ROOT}
     ${ROOT}/support/CMakeLists.txt ${ROOT}/toolchain/CMakeLists.txt ${ROOT}/shell/CMakeLists.txt
     ${ROOT}/components/CMakeLists.txt ${ROOT}/editors/CMakeLists.txt ${ROOT}/tests/CMakeLists.txt
     ${ROOT}/fuzz/CMakeLists.txt ${ROOT}/data/CMakeLists.txt ${ROOT}/cmake/*.cmake)
if(EXISTS ${ROOT}/CMakeLists.txt)
    list(APPEND cmake_files CMakeLists.txt)
endif()
foreach(name ${cmake_files})
    file(STRINGS ${ROOT}/${name} lookups REGEX "find_package[ \t]*\\([ \t]*Qt")
    foreach(line ${lookups})
        if(NOT line MATCHES "[ \t]REQUIRED([ \t)]|$)")
            string(STRIP "${line}" line)
            list(APPEND violations "${name}: looks Qt up without REQUIRED (${line})")
        endif()
    endforeach()
endforeach()

if(violations)
    list(JOIN violations "\n  " text)
    message(FATAL_ERROR "Layering broken:\n  ${text}")
endif()
message(STATUS "Layering kept")
