#!/usr/bin/env bash
# kosrc-cli save and expand reading an endless standard input (the zero
# device): each stops at the size a source may have, exits 1 with one line on
# standard error, and save writes no file.
# Usage: kosrc_endless_input.sh KOSRC-CLI
set -u
cli=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
for verb in save expand; do
    (cd "$work" && "$cli" "$verb" "prog.kcs" </dev/zero >"$work/out" 2>"$work/err")
    rc=$?
    [ "$rc" -eq 1 ] || { echo "FAIL [$verb]: exit code $rc"; failures=$((failures + 1)); }
    [ "$(wc -l <"$work/err")" -eq 1 ] && grep -q "larger than a source may be" "$work/err" ||
        { echo "FAIL [$verb]: standard error: $(head -c 300 "$work/err")"; failures=$((failures + 1)); }
    [ ! -s "$work/out" ] || { echo "FAIL [$verb]: wrote to standard output"; failures=$((failures + 1)); }
    rm -f "$work/out" "$work/err"
done
[ -z "$(ls -A "$work")" ] || { echo "FAIL: files left: $(ls -A "$work")"; failures=$((failures + 1)); }
[ "$failures" -eq 0 ] && echo "ok [endless input]"
[ "$failures" -eq 0 ]
