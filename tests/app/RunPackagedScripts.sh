#!/bin/sh
# Scripts that come with a package, through the host program, in a folder of this run's own,
# removed when it ends.
#   RunPackagedScripts.sh <host> <example>
#     The catalogue of examples/data-sources is packaged from its panel (package.txt), and the
#     package is given event scripts that run a program (os.execute) and write a file (io) as
#     the data source loads and synchronises. Imported from the File menu (import-package.txt),
#     the import asks whether they may reach the system; answered by default, they run confined
#     on the import and on a later synchronisation: neither reaches the system, and each run
#     says once which scripts run so and where to let them. A script the user then changes is
#     the workspace's own and reaches the system; the one left as it came still does not.
#     Imported with the answer Yes, both reach the system.
set -u

fail() {
    echo "FAILED: $*"
    exit 1
}

host=$1 example=$2
folder=$(mktemp -d "${TMPDIR:-/tmp}/tz-packaged-scripts-XXXXXX") || exit 1
trap 'rm -rf "$folder"' EXIT
cd "$folder" || exit 1
for file in products.csv stock.csv package.txt import-package.txt; do
    cp "$example/$file" . || fail "the example has no $file"
done

# Runs the host on the host folders $sandbox; its output and errors in out.txt, its status in
# $status.
sandbox=$folder/package
run() {
    "$host" --sandbox "$sandbox" "$@" >out.txt 2>&1
    status=$?
}

# What reached the system since the last call, as "EVENT-os EVENT-io ...".
reached() {
    ls marks | sort | tr '\n' ' '
    rm -f marks/*
}

# How many times the run said the data source's scripts run confined.
told() {
    grep -c 'of the data source \\\?"Catalogue\\\?" that came with its package run confined' out.txt
}

run --trace --user package.txt panel workspace --data Catalogue=products.csv
[ "$status" -eq 0 ] || fail "the catalogue was not packaged: $(tail -20 out.txt)"
scripts="$folder/package/Documents/Catalogue Package/Workspace/Catalogue/Scripts"
[ -d "$scripts" ] || fail "the package has no Scripts folder"
mkdir marks
for event in PostLoadDataSource PreSynchronizeWithDataSource; do
    cat >"$scripts/$event.lua" <<LUA
pcall(function() os.execute("touch '$folder/marks/$event-os'") end)
pcall(function() local f = io.open("$folder/marks/$event-io", "w"); f:write("reached"); f:close() end)
LUA
done
echo "DATASOURCE.get('Catalogue'):synchronizewithsource()" >sync.lua
# The host folders as the packaging left them, for the import answered Yes.
cp -R package allowing

run --trace --user import-package.txt panel second-workspace --data Stock=stock.csv --key SKU --sources
[ "$status" -eq 0 ] || fail "the import failed: $(tail -20 out.txt)"
grep -q '"Catalogue" (File)' out.txt || fail "the import brought no Catalogue: $(tail -20 out.txt)"
grep -q 'alert modal .*brings scripts.*"Catalogue\\": PostLoadDataSource.lua PreSynchronizeWithDataSource.lua.* -> 2 (default)' out.txt ||
    fail "the import did not ask about the scripts: $(grep alert out.txt)"
[ "$(told)" = 1 ] || fail "the import told $(told) times that the scripts run confined: $(grep alert out.txt)"
grep -qF "second-workspace/Catalogue/Data/PackagedScripts.xml" out.txt || fail "the import did not say where to let them"
[ -z "$(reached)" ] || fail "the scripts reached the system on the import"

run script second-workspace sync.lua
[ "$status" -eq 0 ] || fail "the synchronisation failed: $(cat out.txt)"
[ -z "$(reached)" ] || fail "the scripts reached the system on a later run"
[ "$(told)" = 1 ] || fail "the later run told $(told) times that the scripts run confined: $(cat out.txt)"

echo "-- checked by its user" >>second-workspace/Catalogue/Scripts/PostLoadDataSource.lua
run script second-workspace sync.lua
[ "$status" -eq 0 ] || fail "the synchronisation after the change failed: $(cat out.txt)"
[ "$(reached)" = "PostLoadDataSource-io PostLoadDataSource-os " ] || fail "the changed script is not the user's own"
grep -q 'run confined, without files, programs or the network: PreSynchronizeWithDataSource.lua' out.txt ||
    fail "the run does not name the script still confined alone: $(cat out.txt)"

{ echo "alert 1"; cat import-package.txt; } >allow.txt
sandbox=$folder/allowing
run --trace --user allow.txt panel third-workspace --data Stock=stock.csv --key SKU
grep -q 'alert modal .*brings scripts.* -> 1 (queued)' out.txt || fail "the import did not take the answer Yes: $(grep alert out.txt)"
[ "$status" -eq 0 ] || fail "the import answered Yes failed: $(tail -20 out.txt)"
[ "$(reached)" = "PostLoadDataSource-io PostLoadDataSource-os " ] || fail "the allowed script did not reach the system"
[ "$(told)" = 0 ] || fail "the allowed scripts are told as confined"
run script third-workspace sync.lua
[ "$status" -eq 0 ] || fail "the synchronisation of the allowed scripts failed: $(cat out.txt)"
[ "$(reached)" = "PostLoadDataSource-io PostLoadDataSource-os PreSynchronizeWithDataSource-io PreSynchronizeWithDataSource-os " ] ||
    fail "the allowed scripts did not reach the system on a later run"
echo "packaged scripts: passed"
