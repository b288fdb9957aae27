#!/bin/sh
# A script's order form in the host program, answered by the --user file, in a folder of this
# run's own, removed when it ends.
#   RunOrderScript.sh <host>
# Order.lua (400 x 300, no OK or Cancel of its own) prints the name typed, the size chosen with
# its place, the gift box's state and the result; the dialog's picture shows its static text to
# tesseract (without tesseract that check is left out).
set -u
# One thread: tesseract's OpenMP threads of pictures read side by side spin against each other
# for minutes.
export OMP_THREAD_LIMIT=1
folder=$(mktemp -d "${TMPDIR:-/tmp}/tz-order-XXXXXX") || exit 1
trap 'rm -rf "$folder"' EXIT
host=$1
cd "$folder" || exit 1

fail() {
    echo "FAILED: $*"
    exit 1
}

cat >Order.lua <<'LUA'
local d = DIALOG.new{title = 'Order', width = 400, height = 300}
d:addwidget{{type = 'editbox', id = 'name', left = 10, top = 10, width = 200},
            {type = 'editboxpassword', id = 'pin', left = 10, top = 40, width = 200},
            {type = 'menu', id = 'size', left = 10, top = 70, width = 100, menuitems = {'S', 'M', 'L'},
             selectedtext = 'M'},
            {type = 'group', id = 'opts', title = 'Options', left = 10, top = 100, width = 300, height = 60},
            {type = 'checkbox', id = 'gift', title = 'Gift wrap', parentid = 'opts', left = 10, top = 20,
             width = 120},
            {type = 'statictext', title = 'THANK YOU', left = 10, top = 180, width = 300, height = 30},
            {type = 'separator', left = 10, top = 220, width = 300, height = 2},
            {type = 'hyperlinktext', title = 'Help', hyperlink = 'https://example.com/help', left = 10,
             top = 230, width = 100}}
local result = d:open()
local size = d:getwidget('size')
print(d:getwidget('name').content)
print(size.selectedtext)
print(size.selectedindex)
print(tostring(d:getwidget('gift').state))
print('result ' .. tostring(result))
LUA

printf 'dialog 497: type 0xE544B "Ada"; choose 0xE544D "L"; check 0xE5450; png "%s"; ok\n' "$folder/d.png" >user.txt
"$host" --sandbox "$folder/sandbox" --trace --user user.txt script ws Order.lua >out.txt 2>err.txt ||
    { cat out.txt err.txt; fail "the script ended with $?"; }
[ "$(head -n 5 out.txt | tr '\n' ' ')" = "Ada L 3 true result true " ] ||
    { cat out.txt err.txt; fail "the values were not printed"; }
grep -q 'Scripted answers not taken: 0' out.txt || { cat out.txt; fail "the dialog did not take its answer"; }
if command -v tesseract >/dev/null 2>&1; then
    tesseract "$folder/d.png" "$folder/read" --psm 11 >/dev/null 2>&1 || fail "tesseract cannot read the picture"
    grep -q 'THANK YOU' "$folder/read.txt" || fail "the static text is not in the picture: $(cat "$folder/read.txt")"
fi

printf 'dialog 497: type 0xE544B "Ada"; cancel\n' >cancel.txt
"$host" --sandbox "$folder/sandbox" --trace --user cancel.txt script ws Order.lua >out.txt 2>err.txt ||
    { cat out.txt err.txt; fail "the cancelled script ended with $?"; }
[ "$(head -n 1 out.txt)" = "Ada" ] || { cat out.txt err.txt; fail "the typed name was not kept on Cancel"; }
grep -q 'result false' out.txt || { cat out.txt err.txt; fail "a cancelled dialog answered true"; }
echo "order script: passed"
