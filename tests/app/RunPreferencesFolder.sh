#!/bin/sh
# The workspace folder on the Preferences page, through the panel job's scripted user, in a
# folder of this run's own, removed when it ends: the field shows the folder as the file system
# names it; a name that is no whole path is refused by name and the page stays open; a path
# typed as the file system names it is the folder "Show" reveals and the field shows on the
# next opening, and so is one typed in the host's "Volume:..." form.
#   RunPreferencesFolder.sh <host>
set -u
folder=$(mktemp -d "${TMPDIR:-/tmp}/tz-preferences-XXXXXX") || exit 1
trap 'rm -rf "$folder"' EXIT
host=$1

fail() {
    echo "FAILED: $*"
    exit 1
}

mkdir "$folder/My Work" "$folder/Other" || exit 1
printf 'SKU,Name\nA-1,Lamp\n' >"$folder/shop.csv"
hostform="Volume$(printf '%s' "$folder" | tr / :)"
cat >"$folder/preferences.txt" <<USER
menu "Main:Tabrova Zodi:Preferences..."
dialog 0xf11001: cancel
menu "Main:Tabrova Zodi:Preferences..."
dialog 0xf11001: set 0x146c2e "folder"; ok; set 0x146c2e "$folder/My Work"; click 0x8cc7e; ok
menu "Main:Tabrova Zodi:Preferences..."
dialog 0xf11001: set 0x146c2e "$hostform:Other"; ok
menu "Main:Tabrova Zodi:Preferences..."
dialog 0xf11001: cancel
USER
"$host" --sandbox "$folder/sandbox" --trace --user "$folder/preferences.txt" panel "$folder/workspace" \
    --data "Shop=$folder/shop.csv" >"$folder/out.txt" 2>&1 || { cat "$folder/out.txt"; fail "the panel job failed"; }
# The field as each opening closes: the workspace, the folder typed, the one typed in the
# host's form as typed, and that one at the next opening as the file system names it.
grep -F '  edit-box 0x146c2e ' "$folder/out.txt" | sed 's/ selection .*//' >"$folder/shown.txt"
printf '  edit-box 0x146c2e "%s"\n' "$folder/workspace" "$folder/My Work" "$hostform:Other" "$folder/Other" >"$folder/expected.txt"
cmp -s "$folder/shown.txt" "$folder/expected.txt" || { cat "$folder/out.txt"; fail "the field does not show the folders as the file system names them"; }
grep -qF 'alert error icon error "\"folder\" names no folder: give the workspace folder'"'"'s whole path, such as /home/shop/workspace."' "$folder/out.txt" ||
    { cat "$folder/out.txt"; fail "a name that is no path is not refused by name"; }
grep -qF "  show-file \"$hostform:My Work\"" "$folder/out.txt" || { cat "$folder/out.txt"; fail "Show does not reveal the folder typed"; }
grep -q '^Scripted answers not taken: [1-9]' "$folder/out.txt" && { cat "$folder/out.txt"; fail "a step was left"; }
echo "preferences folder passed"
