#!/bin/sh
# A library loaded at its first call that the system cannot load, through the host program, in
# a folder of this run's own, removed when it ends.
#   RunMissingLibrary.sh <host> <refusing library> <ICU's i18n library>
#     The refusing library (after what must come before it, as LD_PRELOAD lists them), preloaded,
#     fails the opening of the one library TZ_REFUSED_LIBRARY names. Without ICU's i18n library
#     a table sorted by a language is sorted by its characters' codes, every row kept, and
#     standard error names the library once; the same script with the library sorts by the
#     language. Without libxml2 the script's XPath fails with an error naming it, without the
#     regular expressions' library a look-up by expression fails, and standard error names each
#     once; the data source keeps its records.
set -u
host=$1
refusing=$2
i18n=$3
folder=$(mktemp -d "${TMPDIR:-/tmp}/tz-missing-library-XXXXXX") || exit 1
trap 'rm -rf "$folder"' EXIT
cd "$folder" || exit 1

fail() {
    echo "FAILED: $*"
    exit 1
}


printf 'SKU,Name\nA1,Oak lamp\nA2,Elm chair\n' >products.csv
cat >sort.lua <<'LUA'
local t = TABLE.new({{'Zitrone'}, {'Äpfel'}, {'Birnen'}})
t:setsortlanguage('German')
t:sortrows(1)
local order = {}
for _, row in ipairs(t:totable()) do order[#order + 1] = row[1] end
print(table.concat(order, ' '))
print(DATASOURCE.get('P'):size())
LUA

"$host" script ws sort.lua --data P=products.csv >out.txt 2>err.txt || { cat err.txt; fail "the sort ended with $?"; }
[ "$(head -n 1 out.txt)" = "Äpfel Birnen Zitrone" ] || { cat out.txt err.txt; fail "not sorted by the language"; }

rm -rf ws
LD_PRELOAD=$refusing TZ_REFUSED_LIBRARY=$i18n "$host" script ws sort.lua --data P=products.csv >out.txt 2>err.txt ||
    { cat err.txt; fail "the sort without $i18n ended with $?"; }
[ "$(head -n 1 out.txt)" = "Birnen Zitrone Äpfel" ] ||
    { cat out.txt err.txt; fail "without $i18n, not sorted by the characters' codes"; }
[ "$(sed -n 2p out.txt)" = "2" ] || { cat out.txt err.txt; fail "without $i18n, the data source lost its records"; }
[ "$(grep -c "^$i18n could not be loaded: .*: texts are sorted by their character codes" err.txt)" = "1" ] ||
    { cat err.txt; fail "standard error does not say once that $i18n is missing and what follows"; }
cat >xml.lua <<'LUA'
local ok, why = pcall(function() return XML.new('<a><b>1</b></a>'):getnodes('//b')[1]:content() end)
print(ok and why or 'failed: ' .. tostring(why))
print(DATASOURCE.get('P'):size())
LUA
rm -rf ws
"$host" script ws xml.lua --data P=products.csv >out.txt 2>err.txt || { cat err.txt; fail "the XPath ended with $?"; }
[ "$(head -n 1 out.txt)" = "1" ] || { cat out.txt err.txt; fail "the XPath found nothing"; }
rm -rf ws
LD_PRELOAD=$refusing TZ_REFUSED_LIBRARY=libxml2.so.2 "$host" script ws xml.lua --data P=products.csv >out.txt 2>err.txt ||
    { cat err.txt; fail "the XPath without libxml2 ended with $?"; }
grep -q "^failed: .*libxml2.so.2 could not be loaded: .*XPath and XSL are not available" out.txt ||
    { cat out.txt err.txt; fail "without libxml2, the script's error does not name it"; }
[ "$(sed -n 2p out.txt)" = "2" ] || { cat out.txt err.txt; fail "without libxml2, the data source lost its records"; }
[ "$(grep -c "^libxml2.so.2 could not be loaded: .*: XML cannot be read, searched or transformed (XPath and XSL are not available)$" err.txt)" = "1" ] ||
    { cat err.txt; fail "standard error does not say once that libxml2 is missing"; }
cat >rx.lua <<'LUA'
local t = TABLE.new({{'A1', 'Oak'}, {'B2', 'Elm'}})
local ok, found = pcall(function() return t:vlookup(1, 'B.', 2, false) end)
print(ok and found or 'failed: ' .. tostring(found))
print(DATASOURCE.get('P'):size())
LUA
rm -rf ws
"$host" script ws rx.lua --data P=products.csv >out.txt 2>err.txt || { cat err.txt; fail "the look-up ended with $?"; }
[ "$(head -n 1 out.txt)" = "Elm" ] || { cat out.txt err.txt; fail "the look-up by expression found nothing"; }
rm -rf ws
LD_PRELOAD=$refusing TZ_REFUSED_LIBRARY=libtzmodel_regex.so "$host" script ws rx.lua --data P=products.csv \
    >out.txt 2>err.txt || { cat err.txt; fail "the look-up without the expressions' library ended with $?"; }
grep -q "^failed: .*invalid regular expression" out.txt ||
    { cat out.txt err.txt; fail "without the expressions' library, the look-up did not fail"; }
[ "$(sed -n 2p out.txt)" = "2" ] || { cat out.txt err.txt; fail "without the expressions' library, records were lost"; }
[ "$(grep -c "^libtzmodel_regex.so could not be loaded: .*: regular expressions cannot be compiled" err.txt)" = "1" ] ||
    { cat err.txt; fail "standard error does not say once that the expressions' library is missing"; }
echo "missing library: passed"
