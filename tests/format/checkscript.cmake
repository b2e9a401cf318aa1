# The formatting check on scratch files: it lists exactly the unformatted
# files and answers 1, answers 0 when all are formatted, 2 for a missing path,
# and changes no file.
# Arguments: CHECK (scripts/check-format), WORK (scratch folder).
file(REMOVE_RECURSE ${WORK})
set(src ${WORK}/src)
set(bad_cpp "int  Add(int a,int b){return a+b;}\n")
set(bad_h "struct  KoPoint{int x;};\n")
file(WRITE ${src}/good.cpp "int Add(int a, int b) {\n    return a + b;\n}\n")
file(WRITE ${src}/sub/good.h "#pragma once\n\nstruct KoPoint {\n    int x = 0;\n};\n")
file(WRITE ${src}/bad.cpp "${bad_cpp}")
file(WRITE ${src}/sub/bad.h "${bad_h}")
file(WRITE ${src}/notes.txt "not C++ at all {{{\n")

# expect(WHAT CODE LISTED PATH...): the check over PATH... answers CODE and
# lists exactly LISTED on standard output.
function(expect what code listed)
    execute_process(COMMAND ${CHECK} ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_QUIET)
    if(NOT rc EQUAL code)
        message(FATAL_ERROR "${what} answered ${rc}, expected ${code}")
    endif()
    if(NOT out STREQUAL listed)
        message(FATAL_ERROR "${what} listed:\n${out}expected:\n${listed}")
    endif()
endfunction()

expect("a folder with unformatted files" 1 "${src}/bad.cpp\n${src}/sub/bad.h\n" ${src})
file(READ ${src}/bad.cpp now_cpp)
file(READ ${src}/sub/bad.h now_h)
if(NOT now_cpp STREQUAL bad_cpp OR NOT now_h STREQUAL bad_h)
    message(FATAL_ERROR "a flagged file was changed")
endif()
expect("formatted files" 0 "" ${src}/good.cpp ${src}/sub/good.h)
expect("a missing path" 2 "" ${src}/missing.cpp)
file(REMOVE_RECURSE ${WORK})
message(STATUS "check-format test: passed")
