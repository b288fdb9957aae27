#!/bin/sh
# A PDF export that cannot be written whole, through the host program, in a folder of this
# run's own, removed when it ends.
#   RunFailedExport.sh <host>
#     A script makes a document, saves it and exports it as a PDF. Then, on a file system too
#     small for another copy of that PDF (a tmpfs of a private mount namespace), the script's
#     exportFile over the PDF, `dump --pdf` over it and `script --pdf` into a new file each
#     fail naming the file and the system's reason, end with status 1, leave the PDF that was
#     there as it was and no cut or partial file. Where no such file system can be made, that
#     part says so and is left out.
#   RunFailedExport.sh inside <host> <folder>
#     The part on the small file system, run inside the private mount namespace.
set -u

fail() {
    echo "FAILED: $*"
    exit 1
}

# Runs the host; its output in out.txt, its errors in err.txt, its status in $status.
run() {
    "$host" --sandbox "$folder/sandbox" "$@" >out.txt 2>err.txt
    status=$?
}

# The job failed with status 1, naming the file and the system's reason.
failed_naming() {
    [ "$status" -eq 1 ] || fail "$1 ended with status $status: $(cat err.txt out.txt)"
    cat out.txt err.txt | grep -qF "$2 could not be written: No space left on device" ||
        fail "$1 does not say why: $(cat out.txt err.txt)"
    ! grep -q "^PDF written" out.txt err.txt || fail "$1 says it wrote the PDF"
}

if [ "${1:-}" = inside ]; then
    host=$2 folder=$3
    cd "$folder" || exit 1
    small=$folder/small
    # Room for the PDF and one page of memory more: another copy does not fit.
    size=$((($(stat -c %s Lamp.pdf) + 4095) / 4096 * 4 + 4))
    mount -t tmpfs -o "size=${size}k" tmpfs "$small" || { echo "no small file system"; exit 3; }
    cp Lamp.pdf "$small/Lamp.pdf" || fail "the PDF does not fit the small file system"
    before=$(cksum <"$small/Lamp.pdf")
    cat >again.lua <<LUA
local doc = getdom():open('$folder/Lamp.tzdoc')
doc:exportFile('$small/Lamp.pdf')
LUA
    run script ws again.lua
    failed_naming "exportFile" "$small/Lamp.pdf"
    [ "$(cksum <"$small/Lamp.pdf")" = "$before" ] || fail "exportFile changed the PDF that was there"
    run dump Lamp.tzdoc --pdf "$small/Lamp.pdf"
    failed_naming "dump --pdf" "$small/Lamp.pdf"
    [ "$(cksum <"$small/Lamp.pdf")" = "$before" ] || fail "dump --pdf changed the PDF that was there"
    printf "getdom():open('%s/Lamp.tzdoc')\n" "$folder" >front.lua
    run script ws front.lua --pdf "$small/New.pdf"
    failed_naming "script --pdf" "$small/New.pdf"
    [ ! -e "$small/New.pdf" ] || fail "script --pdf left a cut file"
    left=$(ls -A "$small" | tr '\n' ' ')
    [ "$left" = "Lamp.pdf " ] || fail "the small file system holds $left"
    exit 0
fi

host=$1
folder=$(mktemp -d "${TMPDIR:-/tmp}/tz-failed-export-XXXXXX") || exit 1
trap 'rm -rf "$folder"' EXIT
cd "$folder" || exit 1

cat >make.lua <<'LUA'
local doc = getdom():documents():add({pageWidth = 420, pageHeight = 297, pagesPerDocument = 3})
for p = 1, 3 do
  doc:pages(p):textFrames():add({geometricBounds = {36, 36, 260, 380},
    contents = string.rep('Oak Desk Lamp, solid oak base, 49.90 EUR. ', 40)})
end
doc:save('Lamp.tzdoc')
doc:exportFile('Lamp.pdf')
doc:close()
LUA
run script ws make.lua
[ "$status" -eq 0 ] || fail "the document was not made: $(cat err.txt out.txt)"
[ "$(pdfinfo Lamp.pdf | sed -n 's/^Pages: *//p')" = 3 ] || fail "the PDF made first has not 3 pages"

mkdir small
unshare -rm sh "$0" inside "$host" "$folder"
case $? in
0) echo "failed export: passed" ;;
3) echo "failed export: passed (no small file system could be made here)" ;;
*) exit 1 ;;
esac
