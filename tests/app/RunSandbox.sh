#!/bin/sh
# The host's folders (its sandbox) as the script job keeps them, in a folder of this run's own,
# removed when it ends, so that two test runs at once never share, nor empty, each other's.
#   RunSandbox.sh relative <host>
#     A script leaving a new document, started in that folder with --sandbox naming a folder
#     relative to it: the document is saved in that sandbox's documents folder, which the run
#     names by its whole path.
#   RunSandbox.sh gone <host>
#     A sandbox whose workspace folder was removed after its run: the next run on it names the
#     missing folder by its file system path (not the host's "Volume:..." form) and goes on in
#     the workspace it was given.
#   RunSandbox.sh named <host>
#     Plain script runs (each in a temporary sandbox) in a workspace named by a relative path:
#     none names a folder of its sandbox as the workspace, the data source --data made is in
#     the named folder and a second run opens it from there; a workspace whose place a file
#     takes fails with its reason and leaves the file as it was.
#   RunSandbox.sh temporary <expected> <host> <script> [<host option>...]
#     The script without --sandbox, the temporary folder (TMPDIR) being that folder; fails
#     unless it then holds <expected> sandboxes of the host program ("tabrova-host-*"), each
#     the one the run's Sandbox line named and holding the host's folders.
set -u
folder=$(mktemp -d "${TMPDIR:-/tmp}/tz-sandbox-XXXXXX") || exit 1
trap 'rm -rf "$folder"' EXIT

mode=$1
shift
case $mode in
relative)
    host=$1
    printf 'local d = getdom():documents():add()\nprint(d:name())\n' >"$folder/new.lua"
    (cd "$folder" && "$host" --sandbox box script ws new.lua) >"$folder/out.txt" 2>"$folder/err.txt" ||
        { cat "$folder/err.txt"; exit 1; }
    [ -f "$folder/box/Documents/Untitled-1.tzdoc" ] || { echo "the sandbox does not hold the new document"; exit 1; }
    grep -qF "  Untitled-1, 1 page: saved in $folder/box/Documents/Untitled-1.tzdoc" "$folder/err.txt" ||
        { cat "$folder/err.txt"; echo "the new document is not named by its whole path"; exit 1; }
    ;;
gone)
    host=$1
    printf 'print(DATASOURCE.get("Shop"):getrecordset():size() .. " records")\n' >"$folder/count.lua"
    printf 'SKU,Name\nA-1,Lamp\n' >"$folder/shop.csv"
    (cd "$folder" && "$host" --sandbox box script first count.lua --data Shop=shop.csv) >"$folder/out.txt" 2>&1 ||
        { cat "$folder/out.txt"; exit 1; }
    rm -rf "$folder/first"
    (cd "$folder" && "$host" --sandbox box script second count.lua --data Shop=shop.csv) >"$folder/out.txt" 2>&1 ||
        { cat "$folder/out.txt"; exit 1; }
    grep -qxF "Error: The workspace folder \"$folder/first\" cannot be found. [answered \"OK\", the default]" "$folder/out.txt" ||
        { cat "$folder/out.txt"; echo "the missing workspace folder is not named by its path"; exit 1; }
    ! grep -q 'Volume:' "$folder/out.txt" || { cat "$folder/out.txt"; echo "a host path form is shown"; exit 1; }
    grep -qx '1 records' "$folder/out.txt" || { cat "$folder/out.txt"; echo "the run did not go on"; exit 1; }
    echo "sandbox: gone passed"
    ;;
named)
    host=$1
    printf 'print(DATASOURCE.get("Shop"):getrecordset():size() .. " records")\n' >"$folder/count.lua"
    printf 'SKU,Name\nA-1,Lamp\nA-2,Mug\n' >"$folder/shop.csv"
    for run in made reopened; do
        if [ $run = made ]; then set -- --data Shop=shop.csv; else set --; fi
        (cd "$folder" && TMPDIR=$folder "$host" script ws count.lua "$@") >"$folder/out.txt" 2>"$folder/err.txt" ||
            { cat "$folder/err.txt"; echo "FAILED: the $run run"; exit 1; }
        grep -qx '2 records' "$folder/out.txt" || { cat "$folder/out.txt" "$folder/err.txt"; echo "FAILED: $run"; exit 1; }
        # The Sandbox line is the only one that names the sandbox.
        if grep -v '^Sandbox: ' "$folder/err.txt" | grep -F "$folder/tabrova-host-"; then
            echo "FAILED: the $run run names a folder of its sandbox"
            exit 1
        fi
    done
    ls "$folder/ws" | grep -q . || { echo "FAILED: the named workspace holds nothing"; exit 1; }
    printf 'mine\n' >"$folder/taken"
    (cd "$folder" && TMPDIR=$folder "$host" script taken count.lua) >"$folder/out.txt" 2>"$folder/err.txt"
    [ $? -eq 1 ] || { cat "$folder/err.txt"; echo "FAILED: a file in the workspace's place was taken"; exit 1; }
    [ "$(cat "$folder/taken")" = mine ] || { echo "FAILED: the file was changed"; exit 1; }
    grep -qF "The workspace folder $folder/taken could not be set up" "$folder/err.txt" ||
        { cat "$folder/err.txt"; echo "FAILED: no reason given"; exit 1; }
    echo "sandbox: named passed"
    ;;
temporary)
    expected=$1 host=$2 script=$3
    shift 3
    TMPDIR=$folder "$host" "$@" script "$folder/ws" "$script" 2>"$folder/err.txt" || { cat "$folder/err.txt"; exit 1; }
    named=$(sed -n 's/^Sandbox: \(.*\) (.*)$/\1/p' "$folder/err.txt")
    count=0
    for sandbox in "$folder"/tabrova-host-*; do
        [ -d "$sandbox" ] || continue
        if [ "$sandbox" != "$named" ] || [ ! -d "$sandbox/Preferences" ]; then
            echo "$sandbox is not the host's folders the run named ($named)"
            exit 1
        fi
        count=$((count + 1))
    done
    if [ "$count" -ne "$expected" ]; then
        echo "$count sandboxes left in the temporary folder, expected $expected"
        exit 1
    fi
    ;;
*)
    echo "RunSandbox.sh: unknown mode $mode"
    exit 2
    ;;
esac
