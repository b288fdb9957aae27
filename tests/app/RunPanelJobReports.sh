#!/bin/sh
# The panel job on a sandbox of this run's own, removed when it ends, with examples/panels' price
# list in front, and the reports its --user lines wrote into the workspace's reports folder.
#   RunPanelJobReports.sh <host> <example> <user file> [job options]...
#     Prints the job's output, then one line per report file (sorted): its name, its number
#     of entries and the record keys those entries name, in order; then the names of the files
#     in the documents folder (where choosers open), and whether each PNG picture there is one.
set -u
folder=$(mktemp -d "${TMPDIR:-/tmp}/tz-panel-reports-XXXXXX") || exit 1
trap 'rm -rf "$folder"' EXIT
host=$1 example=$2 user=$3
. "$(dirname "$0")/CatalogueData.sh"
shift 3

document_of panels/make-prices.lua "$folder/sandbox" "$folder/sandbox/Workspace" Prices.tzdoc
"$host" --sandbox "$folder/sandbox" --user "$user" panel "$folder/sandbox/Workspace" --data "$catalogue" --key SKU --fields "$catalogue_fields" --field "$catalogue_pictures" --document "$folder/sandbox/Workspace/Prices.tzdoc" "$@" >"$folder/out.txt" 2>&1 || {
    cat "$folder/out.txt"
    echo "RunPanelJobReports.sh: the job failed"
    exit 1
}
cat "$folder/out.txt"
reports="$folder/sandbox/Workspace/Tabrova Zodi Reports"
echo "Reports:"
for file in "$reports"/*.xml; do
    [ -f "$file" ] || continue
    name=$(basename "$file")
    [ "$name" = "xslt.xml" ] && continue
    entries=$(grep -c '<entry ' "$file")
    keys=$(sed -n 's/.*key = "Key" value = "\([^"]*\)".*/\1/p' "$file" | tr '\n' ' ')
    echo "  $name: $entries entries; keys: $keys"
done
echo "Documents:"
for file in "$folder/sandbox/Documents"/*; do
    [ -f "$file" ] && echo "  $(basename "$file")"
done
# A picture there (a snippet's preview) is checked as a PNG file.
for file in "$folder/sandbox/Documents"/*.png; do
    [ -f "$file" ] || continue
    if pngcheck -q "$file" >/dev/null 2>&1; then echo "Valid PNG: $(basename "$file")"; else echo "Not a valid PNG: $(basename "$file")"; fi
done
exit 0
