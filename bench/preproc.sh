#!/bin/sh
# Times the preprocessor's build command on a generated source of about
# 200,000 lines beside GNU cpp on the same input, and prints both times and
# their ratio. Usage: bench/preproc.sh [BUILD_DIR]  (default: build; a build
# without sanitizers gives meaningful times).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
narv=$build/bin/narv32
[ -x "$narv" ] || { echo "no $narv: build the kit first" >&2; exit 1; }
command -v cpp >/dev/null || { echo "GNU cpp not found" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$here/genpreproc.py" "$work/src"

now() { date +%s.%N; }
best() {  # best of three runs of "$@", in seconds
    b=""
    for _ in 1 2 3; do
        t0=$(now); "$@" >/dev/null 2>&1 || true; t1=$(now)
        t=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.6f", b - a }')
        if [ -z "$b" ] || awk -v t="$t" -v b="$b" 'BEGIN { exit !(t < b) }'; then b=$t; fi
    done
    echo "$b"
}

cd "$work/src"
lines=$(wc -l < main.kcs)
prc=$(best "$narv" -visible=false -path="$work/src/" '-command=$(PRC) main.kcs')
[ -s main.tmp ] || { echo "the preprocessor wrote no output" >&2; cat message.log >&2 || true; exit 1; }
gnu=$(best cpp -P main.kcs -o "$work/gnu.out")
printf 'source: %s lines, %s definitions and macros\n' "$lines" "$(cat h*.kch | grep -c '^#define')"
printf '$(PRC):  %.3f s\n' "$prc"
printf 'cpp -P:  %.3f s\n' "$gnu"
printf 'ratio $(PRC) / cpp: %.2f\n' "$(awk -v p="$prc" -v g="$gnu" 'BEGIN { print p / g }')"
