#!/bin/sh
# The rules panel's "Export Rule Set..." on the set "Cards" of examples/rules' rules document,
# the save chooser answered with a file in a folder of this run's own (removed when it ends):
# each of the set's three rules is a rule file of that folder, read back by its marker.
#   RunRuleSetExport.sh <host> <example>
set -u
folder=$(mktemp -d "${TMPDIR:-/tmp}/tz-rule-export-XXXXXX") || exit 1
trap 'rm -rf "$folder"' EXIT
host=$1 example=$2
. "$(dirname "$0")/CatalogueData.sh"
mkdir "$folder/out"
printf 'click 0xe54c2 50 10\nchooser "%s"\nright-click 0xe54c2 50 10\nmenu "Export Rule Set..."\n' \
    "$folder/out/Cards.set" >"$folder/lines.txt"
document_of rules/make-rules-document.lua "$folder/sandbox" "$folder/workspace" Rules.tzdoc
"$host" --sandbox "$folder/sandbox" --user "$folder/lines.txt" panel "$folder/workspace" --data "$catalogue" --key SKU --fields "$catalogue_fields" --field "$catalogue_pictures" --document "$folder/workspace/Rules.tzdoc" --rules >"$folder/run.out" 2>&1 ||
    { echo "FAILED: the panel job ended with $?: $(tail -3 "$folder/run.out")"; exit 1; }
grep -q ' alert error' "$folder/run.out" && { echo "FAILED: $(grep ' alert error' "$folder/run.out")"; exit 1; }
for rule in "Kitchen Card" "Price Tag" "Totals"; do
    [ -s "$folder/out/$rule.rule" ] || { echo "FAILED: no rule file for $rule: $(ls "$folder/out")"; exit 1; }
    head -c 18 "$folder/out/$rule.rule" | grep -q '^tbformattingruleV1$' ||
        { echo "FAILED: $rule.rule is no rule file"; exit 1; }
done
echo "rule set exported: $(cd "$folder/out" && ls | tr '\n' ',')"
