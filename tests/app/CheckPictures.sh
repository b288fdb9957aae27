#!/bin/sh
# The host program's pictures read back as a person would read them, in a folder of this
# run's own, removed when it ends.
#   CheckPictures.sh panel <host> <example>
#     The panel job with --png: tesseract finds the SKU and product name of every row the
#     job printed from the panel's draw.
set -u
folder=$(mktemp -d "${TMPDIR:-/tmp}/tz-pictures-XXXXXX") || exit 1
trap 'rm -rf "$folder"' EXIT

fail() {
    echo "CheckPictures.sh: $*"
    exit 1
}

mode=$1
shift
case $mode in
panel)
    host=$1 example=$2
    "$host" --sandbox "$folder/sandbox" panel "$example" --png "$folder/panel.png" >"$folder/out.txt" ||
        fail "the panel job failed: $(tail -3 "$folder/out.txt")"
    tesseract "$folder/panel.png" "$folder/read" >/dev/null 2>&1 || fail "tesseract cannot read the picture"
    # The rows after the "from row" line: "  SKU | Name | Price | ...".
    sed -n '/^The catalogue.s panel, from row/,$p' "$folder/out.txt" | sed -n 's/^  \(TB-[0-9]*\) | \([^|]*\) | .*/\1\n\2/p' >"$folder/expected.txt"
    [ -s "$folder/expected.txt" ] || fail "the job printed no rows"
    while IFS= read -r text; do
        grep -qF "$text" "$folder/read.txt" || fail "\"$text\" is not in the picture; tesseract read: $(cat "$folder/read.txt")"
    done <"$folder/expected.txt"
    echo "Every printed row is in the picture: $(tr '\n' ' ' <"$folder/expected.txt")"
    ;;
*)
    echo "CheckPictures.sh: unknown mode $mode"
    exit 2
    ;;
esac
