#!/usr/bin/env bash
# Runs the real narv32 in batch mode without a display for one named case and
# checks its exit code, its message log and the files it leaves.
# Usage: narv_case.sh NARV32 FIXTURES CASE
set -u
narv=$1
fixtures=$2
case_name=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$fixtures/project/." "$work/"

failures=0
fail() {
    echo "FAIL [$case_name]: $*"
    failures=$((failures + 1))
}

# run ARGS...: narv32 without a display; sets rc, keeps standard error in $work.err
run() {
    env -u DISPLAY -u WAYLAND_DISPLAY "$narv" "$@" 2>"$work.err"
    rc=$?
}

expect_rc() { [ "$rc" -eq "$1" ] || fail "exit code $rc, expected $1 ($(cat "$work.err"))"; }
expect_file() { [ -f "$work/$1" ] || fail "missing $1"; }
expect_no_file() { [ ! -e "$work/$1" ] || fail "unexpected $1"; }
expect_empty_log() {
    [ -f "${1:-$work/message.log}" ] || { fail "no message log"; return; }
    [ ! -s "${1:-$work/message.log}" ] || fail "message log not empty: $(cat "${1:-$work/message.log}")"
}
# expect_log NAME [LOG]: the log equals expected/NAME.log with @DIR@ replaced.
expect_log() {
    local log=${2:-$work/message.log}
    local expected
    expected=$(sed "s|@DIR@|$work|g" "$fixtures/expected/$1.log")
    [ -f "$log" ] || { fail "no message log $log"; return; }
    [ "$(cat "$log")" == "$expected" ] || fail "log: '$(cat "$log")' expected: '$expected'"
}

case "$case_name" in
ok)
    run -visible=false "-path=$work" -make=ok.mak
    expect_rc 0
    expect_empty_log
    expect_file b.kas
    expect_no_file never.kas
    expect_no_file c.kas
    expect_file d.kas
    expect_file out/list.lst
    expect_file old.~as
    expect_no_file old.kas
    cmp -s "$work/a.kas" "$work/d.kas" || fail "d.kas differs from a.kas"
    ;;
copy_missing)
    run -visible=false "-path=$work" -make=bad.mak
    expect_rc 1
    expect_log bad
    ;;
unknown_word)
    run -visible=false "-path=$work" -make=unknown.mak
    expect_rc 1
    expect_log unknown
    ;;
asm_missing_source)
    # The assembler cannot open the source; the old object goes to its backup name.
    run -visible=false "-path=$work" -make=asm.mak
    expect_rc 1
    expect_log asm
    expect_file main.~bj
    ;;
asm_command)
    run -visible=false "-path=$work" '-command=$(ASM) /d prog.kas'
    expect_rc 0
    expect_empty_log
    expect_file prog.obj
    grep -qx '_count=-1' "$work/prog.def" || fail "no task key in prog.def: $(cat "$work/prog.def")"
    grep -qx 'prog.kas=@prog_kas' "$work/prog.kft" || fail "no module key in prog.kft"
    ;;
asm_switches)
    # switches and names | exit code | message log ("" for none) | files the step leaves
    while IFS='|' read -r line code log files; do
        rm -f "$work"/prog.obj "$work"/prog.~bj "$work"/prog.map "$work"/prog.lst "$work"/message.log
        run -visible=false "-path=$work" "-command=\$(ASM) $line"
        [ "$rc" -eq "$code" ] || fail "$line: exit code $rc, expected $code"
        [ "$(cat "$work/message.log")" == "$log" ] || fail "$line: log '$(cat "$work/message.log")'"
        for f in $files; do [ -f "$work/$f" ] || fail "$line: no $f"; done
    done <<'TABLE'
/c /d /e /x /l /m prog.kas|0||prog.obj prog.map prog.lst
/E /L prog.kas|0||prog.obj prog.lst
/q prog.kas|1| Error 7003: Invalid parameter!(q)|
prog.kas prog.obj prog.def more|1| Error 7004: Invalid number of parameters!(more)|
prog.kas /l|0||prog.obj
TABLE
    ;;
switch_line)
    run -visible=false -make="$work/switch.mak"
    expect_rc 1
    expect_log switch
    ;;
command)
    cd /
    run -visible=false "-path=$work" '-command="$(FILE) /c a.kas cmd.kas"'
    expect_rc 0
    expect_empty_log
    expect_file cmd.kas
    ;;
command_here)
    cd "$work"
    # The quotes at both ends go; the last name's opening quote still makes one word of it.
    run -visible=false '-command="$(FILE) /c a.kas "my here.kas"'
    expect_rc 0
    expect_empty_log
    expect_file "my here.kas"
    ;;
command_fails)
    run -visible=false "-path=$work" '-command=$(FILE) /c missing.kas x.kas'
    expect_rc 1
    [ "$(cat "$work/message.log")" == ' Error 7005: Write error on file!($(FILE) /c src dst)' ] ||
        fail "log: $(cat "$work/message.log")"
    ;;
unreadable)
    run -visible=false "-path=$work" -make=none.mak
    expect_rc 1
    expect_log none
    ;;
several)
    # The log holds the last build's messages; the earlier failure still counts.
    run -visible=false "-path=$work" -make=bad.mak -make=ok.mak
    expect_rc 1
    expect_empty_log
    expect_file d.kas
    ;;
no_log)
    run -visible=false "-path=$work/nodir/" -command='$(FILE) /c a.kas b.kas'
    expect_rc 1
    grep -q "cannot create the message log" "$work.err" || fail "no report on standard error"
    ;;
directory_make)
    mkdir "$work/proj.d"
    run -visible=false -make="$work/proj.d"
    expect_rc 1
    expect_log directory "$work/proj.d/message.log"
    ;;
noext_make)
    cp "$work/ok.mak" "$work/build"
    run -visible=false -make="$work/build"
    expect_rc 0
    expect_empty_log
    expect_file d.kas
    ;;
no_build)
    cd "$work"
    run -visible=false
    expect_rc 0
    expect_no_file message.log
    ;;
prefix_visible)
    run -visible=falsehood "-path=$work" -make=bad.mak
    expect_rc 1
    expect_log bad
    ;;
*)
    fail "unknown case"
    ;;
esac

[ "$failures" -eq 0 ] && echo "PASS [$case_name]"
[ "$failures" -eq 0 ]
