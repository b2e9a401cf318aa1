#!/bin/sh
# Times the link command on generated object files: 250 to 16,000 tasks in
# 50 to 3,200 modules (each with a screen, a message, a procedure, a global
# word and a variable), then 1,000 to 16,000 variables beside 250 tasks, with
# the definition file used and the cross reference and reference tree
# written, so that every task writes its [Task] key and every variable its
# Index. Prints the best of three runs of each size and the time per task or
# variable, which stays flat when the link grows linearly.
# Usage: bench/link.sh [BUILD_DIR]  (default: build; a build without
# sanitizers gives meaningful times). RUNS=n takes the best of n runs.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
narv=$build/bin/narv32
[ -x "$narv" ] || { echo "no $narv: build the kit first" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

now() { date +%s.%N; }

# best_link DIR: the best of three links of DIR, in seconds.
best_link() {
    dir=$1
    best=""
    for _ in $(seq "${RUNS:-3}"); do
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
    echo "$best"
}

# make_case DIR TASKS MODULES VARIABLES
make_case() {
    python3 "$here/genlink.py" "$1" "$2" "$3" "$4"
    cp "$1/proj.def" "$1/proj.def.orig"
    cp "$1/proj.kvf" "$1/proj.kvf.orig"
}

printf '%6s %8s %10s %10s %14s\n' tasks modules variables seconds "ms per task"
for tasks in 250 500 1000 4000 16000; do
    modules=$((tasks / 5))
    dir=$work/t$tasks
    make_case "$dir" "$tasks" "$modules" "$modules"
    best=$(best_link "$dir")
    keys=$(grep -c '^_t' "$dir/proj.def")
    [ "$keys" -eq "$tasks" ] || { echo "$keys [Task] keys for $tasks tasks" >&2; exit 1; }
    printf '%6d %8d %10d %10.3f %14.3f\n' "$tasks" "$modules" "$modules" "$best" \
        "$(awk -v t="$best" -v n="$tasks" 'BEGIN { print t * 1000 / n }')"
done

echo
# Variables: 250 tasks in 50 modules, the variables spread over the modules;
# every variable gets its Index key in the variable file.
printf '%6s %8s %10s %10s %14s\n' tasks modules variables seconds "ms per var"
for variables in 1000 2000 4000 8000 16000; do
    dir=$work/v$variables
    make_case "$dir" 250 50 "$variables"
    best=$(best_link "$dir")
    keys=$(grep -c '^Index=' "$dir/proj.kvf")
    [ "$keys" -eq "$variables" ] || { echo "$keys Index keys for $variables variables" >&2; exit 1; }
    printf '%6d %8d %10d %10.3f %14.3f\n' 250 50 "$variables" "$best" \
        "$(awk -v t="$best" -v n="$variables" 'BEGIN { print t * 1000 / n }')"
done
