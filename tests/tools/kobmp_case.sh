#!/usr/bin/env bash
# Runs kobmp-cli for one case folder of tests/fixtures/bitmap/ through
# kovar_case.sh (see there for the folder's files). A file NAME.hex in
# input/ or expected/ stands for the bytes of NAME: pairs of hex digits
# separated by blanks, "#" starting a comment to the end of the line.
# Usage: kobmp_case.sh KOBMP-CLI CASE-FOLDER
set -eu
cli=$1
case_dir=$2
name=$(basename "$case_dir")
here=$(cd "$(dirname "$0")" && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$case_dir" "$work/$name"
# The bytes are written by bash's printf, so the cases need nothing beyond
# the base system; a digit that is not hex or an odd count fails the case.
while IFS= read -r -d '' hex; do
    digits=$(sed 's/#.*//' "$hex" | tr -d ' \t\r\n')
    if [[ ! "$digits" =~ ^([0-9A-Fa-f][0-9A-Fa-f])*$ ]]; then
        echo "kobmp_case: $hex is not pairs of hex digits" >&2
        exit 1
    fi
    printf '%b' "$(sed 's/../\\x&/g' <<< "$digits")" > "${hex%.hex}"
    rm "$hex"
done < <(find "$work/$name" -name '*.hex' -type f -print0)
bash "$here/kovar_case.sh" "$cli" "$work/$name"
