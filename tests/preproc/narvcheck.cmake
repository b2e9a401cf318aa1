# One batch build of the shell on the include case: runs
#   narv32 -visible=false -path=WORK/ -command='$(PRC) [switch] main.kcs'
# and compares what it writes with the case's hand-written expected files.
# Arguments: NARV (program), CASE (fixture folder), WORK (scratch folder),
# MODE (plain, listing, csm, selfinclude, selfmacro or nodef).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(expect_rc 0)
if(MODE STREQUAL "selfinclude")
    file(WRITE ${WORK}/main.kcs "#include \"main.kcs\"\n#include \"main.kcs\"\n")
    set(expect_rc 1)
elseif(MODE STREQUAL "selfmacro")
    file(WRITE ${WORK}/main.kcs "#define M(x) M(x) M(x)\nM(1)\n")
    set(expect_rc 1)
elseif(MODE STREQUAL "nodef")
    file(WRITE ${WORK}/main.kcs "x\n")
    set(expect_rc 1)
else()
    file(COPY ${CASE}/main.kcs ${CASE}/inc.kch DESTINATION ${WORK})
    foreach(name main.kcs inc.kch)
        execute_process(COMMAND touch -m -d "2021-03-04 05:06:07 UTC" ${WORK}/${name})
        execute_process(COMMAND touch -a -d "2021-03-04 05:06:08 UTC" ${WORK}/${name})
    endforeach()
endif()

set(command "$(PRC) main.kcs")
if(MODE STREQUAL "listing")
    set(command "$(PRC) /i main.kcs")
elseif(MODE STREQUAL "csm")
    set(command "$(PRC) /p main.kcs")
elseif(MODE STREQUAL "nodef")
    set(command "$(PRC) /d main.kcs")
endif()

execute_process(
    COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=1700000000
            ${NARV} -visible=false -path=${WORK}/ "-command=${command}"
    WORKING_DIRECTORY ${WORK}
    RESULT_VARIABLE rc TIMEOUT 60)
if(NOT rc EQUAL expect_rc)
    message(FATAL_ERROR "narv32 answered ${rc}, expected ${expect_rc}")
endif()

if(MODE STREQUAL "selfinclude" OR MODE STREQUAL "selfmacro" OR MODE STREQUAL "nodef")
    set(number 4000)
    if(MODE STREQUAL "nodef")
        set(number 4002)  # "/d" without a definition file reads no other profile
    endif()
    file(READ ${WORK}/message.log log)
    if(NOT log MATCHES "Error ${number}")
        message(FATAL_ERROR "no error ${number} in the log: ${log}")
    endif()
    return()
endif()

if(MODE STREQUAL "csm")
    file(READ ${WORK}/main.csm got)
    string(REPLACE "${WORK}" "DIR" got "${got}")
    # No file system lets a test set the creation time.
    string(REGEX REPLACE "(DIR/[^=\n]*)=\"[^\"\n]*\"," "\\1=\"CREATED\"," got "${got}")
    file(READ ${CASE}/expected.csm want)
elseif(MODE STREQUAL "listing")
    file(READ ${WORK}/main.tmp got)
    file(READ ${CASE}/expected.lst want)
else()
    file(READ ${WORK}/main.tmp got)
    file(READ ${CASE}/expected.tmp want)
endif()
if(NOT got STREQUAL want)
    message(FATAL_ERROR "output differs:\n--- got ---\n${got}--- expected ---\n${want}")
endif()
