#!/bin/sh
# Times the editors' models on generated projects of 2,500, 10,000 and 40,000
# items through their command-line drivers: the variable model (kovar-cli)
# opening a project and opening and saving it, and the palette model
# (kopal-cli) likewise. Prints the best of three runs in seconds, the time of
# the save alone (open and save less open), the peak memory of the save in
# MB where /usr/bin/time can say it, and the time per 1,000 items, which stays
# flat when the models grow linearly.
# Usage: bench/editors.sh [BUILD_DIR]  (default: build; a build without
# sanitizers gives meaningful times). RUNS=n takes the best of n runs.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
kovar=$build/bin/kovar-cli
kopal=$build/bin/kopal-cli
for p in "$kovar" "$kopal"; do
    [ -x "$p" ] || { echo "no $p: build the kit first" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

now() { date +%s.%N; }

# best DIR CMD...: the best of three runs of a command on fresh copies of the
# project in DIR, in seconds.
best() {
    dir=$1
    shift
    b=""
    for _ in $(seq "${RUNS:-3}"); do
        rm -rf "$dir/run"
        mkdir "$dir/run"
        cp "$dir"/plant.* "$dir/run/"
        t0=$(now)
        (cd "$dir/run" && "$@" >/dev/null) || { echo "failed: $*" >&2; exit 1; }
        t1=$(now)
        t=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.6f", b - a }')
        if [ -z "$b" ] || awk -v t="$t" -v b="$b" 'BEGIN { exit !(t < b) }'; then b=$t; fi
    done
    echo "$b"
}

# peak DIR CMD...: the peak resident memory of one run in MB, "-" when unknown.
peak() {
    dir=$1
    shift
    if [ ! -x /usr/bin/time ]; then echo "-"; return; fi
    rm -rf "$dir/run"
    mkdir "$dir/run"
    cp "$dir"/plant.* "$dir/run/"
    kb=$(cd "$dir/run" && /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1)
    awk -v k="$kb" 'BEGIN { printf "%.1f", k / 1024 }'
}

for model in variables palettes; do
    if [ "$model" = variables ]; then tool=$kovar; file=plant.kvf; else tool=$kopal; file=plant.kpf; fi
    printf '%-9s %7s %8s %8s %8s %8s %14s\n' "$model" items open "open+save" save "MB" "ms per 1,000"
    for n in 2500 10000 40000; do
        dir=$work/$model$n
        python3 "$here/geneditors.py" "$dir" "$n"
        open=$(best "$dir" "$tool" open "$file")
        both=$(best "$dir" "$tool" open "$file" resave)
        mb=$(peak "$dir" "$tool" open "$file" resave)
        save=$(awk -v a="$open" -v b="$both" 'BEGIN { printf "%.3f", b - a }')
        printf '%-9s %7d %8.3f %8.3f %8.3f %8s %14.3f\n' "" "$n" "$open" "$both" "$save" "$mb" \
            "$(awk -v t="$both" -v n="$n" 'BEGIN { print t * 1000000 / n }')"
    done
done
