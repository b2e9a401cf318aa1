#!/usr/bin/env bash
# The compiler as a one-line build of the shell: narv32 -visible=false
# -command='$(CMP) prog.tmp' writes prog.kas with an empty message log; a
# source with an error answers 1, logs its line and leaves the output under
# its backup name.
# Usage: narv_command.sh NARV32 FOLDER   (FOLDER holds good.tmp, bad.tmp and
# what each must give)
set -u
narv=$1
folder=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

run() {
    env -u DISPLAY -u WAYLAND_DISPLAY "$narv" -visible=false "-path=$work/" "-command=\$(CMP) prog.tmp" 2>"$work/err"
    rc=$?
}

cp "$folder/good.tmp" "$work/prog.tmp"
run
[ "$rc" -eq 0 ] || fail "good source: exit code $rc ($(cat "$work/err"))"
[ -f "$work/message.log" ] && [ ! -s "$work/message.log" ] || fail "good source: message log not empty"
cmp -s "$folder/good.kas" "$work/prog.kas" || fail "good source: prog.kas differs: $(diff "$folder/good.kas" "$work/prog.kas")"

rm -f "$work/prog.kas" "$work/message.log"
cp "$folder/bad.tmp" "$work/prog.tmp"
run
[ "$rc" -eq 1 ] || fail "bad source: exit code $rc, expected 1"
cmp -s "$folder/bad.log" "$work/message.log" || fail "bad source: message log: $(cat "$work/message.log")"
[ ! -e "$work/prog.kas" ] || fail "bad source: prog.kas left under its own name"
cmp -s "$folder/bad.~as" "$work/prog.~as" || fail "bad source: prog.~as differs"

[ "$failures" -eq 0 ] && echo "PASS"
[ "$failures" -eq 0 ]
