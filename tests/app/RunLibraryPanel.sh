#!/bin/sh
# A library made as the user makes one, from the main menu's "New Object Library..." (its save
# chooser answered with a file of this run's own folder, removed when it ends), then opened by
# the panel job's --document in the library panel, where the user's lines run.
#   RunLibraryPanel.sh <host> <example> <name> <user lines> [locked]
#     With "locked" the library's file is made read-only first, as the user locks it.
set -u
folder=$(mktemp -d "${TMPDIR:-/tmp}/tz-library-XXXXXX") || exit 1
trap 'chmod -R u+w "$folder"; rm -rf "$folder"' EXIT
host=$1 example=$2 name=$3 lines=$4
. "$(dirname "$0")/CatalogueData.sh"
library="$folder/$name.indl"
printf 'chooser "%s"\nmenu "Main:Tabrova Zodi:New Object Library..."\n' "$library" >"$folder/make.txt"
"$host" --sandbox "$folder/sandbox" --user "$folder/make.txt" panel "$folder/sandbox/Workspace" --data "$catalogue" --key SKU --fields "$catalogue_fields" --field "$catalogue_pictures" >"$folder/make.out" 2>&1 ||
    { echo "RunLibraryPanel.sh: the library could not be made: $(tail -3 "$folder/make.out")"; exit 1; }
[ -f "$library" ] || { echo "RunLibraryPanel.sh: New Object Library made no $library"; exit 1; }
[ "${5:-}" = locked ] && chmod a-w "$library"
printf '%b' "$lines" >"$folder/lines.txt"
"$host" --sandbox "$folder/sandbox" --user "$folder/lines.txt" panel "$folder/sandbox/Workspace" --data "$catalogue" --key SKU --fields "$catalogue_fields" --field "$catalogue_pictures" --document "$library"
