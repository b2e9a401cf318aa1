#!/usr/bin/env bash
# narv32 starts without Qt in batch mode and loads its window module only
# when a window opens.
# Usage: narv_module.sh NARV32 FIXTURES SAMPLE
set -u
narv=$1
fixtures=$2
sample=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$fixtures/project/." "$work/"
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# The program itself names no Qt library.
if readelf -d "$narv" | grep -q 'NEEDED.*Qt'; then
    fail "narv32 links Qt: $(readelf -d "$narv" | grep NEEDED | grep Qt)"
fi

# Batch mode: every library the loader opens is listed; none of them is Qt.
LD_DEBUG=files LD_DEBUG_OUTPUT="$work/batch.ld" \
    "$narv" -visible=false -path="$work" -make=ok.mak >"$work/batch.out" 2>&1
rc=$?
[ "$rc" -eq 0 ] || fail "batch build answered $rc: $(cat "$work/batch.out")"
cat "$work"/batch.ld.* >"$work/batch.libs" 2>/dev/null
grep -q 'file=' "$work/batch.libs" || fail "the loader listed no library (LD_DEBUG unsupported?)"
if grep -q 'libQt6' "$work/batch.libs"; then
    fail "batch mode loaded Qt: $(grep -o 'file=libQt6[^ ]*' "$work/batch.libs" | sort -u | tr '\n' ' ')"
fi
[ -e "$work/message.log" ] || fail "batch build wrote no message log"

# The sample project: every build step it runs starts without Qt too.
cp -r "$sample" "$work/sample"
LD_DEBUG=files LD_DEBUG_OUTPUT="$work/sample.ld" \
    "$narv" -visible=false -path="$work/sample" -make=demo.mak >"$work/sample.out" 2>&1
rc=$?
[ "$rc" -eq 0 ] || fail "the sample's batch build answered $rc: $(cat "$work/sample/message.log")"
[ -s "$work/sample/out/demo.bin" ] || fail "the sample's build made no image"
if cat "$work"/sample.ld.* | grep -q 'libQt6'; then
    fail "the sample's build loaded Qt"
fi

# With a display the window module comes, and the window opens and shows.
rm -f "$work/message.log"
QT_QPA_PLATFORM=offscreen NARV32_TEST_GRAB="$work/window.png" LD_DEBUG=files \
    LD_DEBUG_OUTPUT="$work/window.ld" HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" \
    "$narv" -path="$work" -make=ok.mak >"$work/window.out" 2>&1
rc=$?
[ "$rc" -eq 0 ] || fail "window run answered $rc: $(cat "$work/window.out")"
cat "$work"/window.ld.* >"$work/window.libs" 2>/dev/null
grep -q 'file=.*libnarvwindow' "$work/window.libs" || fail "the window module was not loaded"
grep -q 'file=libQt6Widgets' "$work/window.libs" || fail "the window run loaded no Qt widgets"
[ -s "$work/window.png" ] || fail "no picture of the window"
[ "$(head -c 4 "$work/window.png" | od -An -c | tr -d ' ')" = "211PNG" ] || fail "the picture is no PNG"
[ -e "$work/message.log" ] || fail "the window run built nothing"

[ "$failures" -eq 0 ] || exit 1
echo "ok"
