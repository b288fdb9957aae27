#!/bin/sh
# Damaged documents drawn through the host program, in a folder of this run's own, removed when
# it ends.
#   RunDamagedDocuments.sh <host> <folder of damaged documents> <name>...
#     Each named file (a group inside itself, a member listed twice on each level, an element
#     or a column inside itself) is dumped with --png and --pdf and exported by a script's
#     exportFile: each job ends in time with status 0, its PDF reads as one and its pictures
#     are written.
set -u

fail() {
    echo "FAILED: $*"
    exit 1
}

# Runs the host with a bound on its time; its output in out.txt, its errors in err.txt, its
# status in $status.
run() {
    timeout 120 "$host" --sandbox "$folder/sandbox" "$@" >out.txt 2>err.txt
    status=$?
}

host=$1
seeds=$2
shift 2
folder=$(mktemp -d "${TMPDIR:-/tmp}/tz-damaged-XXXXXX") || exit 1
trap 'rm -rf "$folder"' EXIT
cd "$folder" || exit 1

for name in "$@"; do
    cp "$seeds/$name" "$name.tzdoc" || fail "no damaged document $name"
    run dump "$name.tzdoc" --png "$name-spreads" --pdf "$name.pdf"
    [ "$status" -eq 0 ] || fail "dump --png --pdf of $name ended with status $status: $(tail -5 err.txt)"
    pdftotext "$name.pdf" - >/dev/null 2>&1 || fail "the PDF of $name does not read"
    ls "$name-spreads"/*.png >/dev/null 2>&1 || fail "no picture of $name's spreads"
    printf "local doc = getdom():open('%s/%s.tzdoc')\ndoc:exportFile('%s/%s-script.pdf')\n" \
        "$folder" "$name" "$folder" "$name" >export.lua
    run script ws export.lua
    [ "$status" -eq 0 ] || fail "exportFile of $name ended with status $status: $(tail -5 err.txt)"
    pdftotext "$name-script.pdf" - >/dev/null 2>&1 || fail "the exported PDF of $name does not read"
done
echo "damaged documents: passed"
