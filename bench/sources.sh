#!/bin/sh
# Measures the source editor's model on generated projects of 20,000, 40,000
# and 80,000 tasks (1x, 2x, 4x) through its command-line driver kosrc-cli: the
# placeholder expansion of a whole source (5, 10 and 20 MB, as every save
# does it) and the three project trees of the definition file. Prints for
# each the instructions of one run (perf, or callgrind where perf cannot count
# them), the best time of three runs in seconds, and the instructions per
# task, which stay flat when the work grows linearly.
# Usage: bench/sources.sh [BUILD_DIR]  (default: build; a build without
# sanitizers gives meaningful figures, and callgrind needs one). RUNS=n takes
# the best of n runs.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
cli=$build/bin/kosrc-cli
[ -x "$cli" ] || { echo "no $cli: build the kit first" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

now() { date +%s.%N; }

# instructions CMD...: the instructions of one run, standard input from
# $work/in; "-" when neither perf nor valgrind can count them.
instructions() {
    if perf stat -x, -e instructions:u true >/dev/null 2>"$work/perf" && ! grep -q 'not supported' "$work/perf"; then
        perf stat -x, -e instructions:u -o "$work/perf" "$@" <"$work/in" >/dev/null
        awk -F, '/instructions/ { print $1 }' "$work/perf"
    elif command -v valgrind >/dev/null; then
        valgrind --tool=callgrind --callgrind-out-file="$work/cg" "$@" <"$work/in" >/dev/null 2>"$work/vg"
        awk '/Collected/ { print $4 }' "$work/vg"
    else
        echo "-"
    fi
}

# best CMD...: the best of three runs in seconds, standard input from $work/in.
best() {
    b=""
    for _ in $(seq "${RUNS:-3}"); do
        t0=$(now)
        "$@" <"$work/in" >/dev/null || { echo "failed: $*" >&2; exit 1; }
        t1=$(now)
        t=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.6f", b - a }')
        if [ -z "$b" ] || awk -v t="$t" -v b="$b" 'BEGIN { exit !(t < b) }'; then b=$t; fi
    done
    echo "$b"
}

printf '%-10s %7s %6s %15s %9s %14s\n' work tasks MB instructions seconds "per task"
for n in 20000 40000 80000; do
    dir=$work/plant$n
    python3 "$here/gensources.py" "$dir" "$n"
    mb=$(awk -v s="$(wc -c <"$dir/plant.kcs")" 'BEGIN { printf "%.1f", s / 1048576 }')
    for what in expand tree; do
        if [ "$what" = expand ]; then
            cp "$dir/plant.kcs" "$work/in"
            set -- "$cli" expand "$dir/plant.kcs" -def="$dir/plant.def" -program-dir="$build/bin"
        else
            : >"$work/in"
            set -- "$cli" tree "$dir/plant.def"
        fi
        i=$(instructions "$@")
        t=$(best "$@")
        printf '%-10s %7d %6s %15s %9.3f %14s\n' "$what" "$n" "$mb" "$i" "$t" \
            "$(awk -v i="$i" -v n="$n" 'BEGIN { if (i == "-") print "-"; else printf "%.0f", i / n }')"
    done
done
