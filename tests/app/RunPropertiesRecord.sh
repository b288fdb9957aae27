#!/bin/sh
# A frame and a character given a record of properties (`properties`) through the host's
# object model from Lua or JavaScript, in a folder of this run's own removed when it ends: each
# property is kept in the saved document (its point size, font style and label, read back by
# dump and by a second run that opens it); a record with a property the frame has not, a
# wrong type, a value its setter refuses or a read-only property that differs is an error
# naming the object and the property, and changes nothing of the frame.
#   RunPropertiesRecord.sh lua|javascript <host>
set -u
folder=$(mktemp -d "${TMPDIR:-/tmp}/tz-properties-XXXXXX") || exit 1
trap 'rm -rf "$folder"' EXIT
mode=$1 host=$2

fail() {
    echo "FAILED: $*"
    exit 1
}

cd "$folder" || exit 1
case $mode in
lua)
    script=set.lua reread=reread.lua
    cat >set.lua <<'LUA'
local doc = getdom():documents():add({pageWidth = 400, pageHeight = 200, pagesPerDocument = 1})
local frame = doc:pages(1):textFrames():add({geometricBounds = {20, 20, 80, 380}, contents = "Garden Tools"})
frame:properties({pointSize = 30, fontStyle = "Bold", label = "heading"})
frame:characters(1):properties{pointSize = 40}
local copy = doc:pages(1):textFrames():add({geometricBounds = {100, 20, 180, 380}, contents = "Spades"})
for _, wrong in ipairs({
  function() frame:properties{pointSize = 12, bogusProperty = "x"} end,
  function() frame:properties{pointSize = "large"} end,
  function() frame:properties{pointSize = 12, label = "changed", fontStyle = "Oblique"} end,
  function() copy:properties(frame:properties()) end,
}) do
  local ok, message = pcall(wrong)
  print(ok and "no error" or message:gsub("^.-:%d+: ", ""))
end
local all = frame:properties()
print("read", all.pointSize, all.fontStyle, all.label, frame:characters(2):pointSize())
doc:save("Set.tzdoc")
LUA
    cat >reread.lua <<'LUA'
local frame = getdom():open("Set.tzdoc"):pages(1):textFrames(1)
print("reopened", frame:label(), frame:fontStyle(), frame:characters(2):pointSize())
LUA
    ;;
javascript)
    script=set.js reread=reread.js
    cat >set.js <<'JS'
var doc = app.documents.add({pageWidth: 400, pageHeight: 200, pagesPerDocument: 1});
var frame = doc.pages.item(0).textFrames.add({geometricBounds: [20, 20, 80, 380], contents: "Garden Tools"});
frame.properties = {pointSize: 30, fontStyle: "Bold", label: "heading"};
frame.characters.item(0).properties = {pointSize: 40};
var copy = doc.pages.item(0).textFrames.add({geometricBounds: [100, 20, 180, 380], contents: "Spades"});
var wrongs = [
  function () { frame.properties = {pointSize: 12, bogusProperty: "x"}; },
  function () { frame.properties = {pointSize: "large"}; },
  function () { frame.properties = {pointSize: 12, label: "changed", fontStyle: "Oblique"}; },
  function () { copy.properties = frame.properties; }
];
for (var i = 0; i < wrongs.length; i++) {
  try { wrongs[i](); print("no error"); } catch (e) { print(e.message); }
}
var all = frame.properties;
print(["read", all.pointSize, all.fontStyle, all.label, frame.characters.item(1).pointSize].join("\t"));
doc.save("Set.tzdoc");
JS
    cat >reread.js <<'JS'
var frame = app.open("Set.tzdoc").pages.item(0).textFrames.item(0);
print(["reopened", frame.label, frame.fontStyle, frame.characters.item(1).pointSize].join("\t"));
JS
    ;;
*)
    fail "unknown mode $mode"
    ;;
esac
"$host" script workspace "$script" >out.txt 2>err.txt || { cat out.txt err.txt; fail "$script failed"; }
cat out.txt
grep -Eq '^read	40(\.0)?	Bold	heading	30(\.0)?$' out.txt || fail "the frame does not answer the properties it was given"
for expected in 'has no property bogusProperty' 'TextFrame.pointSize' \
    'fontStyle takes a style of its font "Noto Sans"' 'id is read only'; do
    grep -qF -- "$expected" out.txt || fail "no error naming: $expected"
done
grep -q 'no error' out.txt && fail "a wrong record was taken"
"$host" dump Set.tzdoc >dump.txt 2>&1 || { cat dump.txt; fail "Set.tzdoc does not open"; }
grep -q 'run 0 1: 0x1B03 40 pt; 0xF08001 font style Bold' dump.txt &&
    grep -q 'run 1 12: 0x1B03 30 pt; 0xF08001 font style Bold' dump.txt || { cat dump.txt; fail "the saved document does not keep the record"; }
"$host" script workspace "$reread" >reread.txt 2>&1 || { cat reread.txt; fail "$reread failed"; }
grep -Eq '^reopened	heading	Bold	30(\.0)?$' reread.txt || { cat reread.txt; fail "the reopened frame lost its label or style"; }
echo "properties record: $mode passed"
