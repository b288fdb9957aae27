#!/bin/sh
# A script that updates the links that read out of date, in a folder of this run's own, removed
# when it ends: fields of three wines placed and saved by a first run; one wine then gone from
# the file and another repriced, a second run synchronises and updates each out-of-date link's
# frame: the repriced one shows its new price, and the run names once, at its end, the placed
# fields whose record is gone, as the document update's summary names them.
#   RunGoneRecordLinks.sh <host>
set -u
folder=$(mktemp -d "${TMPDIR:-/tmp}/tz-gone-links-XXXXXX") || exit 1
trap 'rm -rf "$folder"' EXIT
host=$1

fail() {
    echo "FAILED: $*"
    exit 1
}

cat >"$folder/place.lua" <<'LUA'
local fields = {"Name", "Price"}
local wines = DATASOURCE.get("Wines"):getrecordset()
local marker = "\u{FEFF}"
local lines = {}
for i = 1, wines:size() do lines[i] = string.rep(marker .. marker, #fields) end
local document = getdom():documents():add({pageWidth = 612, pageHeight = 792, pagesPerDocument = 1})
local frame = document:pages(1):textFrames():add({geometricBounds = {36, 36, 756, 576},
                                                   contents = table.concat(lines, "\r")})
local at = 1
for i = 1, wines:size() do
  for _, field in ipairs(fields) do
    frame:characters(at):setProperty("TBtg", {"2", "Wines", wines:getrecord(i):key(), field})
    frame:characters(at + 1):setProperty("TBtg", {"3", "Wines", wines:getrecord(i):key(), field})
    at = at + 2
  end
  at = at + 1
end
DOCUMENT.getactive():getlinks()[1]:getframe():updatecontent()
LUA
cat >"$folder/update.lua" <<'LUA'
DATASOURCE.get("Wines"):synchronizewithsource()
for _, link in ipairs(DOCUMENT.getactive():getlinks()) do
  if link:isoutofdate() then link:getframe():updatecontent() end
end
for _, link in ipairs(DOCUMENT.getactive():getlinks()) do
  print(link:getkey() .. " " .. link:getfieldname() .. ": " .. link:getcontent())
end
LUA
printf 'SKU,Name,Price\nW-1,Rioja,10\nW-2,Soave,12\nW-3,Fiano,14\n' >"$folder/wines.csv"
"$host" --sandbox "$folder/sandbox" script "$folder/ws" "$folder/place.lua" --data "Wines=$folder/wines.csv" --key SKU \
    --save "$folder/placed.tzdoc" >"$folder/first.txt" 2>&1 || fail "the fields were not placed: $(tail -3 "$folder/first.txt")"
printf 'SKU,Name,Price\nW-1,Rioja,11\nW-3,Fiano,14\n' >"$folder/wines.csv"
"$host" --sandbox "$folder/sandbox" script "$folder/ws" "$folder/update.lua" --data "Wines=$folder/wines.csv" \
    --document "$folder/placed.tzdoc" >"$folder/out.txt" 2>"$folder/err.txt" ||
    fail "the update ended with $?: $(tail -3 "$folder/err.txt")"
grep -qx 'W-1 Price: 11' "$folder/out.txt" || fail "the repriced wine was not updated: $(cat "$folder/out.txt")"
gone='Warning: These placed fields show records their data sources no longer have: "Name" of W-2 (Wines), "Price" of W-2 (Wines)'
[ "$(grep -cF "$gone" "$folder/err.txt")" -eq 1 ] || fail "the gone record's fields are not named once: $(cat "$folder/err.txt")"
echo "gone record links passed"
