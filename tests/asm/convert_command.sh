#!/usr/bin/env bash
# The converters as one-line builds of the real narv32 in batch mode:
# "$(VTC)", "$(TTC)" and "$(PTC)" on the plant project give its golden files.
# Usage: convert_command.sh NARV32 FIXTURES
set -u
narv=$1
fixtures=$2/convert/plant

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$fixtures"/plant.kvf "$fixtures"/plant.ktf "$fixtures"/plant.kpf "$work/"

failures=0
while read -r command input golden; do
    rm -f "$work/plant.kas" "$work/message.log"
    env -u DISPLAY -u WAYLAND_DISPLAY "$narv" -visible=false "-path=$work" "-command=$command $input plant.kas"
    rc=$?
    [ "$rc" -eq 0 ] || { echo "FAIL [$command]: exit code $rc"; failures=$((failures + 1)); }
    [ ! -s "$work/message.log" ] || { echo "FAIL [$command]: log $(cat "$work/message.log")"; failures=$((failures + 1)); }
    cmp -s "$work/plant.kas" "$fixtures/expected/$golden" ||
        { echo "FAIL [$command]: plant.kas differs from $golden"; failures=$((failures + 1)); }
    cmp -s "$work/$input" "$fixtures/$input" || { echo "FAIL [$command]: $input changed"; failures=$((failures + 1)); }
done <<'TABLE'
$(VTC) plant.kvf plantvar.kas
$(TTC) plant.ktf planttxt.kas
$(PTC) plant.kpf plantpal.kas
TABLE

# A variable without a type: the step fails, the output goes to its backup name.
printf '[Variable]\nVariable1=X\n[Variable1]\nIO=1\n' > "$work/bad.kvf"
env -u DISPLAY -u WAYLAND_DISPLAY "$narv" -visible=false "-path=$work" '-command=$(VTC) bad.kvf'
rc=$?
[ "$rc" -eq 1 ] || { echo "FAIL [bad.kvf]: exit code $rc"; failures=$((failures + 1)); }
[ "$(cat "$work/message.log")" == "$work/bad.kvf Error 3061: Invalid variable type!(Variable1) / Variable1" ] ||
    { echo "FAIL [bad.kvf]: log $(cat "$work/message.log")"; failures=$((failures + 1)); }
[ -f "$work/bad.~as" ] && [ ! -e "$work/bad.kas" ] || { echo "FAIL [bad.kvf]: no backup"; failures=$((failures + 1)); }

[ "$failures" -eq 0 ] && echo "PASS"
[ "$failures" -eq 0 ]
