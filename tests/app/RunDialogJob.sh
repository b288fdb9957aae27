#!/bin/sh
# The dialog job on examples/panels' price list, in a folder of this run's own, removed when it
# ends: the merged document dialog opened on the document in front, the book search and
# replace dialog on a book of two copies of it, dialogs opened by their resource, with frames or
# text of the document selected first, and the formatting rule dialog making a new rule once its
# name is given.
#   RunDialogJob.sh <host> <example>
set -u
folder=$(mktemp -d "${TMPDIR:-/tmp}/tz-dialog-XXXXXX") || exit 1
trap 'rm -rf "$folder"' EXIT
host=$1 example=$2
. "$(dirname "$0")/CatalogueData.sh"
cd "$folder" || exit 1

fail() {
    echo "FAILED: $*"
    cat out.txt 2>/dev/null
    exit 1
}

document_of panels/make-prices.lua "$folder/made" "$folder/made/Workspace" D.tzdoc
cp made/Workspace/D.tzdoc D.tzdoc || fail "the price list was not saved"

"$host" --sandbox "$folder/one" dialog "$folder/one/Workspace" --data "$catalogue" --key SKU --fields "$catalogue_fields" --field "$catalogue_pictures" --document D.tzdoc ShowCreateMergedDocumentDialog >out.txt 2>&1 ||
    fail "the merged document dialog job failed"
grep -q '^Dialog 493 was handed:$' out.txt || fail "the merged document dialog was not opened"
grep -q '^  item: the data source Catalogue$' out.txt || fail "the dialog was not handed the data source"
grep -q 'not available yet' out.txt && fail "OK of the merged document dialog did not merge"
grep -qxF 'Result: 1 merged document made' out.txt || fail "the job did not say what the dialog made"
grep -qxF '  with: one record per page range; pages per document any, records per document any, documents any; empty field paragraphs kept' out.txt ||
    fail "the job did not say which settings the merge took"

"$host" --sandbox "$folder/two" dialog "$folder/two/Workspace" --data "$catalogue" --key SKU --fields "$catalogue_fields" --field "$catalogue_pictures" ShowCreateMergedDocumentDialog >out.txt 2>&1 || fail "the job failed"
grep -q 'Dialog 493' out.txt && fail "no document in front, yet the dialog opened"

"$host" --sandbox "$folder/three" dialog "$folder/three/Workspace" --data "$catalogue" --key SKU --fields "$catalogue_fields" --field "$catalogue_pictures" --document D.tzdoc --book 2 ShowBookSearchReplaceDialog >out.txt 2>&1 ||
    fail "the book job failed"
grep -q '^  mode: 1$' out.txt || fail "not in book mode"
grep -q '^  pointer: set$' out.txt || fail "the book was not handed"
grep -q '^  book contents: 0 1$' out.txt || fail "not both contents of the book"

"$host" --sandbox "$folder/four" dialog "$folder/four/Workspace" --data "$catalogue" --key SKU --fields "$catalogue_fields" --field "$catalogue_pictures" --resource 332 >out.txt 2>&1 || fail "the resource job failed"
grep -q '^Dialog 332 was handed:$' out.txt || fail "dialog 332 was not opened"
grep -q '^  item: the data source Catalogue$' out.txt || fail "dialog 332 was not handed the data source"
"$host" --sandbox "$folder/five" dialog "$folder/five/Workspace" --data "$catalogue" --key SKU --fields "$catalogue_fields" --field "$catalogue_pictures" --resource 999 >out.txt 2>&1 || fail "the resource job failed"
grep -q '^Result: dialog 999 cannot be made$' out.txt || fail "an undeclared resource was not told"
"$host" --sandbox "$folder/six" dialog "$folder/six/Workspace" --data "$catalogue" --key SKU --fields "$catalogue_fields" --field "$catalogue_pictures" --document D.tzdoc --select-frames 1 --resource 543 >out.txt 2>&1 ||
    fail "the page-level formatting job failed"
grep -q '^Result: closed$' out.txt || fail "dialog 543 did not close with OK over the selected frame"
"$host" --sandbox "$folder/seven" dialog "$folder/seven/Workspace" --data "$catalogue" --key SKU --fields "$catalogue_fields" --field "$catalogue_pictures" --document D.tzdoc --select-frames 99 --resource 543 >out.txt 2>&1 &&
    fail "a frame the document lacks was selected"
grep -q '^The document has no frame 99.$' out.txt || fail "the missing frame was not told"
grep -q 'Dialog 543' out.txt && fail "the dialog opened without its selection"
"$host" --sandbox "$folder/eight" dialog "$folder/eight/Workspace" --data "$catalogue" --key SKU --fields "$catalogue_fields" --field "$catalogue_pictures" --document D.tzdoc --select-text 1 0 3 --resource 324 >out.txt 2>&1 ||
    fail "the auto pickup job failed"
grep -q '^  item: its view$' out.txt || fail "dialog 324 was not handed the view"
grep -q '^Alert: No end of record identifier specified' out.txt || fail "empty patterns were not refused"
"$host" --sandbox "$folder/nine" dialog "$folder/nine/Workspace" --data "$catalogue" --key SKU --fields "$catalogue_fields" --field "$catalogue_pictures" --document absent.tzdoc --resource 543 >out.txt 2>&1 &&
    fail "a document that is not there was opened"
grep -q '^The document absent.tzdoc cannot be opened.$' out.txt || fail "the missing document was not told"
printf 'dialog 378: set 0xe54c6 "  "; ok; set 0xe54c6 "Offer"; ok\n' >rule.txt
"$host" --sandbox "$folder/ten" --user rule.txt dialog "$folder/ten/Workspace" --data "$catalogue" --key SKU --fields "$catalogue_fields" --field "$catalogue_pictures" --document D.tzdoc EditFormattingRule "" >out.txt 2>&1 ||
    fail "the rule dialog job failed"
grep -q 'fields-refused 378 "Formatting Rule" focus 0xe54c6' out.txt || fail "a blank rule name was not refused"
grep -q '^Alert: The formatting rule needs a name.$' out.txt || fail "the refusal was not told"
grep -q '^Result: 0$' out.txt || fail "the named rule was not made"
echo "dialog job: the rule dialog refused a blank name and made the named rule"
echo "dialog job: merged document, book and resources as expected"
