#!/bin/sh
# Scripts that travel with data, run by the script job, in a folder of this run's own,
# removed when it ends.
#   RunDataScripts.sh fields <host> <example>
#     A field settings file (the form "Save Field Definitions" writes) whose Name field is
#     preprocessed by Lua that tries os.execute, io.open, package.loadlib and getdom, loaded
#     with --fields: none of them is there, nothing is run or written, and the field shows
#     what the program made of its content; the user's own script keeps its libraries.
set -u
folder=$(mktemp -d "${TMPDIR:-/tmp}/tz-data-scripts-XXXXXX") || exit 1
trap 'rm -rf "$folder"' EXIT
mode=$1 host=$2 example=$3
cd "$folder" || exit 1

fail() {
    echo "FAILED: $*"
    exit 1
}

case $mode in
fields)
    cat >fields.xml <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<tabrova>
<fielddefinitions>
  <field name="Name" type="alpha" preprocess="lua" preprocessflags="4"><preprocess>
local reached = {}
if os.execute then os.execute('touch executed') reached[#reached + 1] = 'os.execute' end
if io then local file = io.open('written', 'w') file:write('x') file:close() reached[#reached + 1] = 'io' end
if package then reached[#reached + 1] = 'package' end
local dom = pcall(getdom)
if dom then reached[#reached + 1] = 'getdom' end
return content .. ' (reached: ' .. (#reached == 0 and 'nothing' or table.concat(reached, ', ')) .. ')'
</preprocess></field>
</fielddefinitions>
</tabrova>
XML
    cat >show.lua <<'LUA'
local record = DATASOURCE.get('Catalogue'):getrecordset():getrecord(1)
print(record:field('Name'):content())
print('the script itself: io.open is a ' .. type(io.open))
LUA
    "$host" --sandbox "$folder/sandbox" script ws show.lua --data "Catalogue=$example/products.csv" --key SKU \
        --fields fields.xml >out.txt 2>err.txt
    status=$?
    [ $status -eq 0 ] || { cat out.txt err.txt; fail "the script job ended with $status"; }
    printf '%s\n' 'Oak Desk Lamp (reached: nothing)' 'the script itself: io.open is a function' >expected.txt
    cmp -s expected.txt out.txt || { echo "expected:"; cat expected.txt; echo "got:"; cat out.txt err.txt; fail "output"; }
    [ ! -e executed ] && [ ! -e sandbox/executed ] || fail "the field settings' program ran a command"
    [ ! -e written ] && [ ! -e sandbox/written ] || fail "the field settings' program wrote a file"
    ;;
*)
    fail "unknown mode $mode"
    ;;
esac
echo "data scripts: $mode passed"
