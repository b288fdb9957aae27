#!/bin/sh
# A script's own dialog in the host program, answered by the --user file, in a folder of this
# run's own, removed when it ends, with a web server on 127.0.0.1 of its own.
#   RunAskScript.sh <host>
# Ask.lua fetches a page and prints the status, then asks for a name in a dialog and prints what
# the user typed; cancelled, it prints that.
set -u
folder=$(mktemp -d "${TMPDIR:-/tmp}/tz-ask-XXXXXX") || exit 1
server=
trap '[ -n "$server" ] && kill "$server"; rm -rf "$folder"' EXIT
host=$1
cd "$folder" || exit 1

fail() {
    echo "FAILED: $*"
    exit 1
}

mkdir www && echo hello >www/hello.txt
python3 -c "import http.server, os, sys
os.chdir(sys.argv[1])
server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), http.server.SimpleHTTPRequestHandler)
open(sys.argv[2] + '.part', 'w').write(str(server.server_address[1]))
os.rename(sys.argv[2] + '.part', sys.argv[2])
server.serve_forever()" "$folder/www" "$folder/port" 2>server.log &
server=$!
tries=0
while [ ! -s port ]; do
    tries=$((tries + 1))
    [ "$tries" -le 100 ] || fail "the web server did not start"
    sleep 0.1
done
port=$(cat port)

cat >Ask.lua <<LUA
print((HTTP.get('http://127.0.0.1:$port/hello.txt')))
local dialog = DIALOG.new{title = 'Ask'}
dialog:addwidget{{type = 'statictext', title = 'Your name', left = 10, top = 10, width = 200},
                 {type = 'editbox', id = 'name', left = 10, top = 34, width = 200}}
if dialog:open() then print(dialog:getwidget('name').content) else print('cancelled') end
LUA

# The edit box takes the first widget ID: the static text takes none.
printf 'dialog 497: type 0xE544B "Mira Holt"; ok\n' >typed.txt
"$host" --sandbox "$folder/sandbox" --trace --user typed.txt script ws Ask.lua >out.txt 2>err.txt ||
    { cat out.txt err.txt; fail "the script ended with $?"; }
[ "$(head -n 1 out.txt)" = "200" ] || { cat out.txt err.txt; fail "the page's status was not printed first"; }
[ "$(sed -n 2p out.txt)" = "Mira Holt" ] || { cat out.txt err.txt; fail "the typed name was not printed next"; }
grep -q 'Scripted answers not taken: 0' out.txt || { cat out.txt; fail "the dialog did not take its answer"; }

printf 'dialog 497: type 0xE544B "Mira"; cancel\n' >cancel.txt
"$host" --sandbox "$folder/sandbox" --trace --user cancel.txt script ws Ask.lua >out.txt 2>err.txt ||
    { cat out.txt err.txt; fail "the cancelled script ended with $?"; }
[ "$(sed -n 2p out.txt)" = "cancelled" ] || { cat out.txt err.txt; fail "a cancelled dialog answered true"; }
echo "ask script: passed"
