#!/bin/sh
# The luadoc job, in a folder of this run's own, removed when it ends: the Lua reference it
# writes is valid HTML that a second run writes again byte for byte; a Lua script run by the
# script job finds in it every global and method its own state has, each with its
# parameters described and what it returns; the reference says how records are named and
# which host objects getdom offers. A folder that cannot be made is refused.
#   RunLuaDocJob.sh <host>
set -u
folder=$(mktemp -d "${TMPDIR:-/tmp}/tz-luadoc-XXXXXX") || exit 1
trap 'rm -rf "$folder"' EXIT
host=$1
cd "$folder" || exit 1

fail() {
    echo "FAILED: $*"
    exit 1
}

page="docs/Tabrova Zodi Reports/LUADOC.HTML"
"$host" --sandbox "$folder/sandbox" luadoc docs >out.txt 2>err.txt || { cat out.txt err.txt; fail "the job failed"; }
grep -q "^The Lua reference: $folder/$page with its stylesheet $folder/docs/Tabrova Zodi Reports/ldoc.css$" out.txt ||
    { cat out.txt; fail "the job does not say where it wrote"; }
[ -s "docs/Tabrova Zodi Reports/ldoc.css" ] || fail "no stylesheet"
xmllint --html --noout "$page" 2>lint.txt || { cat lint.txt; fail "the page is not HTML"; }
[ ! -s lint.txt ] || { cat lint.txt; fail "the page has HTML faults"; }
first=$(cksum <"$page")
"$host" --sandbox "$folder/sandbox" luadoc docs >out.txt 2>err.txt || fail "the second run failed"
[ "$(cksum <"$page")" = "$first" ] || fail "the second run wrote another page"
[ "$(ls "docs/Tabrova Zodi Reports" | tr '\n' ' ')" = "LUADOC.HTML ldoc.css " ] || fail "other files were left"

cat >names.lua <<'LUA'
local file = assert(io.open('docs/Tabrova Zodi Reports/LUADOC.HTML', 'rb'))
local html = file:read('a')
file:close()
-- Lua's own globals and libraries; print is the system's own, so it is looked for.
local own = {}
for name in ([[assert collectgarbage dofile error getmetatable ipairs load loadfile next pairs pcall
  rawequal rawget rawlen rawset require select setmetatable tonumber tostring type xpcall _G _VERSION
  coroutine debug io math os package string table utf8 bit32]]):gmatch('%S+') do own[name] = true end
local names = {}
for name, value in pairs(_G) do
  if not own[name] and type(value) == 'function' then names[#names + 1] = name end
  if not own[name] and type(value) == 'table' then
    for method, f in pairs(value) do
      if type(method) == 'string' and type(f) == 'function' and not method:match('^__') then
        names[#names + 1] = name .. ':' .. method
      end
    end
  end
end
table.sort(names)
local checked = 0
for _, name in ipairs(names) do
  local call, entry = html:match('<dt id="' .. (name:gsub('%p', '%%%0')) .. '">(.-)</dt>(.-)</dd>')
  if not call then
    print('missing ' .. name)
  else
    local parameters = call:match('%((.*)%)$') or ''
    for parameter in parameters:gmatch('[^,%s]+') do
      local described = entry:match('<li><code>' .. (parameter:gsub('%p', '%%%0')) .. '</code>: ([^<]+)</li>')
      if not described then print('undescribed ' .. name .. ' ' .. parameter) end
    end
    if parameters == '' and not entry:find('<h3>Parameters:</h3><p>none</p>', 1, true)
        and not entry:find('<h3>Parameters:</h3>\n<p>none</p>', 1, true) then
      print('no parameters said ' .. name)
    end
    if not entry:match('<h3>Returns:</h3><p>[^<]+</p>') then print('no result ' .. name) end
    checked = checked + 1
  end
end
print('checked ' .. checked)
LUA
"$host" --sandbox "$folder/sandbox" script ws names.lua >out.txt 2>err.txt || { cat err.txt; fail "the names script failed"; }
! grep -v '^checked' out.txt || fail "entries are missing or incomplete"
count=$(sed -n 's/^checked //p' out.txt)
[ "${count:-0}" -gt 300 ] || { cat out.txt; fail "only ${count:-no} names were checked"; }

grep -q '<dt id="RECORD:get">RECORD.get(key, source)</dt>' "$page" || fail "RECORD.get(key, source) is not in the reference"
grep -q 'print(tostring(value))' "$page" || fail "the reference does not say what print leaves empty"
for object in Application Document PageItem TextFrame Record DataSource Cell; do
    grep -q "<h3>Host objects</h3>" "$page" && sed -n '/<h3>Host objects<\/h3>/,/<h2>/p' "$page" | grep -q "$object" ||
        fail "the host objects do not name $object"
done

# A folder whose place a file takes: refused, the file as it was.
printf 'mine\n' >taken
"$host" --sandbox "$folder/sandbox" luadoc taken >out.txt 2>err.txt
[ $? -eq 1 ] || fail "a file in the folder's place was taken"
[ "$(cat taken)" = mine ] || fail "the file was changed"
grep -q "The workspace folder $folder/taken could not be set up" err.txt || { cat err.txt; fail "no message"; }
echo "luadoc job: passed"
