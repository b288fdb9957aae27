#!/bin/sh
# The rules panel's "Update Rules" on a rule that can no longer be placed: examples/first-catalogue's
# "Product Card" placed as frames for one product, then its stored snippet damaged in the
# document's rules; the panel's Update Rules on it tells the user which rule could not be placed,
# in a folder of this run's own (removed when it ends).
#   RunUpdateRulesFailure.sh <host> <example>
set -u
folder=$(mktemp -d "${TMPDIR:-/tmp}/tz-update-rules-XXXXXX") || exit 1
trap 'rm -rf "$folder"' EXIT
host=$1 example=$2
fail() {
    echo "FAILED: $*"
    exit 1
}
cp "$example/Product Card.tzdoc" "$example/products.csv" "$folder/" && cd "$folder" || exit 1
cat >broken.lua <<'LUA'
local app = getdom()
local template = app:open("Product Card.tzdoc")
local rules = template:getProperty("TBtp")
template:close()
local document = app:documents():add({pageWidth = 595, pageHeight = 842, pagesPerDocument = 1})
document:setProperty("TBtp", rules)
local all = SELECTION.new(DATASOURCE.get("Products"):getrecordset())
DOCUMENT.getactive():placerule(1, "Product Card", 36, 36, all:get(1))
local damaged, n = document:getProperty("TBtp"):gsub("<snippet><!%[CDATA%[.-%]%]></snippet>", "<snippet><![CDATA[AAAA]]></snippet>", 1)
document:setProperty("TBtp", damaged)
document:save("Broken.tzdoc")
print(n .. " snippet damaged")
LUA
"$host" --sandbox "$folder/sandbox" script "$folder/workspace" broken.lua --data Products=products.csv --key SKU >made.txt 2>&1 ||
    { cat made.txt; fail "broken.lua failed"; }
grep -qx '1 snippet damaged' made.txt || { cat made.txt; fail "the rule was not damaged"; }
printf 'click 0xe54c1 50 10\npanel 0x146f18: flyout\nmenu "Update Rules"\n' >lines.txt
"$host" --sandbox "$folder/sandbox" --user lines.txt panel "$folder/workspace" --data Products=products.csv \
    --document Broken.tzdoc --rules >run.out 2>&1
grep -q 'menu choose "Update Rules"' run.out || { tail -20 run.out; fail "Update Rules was not chosen"; }
grep -q '^  alert error icon error "These formatting rules could not be placed: Product Card\\n' run.out ||
    { grep ' alert ' run.out; fail "the rule that could not be placed is not told"; }
echo "update rules: the rule not placed is told"
