#!/bin/sh
# A script's own dialog in the host program, answered by the --user file, in a folder of this
# run's own, removed when it ends.
#   RunAskScript.sh <host>
# Ask.lua asks for a name in a dialog and prints what the user typed; cancelled, it prints that.
set -u
folder=$(mktemp -d "${TMPDIR:-/tmp}/tz-ask-XXXXXX") || exit 1
trap 'rm -rf "$folder"' EXIT
host=$1
cd "$folder" || exit 1

fail() {
    echo "FAILED: $*"
    exit 1
}

cat >Ask.lua <<'LUA'
local dialog = DIALOG.new{title = 'Ask'}
dialog:addwidget{{type = 'statictext', title = 'Your name', left = 10, top = 10, width = 200},
                 {type = 'editbox', id = 'name', left = 10, top = 34, width = 200}}
if dialog:open() then print(dialog:getwidget('name').content) else print('cancelled') end
LUA

# The edit box is the dialog's second widget.
printf 'dialog 470: type 0x146d01 "Ada Lovelace"; ok\n' >typed.txt
"$host" --sandbox "$folder/sandbox" --user typed.txt script ws Ask.lua >out.txt 2>err.txt ||
    { cat out.txt err.txt; fail "the script ended with $?"; }
[ "$(head -n 1 out.txt)" = "Ada Lovelace" ] || { cat out.txt err.txt; fail "the typed name was not printed first"; }
grep -q 'Scripted answers not taken: 0' out.txt || { cat out.txt; fail "the dialog did not take its answer"; }

printf 'dialog 470: type 0x146d01 "Ada"; cancel\n' >cancel.txt
"$host" --sandbox "$folder/sandbox" --user cancel.txt script ws Ask.lua >out.txt 2>err.txt ||
    { cat out.txt err.txt; fail "the cancelled script ended with $?"; }
[ "$(head -n 1 out.txt)" = "cancelled" ] || { cat out.txt err.txt; fail "a cancelled dialog answered true"; }
echo "ask script: passed"
