#!/bin/sh
# Damaged documents drawn through the host program, in a folder of this run's own, removed when
# it ends.
#   RunDamagedDocuments.sh <host> <folder of damaged documents> <name>...
#     Each named file (a group inside itself, a member listed twice on each level, an element
#     or a column inside itself) is dumped with --png and --pdf and exported by a script's
#     exportFile, and a script measures each item of its first page: each job ends in time
#     with status 0 (a dump told the document is damaged with status 1, naming it), its PDF reads as one and its pictures are written. Then groups nested 200,000 deep (the last group of group-inside-itself made
#     the top of a chain of them) are exported by exportFile likewise.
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

# ended_well WHAT: the run ended with status 0; one told the document is damaged (drawn as it
# was repaired) with status 1, naming the damage as its failed step.
ended_well() {
    if grep -q 'is damaged' err.txt; then
        [ "$status" -eq 1 ] && grep -q '^Failed: [^:]*: The document "[^"]*" is damaged' err.txt ||
            fail "$1 ended with status $status: $(tail -5 err.txt)"
    else
        [ "$status" -eq 0 ] || fail "$1 ended with status $status: $(tail -5 err.txt)"
    fi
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
    ended_well "dump --png --pdf of $name"
    pdftotext "$name.pdf" - >/dev/null 2>&1 || fail "the PDF of $name does not read"
    ls "$name-spreads"/*.png >/dev/null 2>&1 || fail "no picture of $name's spreads"
    printf "local doc = getdom():open('%s/%s.tzdoc')\ndoc:exportFile('%s/%s-script.pdf')\n" \
        "$folder" "$name" "$folder" "$name" >export.lua
    run script ws export.lua
    ended_well "exportFile of $name"
    pdftotext "$name-script.pdf" - >/dev/null 2>&1 || fail "the exported PDF of $name does not read"
    cat >bounds.lua <<LUA
local items = getdom():open('$folder/$name.tzdoc'):pages(1):pageItems()
for i = 1, items:count() do
  local b = items:item(i):geometricBounds()
  print('bounds', i, b[1], b[2], b[3], b[4])
end
print('items measured', items:count())
LUA
    run script ws bounds.lua
    ended_well "a script measuring $name's items"
    grep -q "^items measured" out.txt || fail "a script measuring $name's items did not end: $(tail -5 out.txt)"
done
# The chain of groups goes under group uid 11, which holds nothing: each group a stored object
# of one hierarchy slot (its parent, its count of children and their uids).
python3 - "$seeds/group-inside-itself" deep.tzdoc 200000 <<'PY' || fail "no deep document was made"
import struct, sys

source, target, depth = sys.argv[1], sys.argv[2], int(sys.argv[3])
data = open(source, "rb").read()
at = 8


def word():
    global at
    at += 4
    return struct.unpack(">I", data[at - 4:at])[0]


units = word()
at += 2 * units
next_at = at + 4
at += 8
plugins = word()
at += 4 * plugins
count_at = at
objects = word()
head = bytearray(data[:at])
first = struct.unpack(">I", data[next_at:next_at + 4])[0]


def group(uid, parent, children):
    return struct.pack(">IIIIIII", uid, 0xF07400, 1, 0xF07017, 8 + 4 * len(children), parent,
                       len(children)) + b"".join(struct.pack(">I", c) for c in children)


body = []
for _ in range(objects):
    start = at
    uid = word()
    word()
    for _ in range(word()):
        word()
        length = word()
        at += length
    body.append(group(11, 9, [first]) if uid == 11 else data[start:at])
for i in range(depth):
    uid = first + i
    body.append(group(uid, uid - 1 if i else 11, [uid + 1] if i + 1 < depth else []))
struct.pack_into(">I", head, next_at, first + depth)
struct.pack_into(">I", head, count_at, objects + depth)
open(target, "wb").write(bytes(head) + b"".join(body) + data[at:])
PY
printf "local doc = getdom():open('%s/deep.tzdoc')\ndoc:exportFile('%s/deep.pdf')\n" "$folder" "$folder" >export.lua
run script ws export.lua
ended_well "exportFile of groups 200,000 deep"
pdftotext deep.pdf - >/dev/null 2>&1 || fail "the exported PDF of groups 200,000 deep does not read"
echo "damaged documents: passed"
