#!/usr/bin/env bash
# The formatting check on scratch files: it lists exactly the unformatted
# files and answers 1, answers 0 when all are formatted, 2 for a missing path,
# and changes no file. Argument: the check script.
set -uo pipefail
check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/src/sub"
printf 'int Add(int a, int b) {\n    return a + b;\n}\n' > "$work/src/good.cpp"
printf '#pragma once\n\nstruct KoPoint {\n    int x = 0;\n};\n' > "$work/src/sub/good.h"
printf 'int  Add(int a,int b){return a+b;}\n' > "$work/src/bad.cpp"
printf 'struct  KoPoint{int x;};\n' > "$work/src/sub/bad.h"
printf 'not C++ at all {{{\n' > "$work/src/notes.txt"
before=$(cat "$work"/src/bad.cpp "$work"/src/sub/bad.h)

fail() {
    echo "check-format test: $*" >&2
    exit 1
}

out=$("$check" "$work/src" 2>/dev/null)
rc=$?
[ $rc -eq 1 ] || fail "a folder with unformatted files answered $rc"
expected=$(printf '%s\n' "$work/src/bad.cpp" "$work/src/sub/bad.h")
[ "$out" = "$expected" ] || fail "listed:\n$out\nexpected:\n$expected"
[ "$(cat "$work"/src/bad.cpp "$work"/src/sub/bad.h)" = "$before" ] || fail "a flagged file was changed"

out=$("$check" "$work/src/good.cpp" "$work/src/sub/good.h" 2>/dev/null)
rc=$?
[ $rc -eq 0 ] || fail "formatted files answered $rc"
[ -z "$out" ] || fail "formatted files were listed: $out"

"$check" "$work/src/missing.cpp" >/dev/null 2>&1
rc=$?
[ $rc -eq 2 ] || fail "a missing path answered $rc"
echo "check-format test: passed"
