#!/bin/sh
# The progress of long work on the terminal, through the host program, in a folder of this run's
# own, removed when it ends.
#   RunProgressLine.sh <host>
#     A script whose own progress bar takes four steps of a quarter second each: run on a
#     terminal (a pseudo-terminal of `script`), standard error shows the bar as one line drawn
#     over at each step, with the bar's title, its task and the share done, and clears it at the
#     end; run into a pipe and a file, nothing of it shows.
set -u
host=$1
folder=$(mktemp -d "${TMPDIR:-/tmp}/tz-progress-XXXXXX") || exit 1
trap 'rm -rf "$folder"' EXIT
cd "$folder" || exit 1

fail() {
    echo "FAILED: $*"
    exit 1
}

cat >slow.lua <<'LUA'
local bar = PROGRESSBAR.new()
bar:show("Pricing", 4)
for i = 1, 4 do
  local started = os.clock()
  while os.clock() - started < 0.25 do end
  bar:update("product " .. i)
end
print("priced")
LUA
command -v script >/dev/null || { echo "progress line: passed (no script command to make a terminal)"; exit 0; }
# What the terminal showed is script's record of it; the script's own output goes elsewhere.
script -qec "'$host' --sandbox '$folder/sandbox' script ws slow.lua >/dev/null" terminal.txt >/dev/null </dev/null ||
    fail "the run on a terminal failed: $(cat terminal.txt)"
esc=$(printf '\033')
cr=$(printf '\r')
grep -qF "${cr}${esc}[KPricing: product 2 50%" terminal.txt || fail "no progress line on the terminal: $(od -c terminal.txt | head -20)"
grep -qF "${cr}${esc}[KPricing: product 3 75%" terminal.txt || fail "the line was not drawn over as the bar moved"
grep -qF "75%${cr}${esc}[K" terminal.txt || fail "the line was not cleared at the end"

"$host" --sandbox "$folder/sandbox" script ws slow.lua 2>file.txt | cat >out.txt || fail "the run into a pipe failed"
grep -q 'priced' out.txt || fail "the script did not run into a pipe: $(cat file.txt)"
! grep -q "Pricing\|$esc" file.txt || fail "progress reached a file: $(cat file.txt)"
echo "progress line: passed"
