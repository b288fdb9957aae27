#!/bin/sh
# The versions of examples/versions output (RunVersionsExample.sh), the output folder one of
# this run's own, removed when it ends.
#   RunVersionsOutput.sh <host> <examples> [<versions file>]
#     After the example's set-up, its pagination of DE and FR, FR's row alone is selected and
#     "Output Selected Versions..." writes it through dialog 455 into the folder. Exactly one
#     file, FR's, is written, named with ".pdf"; pdftotext reads in it the Name of every FR
#     record of versions.csv (each asset is filled from its own version's record) and no name
#     that only DE's records have; the layers show as before the output. The job's output is
#     printed. With a versions file, the example's copy holds it as its versions.csv.
set -u
folder=$(mktemp -d "${TMPDIR:-/tmp}/tz-versions-output-XXXXXX") || exit 1
trap 'rm -rf "$folder"' EXIT
host=$1 examples=$2 versions=${3:-$2/catalogue/versions.csv}

fail() {
    echo "RunVersionsOutput.sh: $*"
    exit 1
}

mkdir "$folder/OUT"
cat >"$folder/more.txt" <<LINES
click 100 90
dialog 455: set 0x146ceb "$folder/OUT"; ok
panel Versions: flyout
menu "Output Selected Versions..."
LINES
sh "$(dirname "$0")/RunVersionsExample.sh" "$host" "$examples" "$folder/more.txt" "$versions" >"$folder/out.txt" 2>&1 ||
    fail "the versions job failed: $(tail -3 "$folder/out.txt")"
cat "$folder/out.txt"
files=$(ls "$folder/OUT")
[ "$(ls "$folder/OUT" | wc -l)" -eq 1 ] || fail "the output folder holds: $files"
case "$files" in *FR*.pdf) ;; *) fail "the one file written is not FR's PDF: $files" ;; esac
pdftotext "$folder/OUT/$files" "$folder/fr.txt" || fail "pdftotext cannot read $files"
# The Names of a version's records (versions.csv: SKU,Name,Version,...; no quoted commas).
names() {
    awk -F, -v version="$1" 'NR > 1 && $3 == version { print $2 }' "$versions"
}
names FR >"$folder/fr-names.txt"
names DE | grep -vxF -f "$folder/fr-names.txt" >"$folder/de-only-names.txt"
[ -s "$folder/fr-names.txt" ] && [ -s "$folder/de-only-names.txt" ] || fail "versions.csv names no FR or no DE-only names"
while IFS= read -r name; do
    grep -qF "$name" "$folder/fr.txt" || fail "FR's \"$name\" is not in $files; pdftotext read: $(cat "$folder/fr.txt")"
done <"$folder/fr-names.txt"
while IFS= read -r name; do
    ! grep -qF "$name" "$folder/fr.txt" || fail "DE's \"$name\" is in $files; pdftotext read: $(cat "$folder/fr.txt")"
done <"$folder/de-only-names.txt"
# The layers after the pagination, the example's last line, and after the output.
paginated=$(grep -c '' "$examples/versions/set-up.txt")
layers() {
    sed -n "$1" "$folder/out.txt" | grep -m1 '^  versions: '
}
before=$(layers "/^After line $paginated /,\$p")
after=$(layers '/^The versions panel after the --user lines:/,$p')
[ -n "$before" ] && [ "$before" = "$after" ] || fail "the layers do not show as before the output: $before / $after"
echo "One file, $files, with FR's names and none of DE's, the layers as before"
