# The command check on scratch scripts: it flags a command that neither the
# package list nor the base system brings (also one not installed at all),
# whether a script or a C++ test starts it, reads the package list, and
# passes the shell's own words, functions, loop names and base commands.
# Arguments: CHECK (commands_check.sh), WORK (scratch folder).
file(REMOVE_RECURSE ${WORK})
file(WRITE ${WORK}/with-cmake "packages=(\n    cmake\n)\n")
file(WRITE ${WORK}/without-cmake "packages=(\n    make\n)\n")
file(WRITE ${WORK}/tree/base.sh [=[
#!/usr/bin/env bash
set -eu
helper() { sed 's/a/b/' "$1" | tr -d '\n'; }
for item in one two; do
    helper "$item" && echo "$(basename "$item")" # xxd in a comment
done
case "$1" in
    ko-label) env -u DISPLAY cmake --version ;;
esac
echo 'xxd in quotes' "ko-quoted $(date +%s)"
]=])
file(WRITE ${WORK}/tree/sub/base_test.cpp "int Run() { return std::system(\"sort -u x >/dev/null\"); }\n")

function(check list expected_rc)
    execute_process(COMMAND bash ${CHECK} ${WORK}/${list} ${WORK}/tree RESULT_VARIABLE rc OUTPUT_VARIABLE out
                    ERROR_VARIABLE out)
    if(NOT rc EQUAL expected_rc)
        message(FATAL_ERROR "with ${list} the check answered ${rc}, expected ${expected_rc}:\n${out}")
    endif()
    set(out "${out}" PARENT_SCOPE)
endfunction()

check(with-cmake 0)
check(without-cmake 1)
string(FIND "${out}" "cmake " at)
if(at LESS 0)
    message(FATAL_ERROR "cmake not named:\n${out}")
endif()

file(WRITE ${WORK}/tree/sub/planted "#!/bin/sh\nhead -c 4 \"$1\" | xxd -r -p | ko-no-such-tool-61 >/dev/null\n")
file(CHMOD ${WORK}/tree/sub/planted PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
file(WRITE ${WORK}/tree/sub/planted_test.h "FILE* p = popen(\"ko-missing-viewer-61 -root\", \"r\");\n")
check(with-cmake 1)
foreach(name xxd ko-no-such-tool-61 ko-missing-viewer-61)
    string(FIND "${out}" "commands-check: ${name} " at)
    if(at LESS 0)
        message(FATAL_ERROR "${name} not flagged:\n${out}")
    endif()
endforeach()
foreach(name sed tr helper item basename date sort env ko-label ko-quoted head)
    string(FIND "${out}" "commands-check: ${name} " at)
    if(at GREATER_EQUAL 0)
        message(FATAL_ERROR "${name} flagged:\n${out}")
    endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
message(STATUS "commands-check test: passed")
