#!/bin/sh
# Times the link command on generated object files: 250, 500 and 1,000 tasks
# in 50, 100 and 200 modules (each with a screen, a message, a procedure, a
# global word and a variable), with the definition file used and the cross
# reference and reference tree written, so that every task writes its [Task]
# key and every variable its Index. Prints the best of three runs of each size
# and the time per task, which stays flat when the link grows linearly.
# Usage: bench/link.sh [BUILD_DIR]  (default: build; a build without
# sanitizers gives meaningful times).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
narv=$build/bin/narv32
[ -x "$narv" ] || { echo "no $narv: build the kit first" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

now() { date +%s.%N; }

printf '%6s %8s %10s %14s\n' tasks modules seconds "ms per task"
for tasks in 250 500 1000; do
    modules=$((tasks / 5))
    dir=$work/t$tasks
    python3 "$here/genlink.py" "$dir" "$tasks" "$modules"
    cp "$dir/proj.def" "$dir/proj.def.orig"
    cp "$dir/proj.kvf" "$dir/proj.kvf.orig"
    best=""
    for _ in 1 2 3; do
        # Each run starts from the files as the assembler left them.
        cp "$dir/proj.def.orig" "$dir/proj.def"
        cp "$dir/proj.kvf.orig" "$dir/proj.kvf"
        t0=$(now)
        (cd "$dir" && "$narv" -visible=false -path="$dir/" -make=makefile.mak) || {
            echo "the link failed:" >&2
            cat "$dir/message.log" >&2
            exit 1
        }
        t1=$(now)
        t=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.6f", b - a }')
        if [ -z "$best" ] || awk -v t="$t" -v b="$best" 'BEGIN { exit !(t < b) }'; then best=$t; fi
    done
    [ -s "$dir/proj.bin" ] || { echo "no image written" >&2; exit 1; }
    keys=$(grep -c '^_t' "$dir/proj.def")
    [ "$keys" -eq "$tasks" ] || { echo "$keys [Task] keys for $tasks tasks" >&2; exit 1; }
    printf '%6d %8d %10.3f %14.3f\n' "$tasks" "$modules" "$best" \
        "$(awk -v t="$best" -v n="$tasks" 'BEGIN { print t * 1000 / n }')"
done
