#!/bin/sh
# The versions job from the data, its output folder one of this run's own, removed when it ends.
#   RunVersionsOutput.sh <host> <example> [<versions file>]
#     The document's versions not set up: the panel's drop-down chooses the versions.csv data
#     source, the set-up dialog (450) makes them frame-based with the example's assets, the
#     asset bank is synchronised and DE and FR (rows selected) paginated; then FR's row alone is
#     selected and "Output Selected Versions..." writes it through dialog 455 into the folder.
#     Exactly one file, FR's, is written, named with ".pdf"; pdftotext reads in it the Name of
#     every FR record of versions.csv (each asset is filled from its own version's record) and
#     no name that only DE's records have; the layers show as before the output. The job's
#     output is printed. With a versions file, a copy of the example holds it as its
#     versions.csv, as a user's own catalogue would.
set -u
folder=$(mktemp -d "${TMPDIR:-/tmp}/tz-versions-output-XXXXXX") || exit 1
trap 'rm -rf "$folder"' EXIT
host=$1 example=$2
if [ $# -ge 3 ]; then
    cp -R "$example" "$folder/example" && cp "$3" "$folder/example/versions.csv" || exit 1
    example="$folder/example"
fi

fail() {
    echo "RunVersionsOutput.sh: $*"
    exit 1
}

mkdir "$folder/OUT"
cat >"$folder/user.txt" <<LINES
panel Versions: choose 0x8cc83 "Market Versions"
dialog 450: choose 0xe548f "Frame-based"; choose 0x146c99 "Version"; choose 0x8cc9e "Page"; choose 0x8cc9f "Position"; choose 0x8cca0 "Asset"; set 0x8ccc6 "$example/assets"; ok
panel Versions: flyout
menu "Versions Set-Up..."
panel Versions: flyout
menu "Synchronize Asset Bank"
click 100 70
hold shift
click 100 90
hold none
panel Versions: click 0xa429d
click 100 90
dialog 455: set 0x146ceb "$folder/OUT"; ok
panel Versions: flyout
menu "Output Selected Versions..."
LINES
"$host" --sandbox "$folder/sandbox" --user "$folder/user.txt" versions "$example" --unconfigured \
    >"$folder/out.txt" 2>&1 || fail "the versions job failed: $(tail -3 "$folder/out.txt")"
cat "$folder/out.txt"
files=$(ls "$folder/OUT")
[ "$(ls "$folder/OUT" | wc -l)" -eq 1 ] || fail "the output folder holds: $files"
case "$files" in *FR*.pdf) ;; *) fail "the one file written is not FR's PDF: $files" ;; esac
pdftotext "$folder/OUT/$files" "$folder/fr.txt" || fail "pdftotext cannot read $files"
# The Names of a version's records (versions.csv: SKU,Name,Version,...; no quoted commas).
names() {
    awk -F, -v version="$1" 'NR > 1 && $3 == version { print $2 }' "$example/versions.csv"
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
sed -n '/^The versions panel after the --user lines:/,$p' "$folder/out.txt" |
    grep -qF "  versions: DE active shown; FR active shown;" || fail "the layers do not show as before the output"
echo "One file, $files, with FR's names and none of DE's, the layers as before"
