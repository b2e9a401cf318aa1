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

# run_unprivileged ARGS...: run as an ordinary user, so that write protection
# counts also when the tests run as the superuser.
run_unprivileged() {
    if [ "$(id -u)" -ne 0 ]; then
        run "$@"
        return
    fi
    if ! command -v setpriv >/dev/null 2>&1; then
        echo "SKIP [$case_name]: running as the superuser without setpriv"
        exit 77
    fi
    chown -R 65534:65534 "$work"
    env -u DISPLAY -u WAYLAND_DISPLAY setpriv --reuid=65534 --regid=65534 --clear-groups "$narv" "$@" \
        2>"$work.err"
    rc=$?
}

# expect_bytes NAME TEXT: the file holds exactly TEXT.
expect_bytes() {
    [ -f "$work/$1" ] || { fail "missing $1"; return; }
    [ "$(cat "$work/$1"; echo .)" == "$2." ] || fail "$1 holds '$(cat "$work/$1")', expected '$2'"
}

expect_rc() { [ "$rc" -eq "$1" ] || fail "exit code $rc, expected $1 ($(cat "$work.err"))"; }
expect_file() { [ -f "$work/$1" ] || fail "missing $1"; }
expect_no_file() { [ ! -e "$work/$1" ] || fail "unexpected $1"; }
expect_empty_log() {
    [ -f "${1:-$work/message.log}" ] || { fail "no message log"; return; }
    [ ! -s "${1:-$work/message.log}" ] || fail "message log not empty: $(cat "${1:-$work/message.log}")"
}
# expect_log_text TEXT: the message log reads TEXT.
expect_log_text() {
    [ "$(cat "$work/message.log")" == "$1" ] || fail "log: $(cat "$work/message.log")"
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
    # The step wrote nothing: the old output of an earlier build goes to its
    # backup name, so that no later step takes it for a fresh one.
    expect_no_file main.obj
    expect_file main.~bj
    ;;
makefile_is_log)
    # The fresh message log would replace the make file before it is read.
    printf '$(FILE) /c a.kas z.kas\n' > "$work/message.log"
    run -visible=false "-path=$work" -make=message.log
    expect_rc 1
    expect_bytes message.log '$(FILE) /c a.kas z.kas
'
    expect_no_file z.kas
    [ "$(cat "$work.err")" == "$work/message.log Error 7001: Unable to read the file!(the make file is the message log)" ] ||
        fail "standard error: $(cat "$work.err")"
    ;;
readonly_output)
    # A write-protected old output and the old backup stay as they are.
    printf 'int x;\n' > "$work/main.kcs"
    printf 'old output\n' > "$work/main.tmp"
    printf 'old backup\n' > "$work/main.~mp"
    chmod 444 "$work/main.tmp"
    printf '$(PRC) main.kcs\n' > "$work/prc.mak"
    run_unprivileged -visible=false "-path=$work" -make=prc.mak
    expect_rc 1
    expect_log_text "$work/main.kcs Error 4001: Unable to open the file!($work/main.tmp)"
    expect_bytes main.tmp 'old output
'
    expect_bytes main.~mp 'old backup
'
    ;;
output_no_space)
    # An output the file system has no room for: the part written goes, so
    # that the message log saying so still fits. A small file system of the
    # test's own when the system lets it mount one, else a file size limit.
    mkdir "$work/full" "$work/after"
    {
        printf '#define A0 x\n'
        for n in $(seq 1 18); do printf '#define A%d A%d A%d\n' "$n" $((n - 1)) $((n - 1)); done
        printf 'A18 A18\nA18 A18\nA18 A18\nA18 A18\n'
    } > "$work/full/main.kcs"
    printf '$(PRC) main.kcs\n' > "$work/full/prc.mak"
    if unshare -rm true 2>/dev/null; then
        # Four megabytes of output on two megabytes; what is left is copied out
        # before the file system goes with the namespace.
        unshare -rm bash -c 'cp "$1"/* "$2/" && mount -t tmpfs -o size=2m none "$1" && cp "$2"/* "$1/" || exit 9
            env -u DISPLAY -u WAYLAND_DISPLAY "$3" -visible=false "-path=$1/" -make=prc.mak 2>/dev/null
            rc=$?; rm -f "$2"/*; cp -r "$1/." "$2/"; exit $rc' _ "$work/full" "$work/after" "$narv"
        rc=$?
        rm -rf "$work/full"
        mv "$work/after" "$work/full"
    else
        (ulimit -f 1024; trap '' XFSZ; env -u DISPLAY -u WAYLAND_DISPLAY "$narv" -visible=false "-path=$work/full/" \
            -make=prc.mak 2>/dev/null)
        rc=$?
    fi
    expect_rc 1
    [ "$(cat "$work/full/message.log" 2>/dev/null)" == "$work/full/main.kcs Error 4002: Unable to access the file!" ] ||
        fail "log: $(cat "$work/full/message.log" 2>&1)"
    expect_no_file full/main.tmp
    expect_no_file full/main.~mp
    [ -z "$(find "$work/full" -name '.main.tmp.*')" ] || fail "temporary output left: $(ls -a "$work/full")"
    ;;
readonly_folder)
    # An output folder where no file can be created: the old output and backup stay whole.
    printf 'int x;\n' > "$work/main.kcs"
    mkdir "$work/ro"
    printf 'old output\n' > "$work/ro/main.tmp"
    printf 'old backup\n' > "$work/ro/main.~mp"
    printf '@path_tmp=ro\n$(PRC) main.kcs\n' > "$work/prc.mak"
    chmod 555 "$work/ro"
    run_unprivileged -visible=false "-path=$work" -make=prc.mak
    chmod 755 "$work/ro"
    expect_rc 1
    expect_log_text "$work/main.kcs Error 4001: Unable to open the file!(ro/main.tmp)"
    expect_bytes ro/main.tmp 'old output
'
    expect_bytes ro/main.~mp 'old backup
'
    [ "$(ls -A "$work/ro" | wc -l)" -eq 2 ] || fail "ro holds $(ls -A "$work/ro")"
    ;;
directory_output)
    # An output name that is a folder: the folder is neither written nor moved.
    printf 'int x;\n' > "$work/main.kcs"
    mkdir "$work/main.tmp"
    printf 'kept\n' > "$work/main.tmp/inside.txt"
    printf '$(PRC) main.kcs\n' > "$work/prc.mak"
    run -visible=false "-path=$work" -make=prc.mak
    expect_rc 1
    expect_log_text "$work/main.kcs Error 4001: Unable to open the file!($work/main.tmp)"
    expect_bytes main.tmp/inside.txt 'kept
'
    expect_no_file main.~mp
    ;;
linked_outputs)
    # Outputs and the log named through symbolic links replace the linked files; the links stay.
    printf 'int x;\n' > "$work/main.kcs"
    mkdir "$work/real"
    for name in main.tmp main.csm message.log; do
        printf 'old\n' > "$work/real/$name"
        ln -s "real/$name" "$work/$name"
    done
    printf '$(PRC) /p main.kcs\n' > "$work/prc.mak"
    run -visible=false "-path=$work" -make=prc.mak
    expect_rc 0
    for name in main.tmp main.csm message.log; do
        [ -L "$work/$name" ] || fail "$name is no longer a link"
    done
    expect_bytes real/main.tmp '#line 1 main.kcs
#line 1
int x;
'
    grep -q '^\[EOF\]$' "$work/real/main.csm" || fail "real/main.csm: $(cat "$work/real/main.csm")"
    expect_bytes real/message.log ''
    ;;
asm_command)
    run -visible=false "-path=$work" '-command=$(ASM) /d prog.kas'
    expect_rc 0
    expect_empty_log
    expect_file prog.obj
    grep -qx '_count=-1' "$work/prog.def" || fail "no task key in prog.def: $(cat "$work/prog.def")"
    grep -qx 'prog.kas=@prog_kas' "$work/prog.kft" || fail "no module key in prog.kft"
    # A listing named as the source would replace it: refused, the source stays.
    cp "$work/prog.kas" "$work/src.lst"
    run -visible=false "-path=$work" '-command=$(ASM) /l src.lst'
    expect_rc 1
    expect_log_text " Error 7004: Invalid number of parameters!($work/src.lst)"
    cmp -s "$work/prog.kas" "$work/src.lst" || fail "src.lst changed"
    expect_no_file src.obj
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
    expect_log_text ' Error 7005: Write error on file!($(FILE) /c src dst)'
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
