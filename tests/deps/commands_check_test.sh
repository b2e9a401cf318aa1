#!/usr/bin/env bash
# The command check on scratch scripts: it flags a command that neither the
# package list nor the base system brings (also one not installed at all),
# whether a script or a C++ test starts it, reads the package list, and
# passes the shell's own words, functions, loop names and base commands.
# Argument: the check script.
set -uo pipefail
check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "commands-check test: $*" >&2
    exit 1
}
mkdir -p "$work/tree/sub"
printf 'packages=(\n    cmake\n)\n' > "$work/with-cmake"
printf 'packages=(\n    make\n)\n' > "$work/without-cmake"

cat > "$work/tree/base.sh" <<'SCRIPT'
#!/usr/bin/env bash
set -eu
helper() { sed 's/a/b/' "$1" | tr -d '\n'; }
for item in one two; do
    helper "$item" && echo "$(basename "$item")" # xxd in a comment
done
case "$1" in
    ko-label) env -u DISPLAY cmake --version ;;
esac
echo 'xxd in quotes' "ko-quoted $(date +%s)"
SCRIPT
printf 'int Run() { return std::system("sort -u x >/dev/null"); }\n' > "$work/tree/sub/base_test.cpp"

out=$(bash "$check" "$work/with-cmake" "$work/tree" 2>&1)
[ $? -eq 0 ] || fail "base commands and a listed package were flagged:\n$out"

out=$(bash "$check" "$work/without-cmake" "$work/tree" 2>&1)
[ $? -eq 1 ] || fail "a package missing from the list was not flagged"
[[ "$out" == *"cmake "* ]] || fail "cmake not named:\n$out"

printf '#!/bin/sh\nhead -c 4 "$1" | xxd -r -p | ko-no-such-tool-61 >/dev/null\n' > "$work/tree/sub/planted"
chmod +x "$work/tree/sub/planted"
printf 'FILE* p = popen("ko-missing-viewer-61 -root", "r");\n' > "$work/tree/sub/planted_test.h"
out=$(bash "$check" "$work/with-cmake" "$work/tree" 2>&1)
[ $? -eq 1 ] || fail "planted commands were not flagged"
for name in xxd ko-no-such-tool-61 ko-missing-viewer-61; do
    [[ "$out" == *"commands-check: $name "* ]] || fail "$name not flagged:\n$out"
done
for name in sed tr helper item basename date sort env ko-label ko-quoted head; do
    [[ "$out" != *"commands-check: $name "* ]] || fail "$name flagged:\n$out"
done
echo "commands-check test: passed"
