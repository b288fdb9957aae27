// The pattern functions of confined runs: they answer as Lua's own do, and a search that
// backtracks without end is stopped at the run's limit of instructions.

#include "ModelHostTest.h"
#include "TBLUACommandProcessor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Evaluates each Lua expression in a confined run and in an ordinary one and demands the same text
// from both, so the ordinary run serves as the reference and no expected value is written down.
// Evaluate wraps the expression in a script that turns results and caught errors alike into one
// string, while a run that fails as a whole comes back under a prefix of its own. The second test
// sends the same helper searches that only the instruction limit can end. Nothing passes between
// evaluations, as each makes its own processor.
class LuaPatternsTest : public ModelHostTest {
protected:
    LuaPatternsTest() : ModelHostTest("luapatterns") {}

    // What the expression gives, each value by tostring and "|" between, or "error: " and the
    // message without its position.
    static std::string Evaluate(const std::string& expression, bool confined)
    {
        TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
        processor.SetConfined(confined);
        K2Vector<TBLUACommandProcessor::Variable> variables;
        PMString result;
        // table.pack records the count in n, so nil results keep their place: find('o') on 'hello
        // world' comes back as "5|5", and a search that finds nothing as "nil". In the error
        // branch the concatenation keeps only gsub's first result, the text, and drops its count.
        const std::string script = "local ok, t = pcall(function() return table.pack(" + expression +
                                   ") end) "
                                   "if not ok then return 'error: ' .. tostring(t):gsub('^[^:]*:%d+: ', '') end "
                                   "local out = {} for i = 1, t.n do out[i] = tostring(t[i]) end "
                                   "return table.concat(out, '|')";
        // Reached when an error gets past the script's own pcall. Only the part before the first
        // blank line is kept; without one, find gives npos and substr returns the whole message.
        if (!processor.RunCommand(PMString(script.c_str(), PMString::kDontTranslateDuringCall), variables, &result)) {
            const std::string message = result.GetUTF8String();
            return "run failed: " + message.substr(0, message.find("\n\n"));
        }
        return result.GetUTF8String();
    }
};

TEST_F(LuaPatternsTest, ConfinedRunsFindMatchAndReplaceAsLuaItselfDoes)
{
    // Start positions, anchors, classes, captures, each kind of replacement and malformed patterns
    // are all here. In 'hello world' the o's stand at 5 and 8, so a start of 6 gives "8|8", while
    // -3 means position 9 of 11 and gives nil. The 33 captures are one more than Lua's usual limit
    // of 32.
    const std::vector<std::string> expressions = {
        "('hello world'):find('o')",
        "('hello world'):find('o', 6)",
        "('hello world'):find('o', -3)",
        "('hello world'):find('o', 100)",
        "('hello world'):find('l+')",
        "('hello world'):find('(l+)(o)')",
        "('hello world'):find('()ll()')",
        "('hello.world'):find('.', 1, true)",
        "('a+b'):find('+', 1, true)",
        "('abc'):find('')",
        "(''):find('')",
        "('abc'):find('', 10)",
        "('abc'):find('^b')",
        "('abc'):find('c$')",
        "('a$c'):find('$c')",
        "('  trim me  '):match('^%s*(.-)%s*$')",
        "('key = value'):match('(%w+)%s*=%s*(%w+)')",
        "('2024-05-06'):match('(%d+)-(%d+)-(%d+)')",
        "('f(a(b)c)d'):match('%b()')",
        "('THE (quick) fox'):find('%f[%a]%a+%f[%A]')",
        "('hello hello'):match('(h%a+) %1')",
        "('abab'):match('(a)(b)%2')",
        "('x-y_z'):match('[%w_]+')",
        "('x-y_z'):match('[^%-]+$')",
        "('a]b'):match('[]]')",
        "('a^b'):match('[a^]+')",
        "('Zebra'):match('[A-Z][a-z]*')",
        "('tab\\there'):match('%c')",
        "('a.b'):match('%.')",
        "('aaa'):match('a-')",
        "('aaa'):match('a-$')",
        "('aaa'):match('a?a?a?a')",
        "('\\0a\\0'):find('a')",
        "('\\0a\\0'):match('%z')",
        "('hello'):match('()')",
        "('hello world from lua'):gsub('%w+', '<%0>')",
        "('hello world'):gsub('o', '0', 1)",
        "('hello world'):gsub('(%w+) (%w+)', '%2 %1')",
        "('abc'):gsub('', '-')",
        "('abc'):gsub('%w', {a = 1, b = true})",
        "('abc'):gsub('%w', function(c) if c == 'b' then return 'B' end end)",
        "('abc'):gsub('%w', '%%')",
        "('abc'):gsub('^a', 'A')",
        "('$100'):gsub('%$', 'USD ')",
        "('x'):gsub('x', 5)",
        "('abc'):gsub('b', '%9')",
        "('abc'):gsub('b', '%x')",
        "('abc'):gsub('b', {b = {}})",
        "('abc'):gsub('b')",
        "('abc'):find('[a')",
        "('abc'):find('%')",
        "('abc'):find('(a')",
        "('abc'):find('a)')",
        "('abc'):find('%f')",
        "('abc'):find('%b')",
        "('abc'):find('%1')",
        "('abc'):match(('(a)'):rep(33))",
        "('x'):rep(300):match(('x?'):rep(300) .. ('x'):rep(300))",
        "(function() local t = {} for k, v in ('a=1, b=2, c=3'):gmatch('(%w+)=(%w+)') do t[#t + 1] = k .. v end "
        "return table.concat(t, ',') end)()",
        "(function() local t = {} for w in ('one two  three'):gmatch('%a*') do t[#t + 1] = '[' .. w .. ']' end "
        "return table.concat(t) end)()",
        "(function() local t = {} for p in ('abc'):gmatch('()') do t[#t + 1] = p end return table.concat(t, ',') "
        "end)()",
        "(function() local t = {} for w in ('^a^a'):gmatch('^a') do t[#t + 1] = w end return #t end)()",
        "string.find(12345, 3)",
        "string.gsub(12345, '3', 9)",
        "string.find('abc', nil)",
    };
    // Errors are compared as text too, so a pattern refused by both runs still fails here if the
    // wording differs.
    for (const std::string& expression : expressions)
        EXPECT_EQ(Evaluate(expression, true), Evaluate(expression, false)) << expression;
}

// A search whose backtracking never ends in any time a user waits is one C call: it spends the
// run's instructions step by step, and catching the error does not let the code go on.
TEST_F(LuaPatternsTest, ASearchThatBacktracksWithoutEndIsStopped)
{
    // The b never occurs, so each way of sharing out forty a's among forty pieces is tried: from
    // the first position alone that is 80 over 40, about 10 to the 23rd. The last entry loops for
    // ever if its pcall can catch the stop.
    const char* searches[] = {
        "('a'):rep(40):find(('a*'):rep(40) .. 'b')",
        "('a'):rep(40):match(('a-'):rep(40) .. 'b')",
        "('a'):rep(40):gsub(('a*'):rep(40) .. 'b', '')",
        "(function() for _ in ('a'):rep(40):gmatch(('a*'):rep(40) .. 'b') do end end)()",
        "(function() while true do pcall(string.find, ('a'):rep(40), ('a*'):rep(40) .. 'b') end end)()",
    };
    // The prefix "run failed: " instead of "error: " shows that the stop also got past the pcall
    // Evaluate wraps around the expression. The limit is part of the text, so changing it means
    // changing this line.
    for (const char* search : searches)
        EXPECT_EQ(Evaluate(search, true), "run failed: 1: the code was stopped after 20000000 instructions") << search;
}

}  // namespace
