# The layering check fails on a planted bad include and passes a clean tree.
# Arguments: CHECK (CheckLayering.cmake), WORK (scratch folder).

# file;content pairs: a clean tree, then one bad include per case.
set(clean
    "support/a.h|#include \"support/b.h\"\n#include <string>\n"
    "toolchain/asm/x.cpp|#include \"toolchain/link/y.h\"\n#include \"prcgrammar.h\"\n"
    "toolchain/make/m.cpp|#include \"toolchain/preproc/p.h\"\n"
    "shell/w.cpp|#include <QApplication>\n#include \"toolchain/make/komake.h\"\n")
set(planted
    "support/bad.h|#include \"toolchain/make/komake.h\"\n"
    "support/bad.cpp|  #  include \"toolchain/link/koobjdata.h\"\n"
    "toolchain/link/bad.cpp|#include \"toolchain/asm/koasm.h\"\n"
    "toolchain/asm/bad.cpp|#include \"toolchain/make/maketools.h\"\n"
    "toolchain/preproc/bad.y|#include \"shell/narvstartup.h\"\n"
    "toolchain/compiler/bad.h|#include <QString>\n"
    "toolchain/make/bad.cpp|#include \"shell/narvstartup.h\"\n")

function(write_tree dir entries)
    file(REMOVE_RECURSE ${dir})
    foreach(entry ${entries})
        string(REPLACE "|" ";" parts "${entry}")
        list(GET parts 0 name)
        list(GET parts 1 content)
        string(REPLACE "\\n" "\n" content "${content}")
        file(WRITE ${dir}/${name} "${content}")
    endforeach()
endfunction()

function(run_check dir result output)
    execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${dir} -P ${CHECK}
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    set(${result} ${rc} PARENT_SCOPE)
    set(${output} "${out}${err}" PARENT_SCOPE)
endfunction()

write_tree(${WORK}/clean "${clean}")
run_check(${WORK}/clean rc out)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the clean tree was refused:\n${out}")
endif()

foreach(bad ${planted})
    string(REPLACE "|" ";" parts "${bad}")
    list(GET parts 0 name)
    write_tree(${WORK}/planted "${clean};${bad}")
    run_check(${WORK}/planted rc out)
    if(rc EQUAL 0)
        message(FATAL_ERROR "the planted include in ${name} passed the check")
    endif()
    string(FIND "${out}" "${name}:" at)
    if(at LESS 0)
        message(FATAL_ERROR "the check did not name ${name}:\n${out}")
    endif()
endforeach()
message(STATUS "planted includes refused")
