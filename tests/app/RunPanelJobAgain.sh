#!/bin/sh
# The panel job twice on one sandbox, in a folder of this run's own, removed when it ends:
# what the first run's lines left must be what the second run finds after the restart.
#   RunPanelJobAgain.sh <host> <example> <first user file> <second user file> [panel option]...
#     Both runs take the options; their output is printed, the second after "Second run:".
set -u
folder=$(mktemp -d "${TMPDIR:-/tmp}/tz-panel-again-XXXXXX") || exit 1
trap 'rm -rf "$folder"' EXIT
host=$1 example=$2 first=$3 second=$4
. "$(dirname "$0")/CatalogueData.sh"
shift 4

"$host" --sandbox "$folder/sandbox" --trace --user "$first" panel "$folder/sandbox/Workspace" --data "$catalogue" --key SKU --fields "$catalogue_fields" --field "$catalogue_pictures" "$@" >"$folder/first.txt" 2>&1 ||
    { echo "RunPanelJobAgain.sh: the first run failed: $(tail -3 "$folder/first.txt")"; exit 1; }
cat "$folder/first.txt"
"$host" --sandbox "$folder/sandbox" --trace --user "$second" panel "$folder/sandbox/Workspace" --data "$catalogue" --key SKU --fields "$catalogue_fields" --field "$catalogue_pictures" "$@" >"$folder/second.txt" 2>&1 ||
    { echo "RunPanelJobAgain.sh: the second run failed: $(tail -3 "$folder/second.txt")"; exit 1; }
echo "Second run:"
cat "$folder/second.txt"
