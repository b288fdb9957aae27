#!/bin/sh
# The host program's demo in a folder of this run's own, removed when it ends, so that two test
# runs at once never share, nor empty, each other's sandbox.
#   RunDemo.sh sandbox <host> <example> [<file in the sandbox> <checker> [<checker option>...]]
#     The demo with --sandbox in that folder; then, when given, the checker on the file the
#     demo wrote there.
#   RunDemo.sh relative <host> <example>
#     The demo started in that folder with --sandbox naming a folder relative to it.
#   RunDemo.sh temporary <expected> <host> <example> [<host option>...]
#     The demo without --sandbox, the temporary folder (TMPDIR) being that folder; fails unless
#     it then holds <expected> sandboxes of the host program ("tabrova-host-*"), each with the
#     demo's saved document in it.
set -u
folder=$(mktemp -d "${TMPDIR:-/tmp}/tz-demo-XXXXXX") || exit 1
trap 'rm -rf "$folder"' EXIT

mode=$1
shift
case $mode in
sandbox)
    host=$1 example=$2
    shift 2
    "$host" --sandbox "$folder" demo "$example" || exit $?
    if [ $# -gt 0 ]; then
        file=$1
        shift
        "$@" "$folder/$file" || exit $?
    fi
    ;;
relative)
    host=$1 example=$2
    (cd "$folder" && "$host" --sandbox box demo "$example") || exit $?
    [ -f "$folder/box/Documents/Catalogue.tzdoc" ] || { echo "the sandbox does not hold the demo's document"; exit 1; }
    ;;
temporary)
    expected=$1 host=$2 example=$3
    shift 3
    TMPDIR=$folder "$host" "$@" demo "$example" || exit $?
    count=0
    for sandbox in "$folder"/tabrova-host-*; do
        [ -d "$sandbox" ] || continue
        if [ ! -f "$sandbox/Documents/Catalogue.tzdoc" ]; then
            echo "$sandbox does not hold the demo's document"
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
    echo "RunDemo.sh: unknown mode $mode"
    exit 2
    ;;
esac
