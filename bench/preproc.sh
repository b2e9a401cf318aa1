#!/bin/sh
# Times the preprocessor's build command on a generated source of about
# 200,000 lines beside GNU cpp on the same input, and prints both times and
# their ratio; with valgrind installed, also the instructions each executes
# (callgrind), which do not depend on the machine's load. Usage:
# bench/preproc.sh [BUILD_DIR] [LINES]  (default: build and 200000; a build
# without sanitizers gives meaningful figures).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
narv=$build/bin/narv32
[ -x "$narv" ] || { echo "no $narv: build the kit first" >&2; exit 1; }
command -v cpp >/dev/null || { echo "GNU cpp not found" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$here/genpreproc.py" "$work/src" "${2:-200000}"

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

# Instructions of a command and the programs it starts, summed.
instructions() {
    rm -f "$work"/cg.*
    valgrind --tool=callgrind --trace-children=yes --callgrind-out-file="$work/cg.%p" "$@" >/dev/null 2>&1 || true
    cat "$work"/cg.* | awk '/^summary:/ { s += $2 } END { printf "%.0f\n", s }'
}
if command -v valgrind >/dev/null; then
    iprc=$(instructions "$narv" -visible=false -path="$work/src/" '-command=$(PRC) main.kcs')
    icpp=$(instructions cpp -P main.kcs -o "$work/gnu.out")
    printf '$(PRC):  %s instructions\n' "$iprc"
    printf 'cpp -P:  %s instructions\n' "$icpp"
    printf 'ratio by instructions: %.2f\n' "$(awk -v p="$iprc" -v g="$icpp" 'BEGIN { print p / g }')"
fi
