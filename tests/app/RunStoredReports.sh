#!/bin/sh
# Custom reports stored as the user stores them: the catalogue made in a workspace of this run's
# own (removed when it ends) by the script job, two report scripts copied into its data
# source's "Scripts/Custom Reports" folder, then the panel job with the user's lines.
#   RunStoredReports.sh <host> <example> <user file>
set -u
folder=$(mktemp -d "${TMPDIR:-/tmp}/tz-stored-reports-XXXXXX") || exit 1
trap 'rm -rf "$folder"' EXIT
host=$1 example=$2 user=$3
. "$(dirname "$0")/CatalogueData.sh"
echo 'print("made")' >"$folder/make.lua"
"$host" --sandbox "$folder/sandbox" script "$folder/workspace" "$folder/make.lua" --data "$catalogue" --key SKU \
    --fields "$catalogue_fields" >"$folder/make.out" 2>&1 ||
    { echo "RunStoredReports.sh: the catalogue was not made: $(tail -3 "$folder/make.out")"; exit 1; }
reports="$folder/workspace/Catalogue/Scripts/Custom Reports"
mkdir -p "$reports" || exit 1
echo "if selection == nil then error('no selection') end" >"$reports/Count.lua"
echo "error('the report failed here')" >"$reports/Fails.lua"
"$host" --sandbox "$folder/sandbox" --trace --user "$user" panel "$folder/workspace" --data "$catalogue"
