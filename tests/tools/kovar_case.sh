#!/usr/bin/env bash
# Runs kovar-cli for one case folder of tests/fixtures/variables/ and checks
# what it printed and the files it left.
# Usage: kovar_case.sh KOVAR-CLI CASE-FOLDER
#
# The case folder holds
#   input/        the project, copied into an empty work folder (none: empty)
#   args          the command line, one argument a line, run in the work folder
#   status        the exit code expected (0 when missing)
#   expected.out  standard output expected (empty when missing)
#   expected.err  standard error expected (empty when missing)
#   expected/     the files the run must leave, compared whole (@DIR@ filled in)
#   stdin         standard input (empty when missing)
#   no-backup     present when the run rewrites inputs without backups
# In the expected texts @DIR@ stands for the work folder. An input that the
# run rewrote (one under expected/) must have its "~" backup holding its old
# bytes; every other file the run leaves must be an input unchanged.
set -u
cli=$1
case_dir=$2
name=$(basename "$case_dir")

work=$(mktemp -d)
trap 'rm -rf "$work" "$work.out" "$work.err"' EXIT
[ -d "$case_dir/input" ] && cp -r "$case_dir/input/." "$work/"

failures=0
fail() {
    echo "FAIL [$name]: $*"
    failures=$((failures + 1))
}

# The expected text of a file with @DIR@ replaced, and a final dot so that
# trailing line ends count.
expected_text() {
    if [ -f "$1" ]; then sed "s|@DIR@|$work|g" "$1"; fi
    echo .
}

mapfile -t args < "$case_dir/args"
stdin=/dev/null
[ -f "$case_dir/stdin" ] && stdin=$case_dir/stdin
(cd "$work" && "$cli" "${args[@]}" <"$stdin" >"$work.out" 2>"$work.err")
rc=$?
want_rc=0
[ -f "$case_dir/status" ] && want_rc=$(cat "$case_dir/status")
[ "$rc" -eq "$want_rc" ] || fail "exit code $rc, expected $want_rc ($(cat "$work.err"))"

[ "$(cat "$work.out"; echo .)" == "$(expected_text "$case_dir/expected.out")" ] ||
    fail "standard output:
$(cat "$work.out")"
[ "$(cat "$work.err"; echo .)" == "$(expected_text "$case_dir/expected.err")" ] ||
    fail "standard error:
$(cat "$work.err")"

# The backup name of a file: the first character of its extension becomes "~".
backup_of() {
    local file=$1
    local ext=${file##*.}
    echo "${file%.*}.~${ext:1}"
}

declare -A accounted=()
if [ -d "$case_dir/expected" ]; then
    while IFS= read -r -d '' file; do
        rel=${file#"$case_dir/expected/"}
        accounted[$rel]=1
        if [ ! -f "$work/$rel" ]; then
            fail "missing $rel"
        elif grep -q "@DIR@" "$file"; then
            # A file naming the work folder is compared with @DIR@ filled in.
            [ "$(cat "$work/$rel"; echo .)" == "$(expected_text "$file")" ] ||
                fail "$rel differs from the expected file:
$(diff <(sed "s|@DIR@|$work|g" "$file") "$work/$rel")"
        elif ! cmp -s "$file" "$work/$rel"; then
            fail "$rel differs from the expected file:
$(diff "$file" "$work/$rel")"
        fi
    done < <(find "$case_dir/expected" -type f -print0)
fi
while IFS= read -r -d '' file; do
    rel=${file#"$case_dir/input/"}
    if [ -z "${accounted[$rel]:-}" ]; then
        accounted[$rel]=1
        cmp -s "$file" "$work/$rel" || fail "input $rel changed"
    fi
    backup=$(backup_of "$rel")
    if [ -f "$case_dir/expected/$rel" ] && [ ! -e "$work/$backup" ] && [ ! -f "$case_dir/no-backup" ]; then
        fail "no backup $backup of the rewritten $rel"
    elif [ -e "$work/$backup" ] && [ -z "${accounted[$backup]:-}" ]; then
        accounted[$backup]=1
        cmp -s "$file" "$work/$backup" || fail "backup $backup does not hold the old $rel"
    fi
done < <([ -d "$case_dir/input" ] && find "$case_dir/input" -type f -print0)
while IFS= read -r -d '' file; do
    rel=${file#"$work/"}
    [ -n "${accounted[$rel]:-}" ] || fail "unexpected file $rel"
done < <(find "$work" -type f -print0)

[ "$failures" -eq 0 ] || exit 1
echo "ok [$name]"
