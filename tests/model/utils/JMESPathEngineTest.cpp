// The JMESPath engine against the language: every expression form and built-in function,
// their null propagation and projection rules, and the error kinds.

#include "jmespath/JMESPath.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One row of the tables below. The pointers own nothing, so a row has to use literals or constants
// that last until the tests run, long after the tables are set up.
struct QueryCase {
    const char* fDocument;
    const char* fExpression;
    // The expected result as JSON, or "!" and the error kind ("!syntax", "!invalid-type", ...).
    const char* fExpected;
};

// GoogleTest finds this overload through the namespace of QueryCase, so it has to stay beside the
// struct; without it a failing row would be shown as raw bytes instead of its expression.
void PrintTo(const QueryCase& c, std::ostream* out)
{
    *out << c.fExpression;
}

// Compared as plain JSON: member order aside, 1 and 1.0 are the same number.
::testing::AssertionResult Matches(const QueryCase& c)
{
    const JMESPathResult result = JMESPathSearch(c.fExpression, JMESPathValue::parse(c.fDocument));
    const std::string expected = c.fExpected;
    // No JSON text starts with "!", so the mark cannot be mistaken for an expected value.
    if (expected.starts_with("!")) {
        // "!syntax" becomes "syntax:", which the message has to start with; the colon keeps a kind
        // from matching a longer one that begins with the same letters.
        const std::string kind = expected.substr(1) + ":";
        if (!result.fSucceeded && result.fError.fMessage.starts_with(kind)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "expected error " << kind << " got "
                                             << (result.fSucceeded ? result.fValue.dump() : result.fError.fMessage);
    }
    if (!result.fSucceeded) return ::testing::AssertionFailure() << "failed: " << result.fError.fMessage;
    // The result is dumped and parsed again so that both sides have the same json type. Array
    // order still counts: reverse(arr) must give exactly [2, 1, 3]. A test of member order has to
    // compare dump() text instead, as ObjectsKeepDocumentOrder does.
    if (nlohmann::json::parse(result.fValue.dump()) == nlohmann::json::parse(expected)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "got " << result.fValue.dump() << ", expected " << expected;
}

class JMESPathQueryTest : public ::testing::TestWithParam<QueryCase> {};

TEST_P(JMESPathQueryTest, GivesExpectedResult)
{
    // Matches returns an AssertionResult, so a failing row reports the value or error it got and
    // not just "false".
    EXPECT_TRUE(Matches(GetParam()));
}

// One row per case; the tables keep their own layout.
// clang-format off
constexpr const char* kNested = R"({"foo": {"bar": {"baz": "correct"}}, "odd": {"foo bar": 1, "\u2713": 2, "q\"t": 3}})";

INSTANTIATE_TEST_SUITE_P(Identifiers, JMESPathQueryTest, ::testing::Values(
    QueryCase{kNested, "foo", R"({"bar": {"baz": "correct"}})"},
    QueryCase{kNested, "foo.bar.baz", R"("correct")"},
    QueryCase{kNested, "\"foo\".\"bar\".baz", R"("correct")"},
    QueryCase{kNested, "foo.bar.baz.bad", "null"},
    QueryCase{kNested, "bad.morebad.evenworse", "null"},
    QueryCase{kNested, "odd.\"foo bar\"", "1"},
    QueryCase{kNested, R"(odd."\u2713")", "2"},
    QueryCase{kNested, R"(odd."q\"t")", "3"},
    QueryCase{kNested, R"(odd."\u")", "!syntax"},
    QueryCase{kNested, "odd.\"unclosed", "!syntax"},
    QueryCase{kNested, "foo.", "!syntax"},
    QueryCase{kNested, ".foo", "!syntax"},
    QueryCase{kNested, "foo..bar", "!syntax"},
    QueryCase{kNested, "1foo", "!syntax"},
    QueryCase{kNested, "foo-bar", "!syntax"},
    QueryCase{kNested, "foo bar", "!syntax"},
    QueryCase{kNested, "foo.1", "!syntax"},
    QueryCase{kNested, "foo = bar", "!syntax"},
    QueryCase{kNested, "foo#", "!syntax"},
    QueryCase{kNested, "", "!syntax"}));

// Each element of "foo" equals its own index, so an expected slice reads directly as the list of
// positions it picked. "bar" is the non-array for the null rows, and "objs" shows what a slice
// does to the steps after it.
constexpr const char* kNumbers = R"({"foo": [0, 1, 2, 3, 4, 5, 6, 7, 8, 9], "bar": {"a": 1}, "objs": [{"a": 1}, {"a": 2}, {"a": 3}]})";

// A single index outside the array gives null, but slice bounds are clamped. With 10 elements,
// foo[-1] is position 9 and foo[-11] is null, while foo[-100:100:3] runs from 0 to the end and
// gives 0, 3, 6, 9. The stop is left out: foo[-2:-5:-1] starts at 8, stops before 5 and gives 8,
// 7, 6. A bound too large for any integer type is clamped too, so it gives [] and no overflow. A
// slice projects the steps after it until a pipe ends it, and a step of 0 is an error.
INSTANTIATE_TEST_SUITE_P(IndexAndSlice, JMESPathQueryTest, ::testing::Values(
    QueryCase{kNumbers, "foo[0]", "0"},
    QueryCase{kNumbers, "foo[-1]", "9"},
    QueryCase{kNumbers, "foo[10]", "null"},
    QueryCase{kNumbers, "foo[-11]", "null"},
    QueryCase{kNumbers, "bar[0]", "null"},
    QueryCase{kNumbers, "foo[0][0]", "null"},
    QueryCase{kNumbers, "foo[0:3]", "[0, 1, 2]"},
    QueryCase{kNumbers, "foo[:3]", "[0, 1, 2]"},
    QueryCase{kNumbers, "foo[7:]", "[7, 8, 9]"},
    QueryCase{kNumbers, "foo[:]", "[0, 1, 2, 3, 4, 5, 6, 7, 8, 9]"},
    QueryCase{kNumbers, "foo[::2]", "[0, 2, 4, 6, 8]"},
    QueryCase{kNumbers, "foo[::-1]", "[9, 8, 7, 6, 5, 4, 3, 2, 1, 0]"},
    QueryCase{kNumbers, "foo[-3:]", "[7, 8, 9]"},
    QueryCase{kNumbers, "foo[8:2:-2]", "[8, 6, 4]"},
    QueryCase{kNumbers, "foo[-2:-5:-1]", "[8, 7, 6]"},
    QueryCase{kNumbers, "foo[100:]", "[]"},
    QueryCase{kNumbers, "foo[:-100]", "[]"},
    QueryCase{kNumbers, "foo[-100:100:3]", "[0, 3, 6, 9]"},
    QueryCase{kNumbers, "foo[100::-1]", "[9, 8, 7, 6, 5, 4, 3, 2, 1, 0]"},
    QueryCase{kNumbers, "foo[5:1]", "[]"},
    QueryCase{kNumbers, "foo[99999999999999999999999:]", "[]"},
    QueryCase{kNumbers, "bar[0:1]", "null"},
    QueryCase{kNumbers, "objs[:2].a", "[1, 2]"},
    QueryCase{kNumbers, "objs[::-1].a", "[3, 2, 1]"},
    QueryCase{kNumbers, "objs[1:].a | [0]", "2"},
    QueryCase{"[1, 2, 3]", "[0:2]", "[1, 2]"},
    QueryCase{"[1, 2, 3]", "[-1]", "3"},
    QueryCase{kNumbers, "foo[::0]", "!invalid-value"},
    QueryCase{kNumbers, "foo[1:2:3:4]", "!syntax"},
    QueryCase{kNumbers, "foo[1 2]", "!syntax"},
    QueryCase{kNumbers, "foo[a]", "!syntax"},
    QueryCase{kNumbers, "foo[-]", "!syntax"},
    QueryCase{kNumbers, "foo[0", "!syntax"}));

// The gaps are deliberate test data: the second person has no tags, the third has only an age, and
// "r" has no "v". Filling one in changes the expected lists below, which rely on nulls being
// dropped.
constexpr const char* kPeople =
    R"({"people": [{"name": "a", "age": 30, "tags": ["x", "y"]}, {"name": "b", "age": 40}, {"age": 50}],
        "map": {"p": {"v": 1}, "q": {"v": 2}, "r": {"w": 3}},
        "grid": [[{"a": 1}, {"a": 2}], [{"a": 3}]],
        "flat": [1, [2, [3]], [], 4]})";

// A projection applies the following steps to each element and drops null results, so
// people[*].name gives two names for three people. people[*].name[0] indexes each string, gets
// only nulls and ends as []; with a pipe the finished list is indexed instead and gives "a".
// Flattening opens one level at a time: flat[] keeps [3], and flat[][] opens it as well. Nested
// projections keep their nesting, [[1, 2], [3]], unless [] merges them. A wildcard or flatten on a
// value of the wrong type gives null, not [].
INSTANTIATE_TEST_SUITE_P(Projections, JMESPathQueryTest, ::testing::Values(
    QueryCase{kPeople, "people[*].name", R"(["a", "b"])"},
    QueryCase{kPeople, "people[*].tags", R"([["x", "y"]])"},
    QueryCase{kPeople, "people[*].tags[0]", R"(["x"])"},
    QueryCase{kPeople, "people[*].tags[]", R"(["x", "y"])"},
    QueryCase{kPeople, "people[*].name | [0]", R"("a")"},
    QueryCase{kPeople, "people[*].name[0]", "[]"},
    QueryCase{kPeople, "people[].age", "[30, 40, 50]"},
    QueryCase{kPeople, "people[0].*", R"(["a", 30, ["x", "y"]])"},
    QueryCase{kPeople, "map.*.v", "[1, 2]"},
    QueryCase{R"({"a": {"x": {"b": {"c": 1}}, "y": {"b": {"c": 2}}, "z": {"b": 3}}})", "a.*.b.c", "[1, 2]"},
    QueryCase{R"({"x": {"b": {"c": 1}}, "y": {"b": {"c": 2}}})", "*.b.c", "[1, 2]"},
    QueryCase{kPeople, "map.*", R"([{"v": 1}, {"v": 2}, {"w": 3}])"},
    QueryCase{kPeople, "*.p.v", "[1]"},
    QueryCase{kPeople, "people.*", "null"},
    QueryCase{kPeople, "map[*]", "null"},
    QueryCase{kPeople, "missing[*].a", "null"},
    QueryCase{kPeople, "grid[*][*].a", "[[1, 2], [3]]"},
    QueryCase{kPeople, "grid[].a", "[1, 2, 3]"},
    QueryCase{kPeople, "grid[*][0].a", "[1, 3]"},
    QueryCase{kPeople, "grid[*][*].a | [0]", "[1, 2]"},
    QueryCase{kPeople, "grid[*][*].a[]", "[1, 2, 3]"},
    QueryCase{kPeople, "flat[]", "[1, 2, [3], 4]"},
    QueryCase{kPeople, "flat[][]", "[1, 2, 3, 4]"},
    QueryCase{kPeople, "map[]", "null"},
    QueryCase{"[[1, 2], [3], 4]", "[]", "[1, 2, 3, 4]"},
    QueryCase{"[{\"a\": 1}, {\"a\": 2}]", "[*].a", "[1, 2]"},
    QueryCase{"[{\"a\": 1}, {\"b\": 2}]", "[*]", R"([{"a": 1}, {"b": 2}])"},
    QueryCase{kPeople, "people[*] name", "!syntax"},
    QueryCase{kPeople, "people[*]{a: a}", "!syntax"},
    QueryCase{kPeople, "people[*", "!syntax"}));

// The fourth item holds the string "3", not a number, and has no "s" or "b"; the third has no "b".
// The filters below depend on those differences.
constexpr const char* kItems =
    R"({"items": [{"n": 1, "s": "a", "b": true}, {"n": 2, "s": "b", "b": false}, {"n": 3, "s": "c"}, {"n": "3"}],
        "lists": [{"x": [1, 2]}, {"x": [1]}], "obj": {"n": 1}})";

// Backquotes hold JSON and single quotes a raw string, so `3` matches only the number and '3' only
// the string. Ordering a string gives null, which counts as false: n > `1` skips the item with
// "3", whereas n != `1` keeps it. !b is true for a missing member as well as for false and picks
// 2, 3 and "3", while b == `false` picks only 2. As with other projections, a pipe is needed to
// index the filtered list as a whole.
INSTANTIATE_TEST_SUITE_P(Filters, JMESPathQueryTest, ::testing::Values(
    QueryCase{kItems, "items[?n > `1`].n", "[2, 3]"},
    QueryCase{kItems, "items[?n >= `2`].n", "[2, 3]"},
    QueryCase{kItems, "items[?n < `2`].n", "[1]"},
    QueryCase{kItems, "items[?n <= `1`].n", "[1]"},
    QueryCase{kItems, "items[?n == `3`].n", "[3]"},
    QueryCase{kItems, "items[?n == '3'].n", R"(["3"])"},
    QueryCase{kItems, "items[?n != `1`].n", R"([2, 3, "3"])"},
    QueryCase{kItems, "items[?n == `3.0`].n", "[3]"},
    QueryCase{kItems, "items[?s > 'a'].n", "[]"},
    QueryCase{kItems, "items[?b].n", "[1]"},
    QueryCase{kItems, "items[?!b].n", R"([2, 3, "3"])"},
    QueryCase{kItems, "items[?b == `false`].n", "[2]"},
    QueryCase{kItems, "items[?n > `1` && s].s", R"(["b", "c"])"},
    QueryCase{kItems, "items[?n == `1` || n == `3`].n", "[1, 3]"},
    QueryCase{kItems, "items[?!(n == `1`)].n", R"([2, 3, "3"])"},
    QueryCase{kItems, "items[?s == 'a' || s == 'c'] | length(@)", "2"},
    QueryCase{kItems, "items[?n > `1`] | [0].s", R"("b")"},
    QueryCase{kItems, "items[?n > `1`].s | [-1]", R"("c")"},
    QueryCase{kItems, "lists[?x == `[1, 2]`]", R"([{"x": [1, 2]}])"},
    QueryCase{kItems, "obj[?n]", "null"},
    QueryCase{"[1, 2, 3, 4]", "[?@ > `2`]", "[3, 4]"},
    QueryCase{"[[1, 2], [3]]", "[?length(@) > `1`][]", "[1, 2]"},
    QueryCase{kItems, "items[n == `1`]", "!syntax"},
    QueryCase{kItems, "items[?n <> `1`]", "!syntax"},
    QueryCase{kItems, "items[?n = `1`]", "!syntax"},
    QueryCase{kItems, "items[?n == `1`", "!syntax"},
    QueryCase{kItems, "items[?]", "!syntax"}));

// Holds a value of each JSON type with its empty or false form. "A" and "C" contain their own
// names, so a result shows which operand was returned.
constexpr const char* kTruth =
    R"({"t": true, "f": false, "z": 0, "e": "", "ea": [], "eo": {}, "n": null, "s": "x", "A": "A", "C": "C"})";

// || and && return one of their operands, not a boolean. False, null and empty strings, arrays and
// objects count as false, but 0 counts as true, so e || ea || eo || n || z ends at 0. && binds
// tighter: A || f && C is A || (f && C) and gives "A", while the parentheses in the other row turn
// it into "C". Equality works on all types, ordering only on numbers and otherwise gives null. -1
// < 18446744073709551615 guards against converting -1 to unsigned, which would make the two equal.
INSTANTIATE_TEST_SUITE_P(ComparisonsAndLogic, JMESPathQueryTest, ::testing::Values(
    QueryCase{kTruth, "f || s", R"("x")"},
    QueryCase{kTruth, "e || ea || eo || n || z", "0"},
    QueryCase{kTruth, "ea || f", "false"},
    QueryCase{kTruth, "missing || s", R"("x")"},
    QueryCase{kTruth, "t && s", R"("x")"},
    QueryCase{kTruth, "e && t", R"("")"},
    QueryCase{kTruth, "z && s", R"("x")"},
    QueryCase{kTruth, "n && t", "null"},
    QueryCase{kTruth, "!z", "false"},
    QueryCase{kTruth, "!eo", "true"},
    QueryCase{kTruth, "!n", "true"},
    QueryCase{kTruth, "!!s", "true"},
    QueryCase{kTruth, "A || f && C", R"("A")"},
    QueryCase{kTruth, "(A || f) && C", R"("C")"},
    QueryCase{kTruth, "z == `0` && s == 'x'", "true"},
    QueryCase{kTruth, "`{\"a\": 1, \"b\": [1, 2]}` == `{\"b\": [1, 2], \"a\": 1}`", "true"},
    QueryCase{kTruth, "`[1, 2]` == `[2, 1]`", "false"},
    QueryCase{kTruth, "`1` == `1.0`", "true"},
    QueryCase{kTruth, "`1` == '1'", "false"},
    QueryCase{kTruth, "missing == n", "true"},
    QueryCase{kTruth, "`null` < `1`", "null"},
    QueryCase{kTruth, "'a' < 'b'", "null"},
    QueryCase{kTruth, "t > f", "null"},
    QueryCase{kTruth, "`18446744073709551615` > `9223372036854775807`", "true"},
    QueryCase{kTruth, "`-1` < `18446744073709551615`", "true"},
    QueryCase{kTruth, "`1.5` >= `1`", "true"},
    QueryCase{kTruth, "s ==", "!syntax"},
    QueryCase{kTruth, "s ||", "!syntax"},
    QueryCase{kTruth, "!", "!syntax"},
    QueryCase{kTruth, "(s", "!syntax"},
    QueryCase{kTruth, "s)", "!syntax"}));

// Serves as the document and, in the row for "@", as the expected result too, so that row stays
// right when members are added here.
constexpr const char* kSelect = R"({"a": 1, "b": {"c": 2}, "d": [{"e": 1}, {"e": 2}]})";

// A multi-select keeps nulls that a projection would drop: [a, missing] gives [1, null]. Applied
// to null it gives null as a whole, so missing.[a] is not [null]. Inside b.[c, @.c] the current
// value is b, hence [2, 2]. After a dot the brackets hold expressions, not an index, so b.[0] is
// refused, as are empty braces and trailing commas.
INSTANTIATE_TEST_SUITE_P(MultiSelectPipeCurrent, JMESPathQueryTest, ::testing::Values(
    QueryCase{kSelect, "[a, b.c]", "[1, 2]"},
    QueryCase{kSelect, "[a, missing]", "[1, null]"},
    QueryCase{kSelect, "{x: a, y: b.c}", R"({"x": 1, "y": 2})"},
    QueryCase{kSelect, "{\"quoted key\": a}", R"({"quoted key": 1})"},
    QueryCase{kSelect, "d[*].[e]", "[[1], [2]]"},
    QueryCase{kSelect, "d[*].{v: e}", R"([{"v": 1}, {"v": 2}])"},
    QueryCase{kSelect, "b.[c, @.c]", "[2, 2]"},
    QueryCase{kSelect, "missing.[a]", "null"},
    QueryCase{kSelect, "missing.{a: a}", "null"},
    QueryCase{kSelect, "[[a], {z: b}]", R"([[1], {"z": {"c": 2}}])"},
    QueryCase{kSelect, "@", kSelect},
    QueryCase{kSelect, "@.b.c", "2"},
    QueryCase{kSelect, "b | c", "2"},
    QueryCase{kSelect, "a | @", "1"},
    QueryCase{kSelect, "d[*].e | sum(@)", "3"},
    QueryCase{kSelect, "d | [1] | e", "2"},
    QueryCase{kSelect, "[a,]", "!syntax"},
    QueryCase{kSelect, "[a b]", "!syntax"},
    QueryCase{kSelect, "{a: a,}", "!syntax"},
    QueryCase{kSelect, "{}", "!syntax"},
    QueryCase{kSelect, "{a}", "!syntax"},
    QueryCase{kSelect, "{a: a b: b}", "!syntax"},
    QueryCase{kSelect, "{`1`: a}", "!syntax"},
    QueryCase{kSelect, "a |", "!syntax"},
    QueryCase{kSelect, "| a", "!syntax"},
    QueryCase{kSelect, "b.[0]", "!syntax"},
    QueryCase{kSelect, "b.@", "!syntax"}));

INSTANTIATE_TEST_SUITE_P(LiteralsAndRawStrings, JMESPathQueryTest, ::testing::Values(
    QueryCase{"{}", "`\"foo\"`", R"("foo")"},
    QueryCase{"{}", "`[1, 2]`", "[1, 2]"},
    QueryCase{"{}", "`  {\"a\": \"b\"}  `", R"({"a": "b"})"},
    QueryCase{"{}", "`true`", "true"},
    QueryCase{"{}", "`null`", "null"},
    QueryCase{"{}", "`-1.5e1`", "-15"},
    QueryCase{"{}", R"(`"a\`b"`)", R"("a`b")"},
    QueryCase{"{}", "`{\"a\": {\"b\": 1}}`.a.b", "1"},
    QueryCase{"{}", "`foo`", "!syntax"},
    QueryCase{"{}", "`[1, 2`", "!syntax"},
    QueryCase{"{}", "`unclosed", "!syntax"},
    QueryCase{"{}", "``", "!syntax"},
    QueryCase{"{\"foo\": 1}", "foo.`\"bar\"`", "!syntax"},
    QueryCase{"{}", "'foo'", R"("foo")"},
    QueryCase{"{}", "'  foo  '", R"("  foo  ")"},
    QueryCase{"{}", R"('foo\'bar')", R"("foo'bar")"},
    QueryCase{"{}", R"('\z')", R"("\\z")"},
    QueryCase{"{}", R"('\\')", R"("\\\\")"},
    QueryCase{"{}", R"('\u03a6')", R"("\\u03a6")"},
    QueryCase{"{}", "'\xE2\x9C\x93'", "\"\xE2\x9C\x93\""},
    QueryCase{"{}", "'[foo]'", R"("[foo]")"},
    QueryCase{"{}", "'unclosed", "!syntax"},
    QueryCase{"{}", "'\xFF'", "!syntax"},
    QueryCase{"{\"foo\": 1}", "foo.'bar'", "!syntax"}));

// length(@) below expects 11, the number of top-level members here, so adding one means changing
// that row. "ties" has equal sort keys with different "v" values, which makes the order among
// equals visible.
constexpr const char* kFunctions = R"({
    "n": -3.5, "i": -2, "s": "hello", "arr": [3, 1, 2], "strs": ["b", "a", "c"], "mixed": [1, "a"],
    "empty": [], "obj": {"a": 1, "b": 2}, "nested": [[1, 2], [3]],
    "people": [{"name": "x", "age": 30}, {"name": "y", "age": 10}, {"name": "z", "age": 20}],
    "ties": [{"k": 1, "v": "a"}, {"k": 0, "v": "b"}, {"k": 1, "v": "c"}, {"k": 0, "v": "d"}]})";

// Integer results that do not fit 64 signed bits become floating point instead of wrapping: abs of
// -9223372036854775808 and 9223372036854775807 + 1 both give 9223372036854775808.0. An empty array
// sums to 0, but has no average, maximum or minimum and gives null for them. max and min take all
// numbers or all strings; the mix [1, "a"] is an error. For negative input the direction matters:
// -3.5 goes up to -3 with ceil and down to -4 with floor.
INSTANTIATE_TEST_SUITE_P(NumericFunctions, JMESPathQueryTest, ::testing::Values(
    QueryCase{kFunctions, "abs(n)", "3.5"},
    QueryCase{kFunctions, "abs(i)", "2"},
    QueryCase{kFunctions, "abs(`-9223372036854775808`)", "9223372036854775808.0"},
    QueryCase{kFunctions, "abs(s)", "!invalid-type"},
    QueryCase{kFunctions, "abs()", "!invalid-arity"},
    QueryCase{kFunctions, "abs(i, i)", "!invalid-arity"},
    QueryCase{kFunctions, "avg(arr)", "2"},
    QueryCase{kFunctions, "avg(`[1, 2]`)", "1.5"},
    QueryCase{kFunctions, "avg(empty)", "null"},
    QueryCase{kFunctions, "avg(strs)", "!invalid-type"},
    QueryCase{kFunctions, "avg(mixed)", "!invalid-type"},
    QueryCase{kFunctions, "ceil(n)", "-3"},
    QueryCase{kFunctions, "ceil(`1.2`)", "2"},
    QueryCase{kFunctions, "ceil(i)", "-2"},
    QueryCase{kFunctions, "ceil(s)", "!invalid-type"},
    QueryCase{kFunctions, "floor(n)", "-4"},
    QueryCase{kFunctions, "floor(`1.9`)", "1"},
    QueryCase{kFunctions, "floor(obj)", "!invalid-type"},
    QueryCase{kFunctions, "sum(arr)", "6"},
    QueryCase{kFunctions, "sum(empty)", "0"},
    QueryCase{kFunctions, "sum(`[1.5, 2]`)", "3.5"},
    QueryCase{kFunctions, "sum(`[9223372036854775807, 1]`)", "9223372036854775808.0"},
    QueryCase{kFunctions, "sum(strs)", "!invalid-type"},
    QueryCase{kFunctions, "max(arr)", "3"},
    QueryCase{kFunctions, "max(strs)", R"("c")"},
    QueryCase{kFunctions, "max(empty)", "null"},
    QueryCase{kFunctions, "max(mixed)", "!invalid-type"},
    QueryCase{kFunctions, "max(obj)", "!invalid-type"},
    QueryCase{kFunctions, "min(arr)", "1"},
    QueryCase{kFunctions, "min(strs)", R"("a")"},
    QueryCase{kFunctions, "min(empty)", "null"},
    QueryCase{kFunctions, "min(mixed)", "!invalid-type"},
    QueryCase{kFunctions, "max(people[*].age)", "30"}));

// Strings are counted and reversed by code point, not byte: the two characters in the length row
// take 3 + 4 bytes and count as 2. The literals with "b" and "a" after \x93 are split because a
// hex escape takes in every hex digit that follows it, and both letters are hex digits. contains
// with a number against a string is just false, whereas starts_with and ends_with report a type
// error. In merge the later object wins, so b becomes 3. not_null skips the missing value and
// returns -3.5.
INSTANTIATE_TEST_SUITE_P(StringAndCollectionFunctions, JMESPathQueryTest, ::testing::Values(
    QueryCase{kFunctions, "contains(strs, 'a')", "true"},
    QueryCase{kFunctions, "contains(strs, 'd')", "false"},
    QueryCase{kFunctions, "contains(arr, `1.0`)", "true"},
    QueryCase{kFunctions, "contains(nested, `[3]`)", "true"},
    QueryCase{kFunctions, "contains(s, 'ell')", "true"},
    QueryCase{kFunctions, "contains(s, `1`)", "false"},
    QueryCase{kFunctions, "contains(n, 'x')", "!invalid-type"},
    QueryCase{kFunctions, "contains(s)", "!invalid-arity"},
    QueryCase{kFunctions, "ends_with(s, 'llo')", "true"},
    QueryCase{kFunctions, "ends_with(s, 'he')", "false"},
    QueryCase{kFunctions, "ends_with(s, `1`)", "!invalid-type"},
    QueryCase{kFunctions, "starts_with(s, 'he')", "true"},
    QueryCase{kFunctions, "starts_with(s, 'lo')", "false"},
    QueryCase{kFunctions, "starts_with(arr, 'x')", "!invalid-type"},
    QueryCase{kFunctions, "join(', ', strs)", R"("b, a, c")"},
    QueryCase{kFunctions, "join(', ', empty)", R"("")"},
    QueryCase{kFunctions, "join(', ', arr)", "!invalid-type"},
    QueryCase{kFunctions, "join(`1`, strs)", "!invalid-type"},
    QueryCase{kFunctions, "keys(obj)", R"(["a", "b"])"},
    QueryCase{kFunctions, "keys(arr)", "!invalid-type"},
    QueryCase{kFunctions, "values(obj)", "[1, 2]"},
    QueryCase{kFunctions, "values(s)", "!invalid-type"},
    QueryCase{kFunctions, "length(s)", "5"},
    QueryCase{kFunctions, "length(arr)", "3"},
    QueryCase{kFunctions, "length(obj)", "2"},
    QueryCase{kFunctions, "length('\xE2\x9C\x93\xF0\x9D\x84\x9E')", "2"},
    QueryCase{kFunctions, "length(@)", "11"},
    QueryCase{kFunctions, "length(n)", "!invalid-type"},
    QueryCase{kFunctions, "length(missing)", "!invalid-type"},
    QueryCase{kFunctions, "merge(obj, `{\"b\": 3, \"c\": 4}`)", R"({"a": 1, "b": 3, "c": 4})"},
    QueryCase{kFunctions, "merge(`{}`)", "{}"},
    QueryCase{kFunctions, "merge()", "!invalid-arity"},
    QueryCase{kFunctions, "merge(obj, arr)", "!invalid-type"},
    QueryCase{kFunctions, "not_null(missing, n, s)", "-3.5"},
    QueryCase{kFunctions, "not_null(missing, `null`)", "null"},
    QueryCase{kFunctions, "not_null()", "!invalid-arity"},
    QueryCase{kFunctions, "reverse(arr)", "[2, 1, 3]"},
    QueryCase{kFunctions, "reverse(s)", R"("olleh")"},
    QueryCase{kFunctions, "reverse('a\xE2\x9C\x93" "b')", "\"b\xE2\x9C\x93" "a\""},
    QueryCase{kFunctions, "reverse(empty)", "[]"},
    QueryCase{kFunctions, "reverse(n)", "!invalid-type"},
    QueryCase{kFunctions, "sort(arr)", "[1, 2, 3]"},
    QueryCase{kFunctions, "sort(strs)", R"(["a", "b", "c"])"},
    QueryCase{kFunctions, "sort(empty)", "[]"},
    QueryCase{kFunctions, "sort(mixed)", "!invalid-type"},
    QueryCase{kFunctions, "join(',', sort(keys(obj)))", R"("a,b")"}));

// & hands over an expression unevaluated, to be run on each element; a plain name in its place is
// a type error, and so is & where a value is needed, even as the whole expression. map keeps one
// result per element, nulls included, unlike a projection. The _by functions need keys that are
// all numbers or all strings, so a missing key fails, but an empty array has no keys to check.
// sort_by is stable: "ties" has keys 1, 0, 1, 0 for a, b, c, d and gives b, d, a, c.
INSTANTIATE_TEST_SUITE_P(ExpressionFunctions, JMESPathQueryTest, ::testing::Values(
    QueryCase{kFunctions, "map(&age, people)", "[30, 10, 20]"},
    QueryCase{kFunctions, "map(&missing, people)", "[null, null, null]"},
    QueryCase{kFunctions, "map(&[0], nested)", "[1, 3]"},
    QueryCase{kFunctions, "map(&length(@), strs)", "[1, 1, 1]"},
    QueryCase{kFunctions, "map(people, &age)", "!invalid-type"},
    QueryCase{kFunctions, "map(&age, obj)", "!invalid-type"},
    QueryCase{kFunctions, "max_by(people, &age)", R"({"name": "x", "age": 30})"},
    QueryCase{kFunctions, "max_by(people, &name).name", R"("z")"},
    QueryCase{kFunctions, "max_by(empty, &age)", "null"},
    QueryCase{kFunctions, "max_by(people, &missing)", "!invalid-type"},
    QueryCase{kFunctions, "max_by(people, name)", "!invalid-type"},
    QueryCase{kFunctions, "min_by(people, &age).name", R"("y")"},
    QueryCase{kFunctions, "min_by(people, &name).name", R"("x")"},
    QueryCase{kFunctions, "min_by(`[{\"a\": 1}, {\"a\": \"b\"}]`, &a)", "!invalid-type"},
    QueryCase{kFunctions, "sort_by(people, &age)[*].name", R"(["y", "z", "x"])"},
    QueryCase{kFunctions, "sort_by(people, &name)[*].age", "[30, 10, 20]"},
    QueryCase{kFunctions, "sort_by(ties, &k)[*].v", R"(["b", "d", "a", "c"])"},
    QueryCase{kFunctions, "sort_by(empty, &k)", "[]"},
    QueryCase{kFunctions, "sort_by(people, &missing)", "!invalid-type"},
    QueryCase{kFunctions, "sort_by(`[{\"a\": 1}, {\"a\": \"b\"}]`, &a)", "!invalid-type"},
    QueryCase{kFunctions, "sort_by(people, &age) | [-1].name", R"("x")"},
    QueryCase{kFunctions, "people[*].length(name)", "[1, 1, 1]"},
    QueryCase{kFunctions, "people[0].name.length(@)", "1"},
    QueryCase{kFunctions, "&age", "!invalid-type"},
    QueryCase{kFunctions, "abs(&i)", "!invalid-type"}));

// to_number gives null, not an error, for what it cannot convert. Text has to be a JSON number in
// full, so ' 1' and '01' fail, and '1e400' is null because it exceeds the range of a double.
// to_string returns a string unchanged and turns other values into compact JSON, so null becomes
// the text "null". to_array wraps whatever is not an array, null included. Only a plain name can
// be called: a quoted name or an index before the parenthesis is a syntax error.
INSTANTIATE_TEST_SUITE_P(ConversionFunctions, JMESPathQueryTest, ::testing::Values(
    QueryCase{kFunctions, "to_array(s)", R"(["hello"])"},
    QueryCase{kFunctions, "to_array(arr)", "[3, 1, 2]"},
    QueryCase{kFunctions, "to_array(missing)", "[null]"},
    QueryCase{kFunctions, "to_number('12')", "12"},
    QueryCase{kFunctions, "to_number('-1.5e2')", "-150"},
    QueryCase{kFunctions, "to_number('0.25')", "0.25"},
    QueryCase{kFunctions, "to_number(n)", "-3.5"},
    QueryCase{kFunctions, "to_number('abc')", "null"},
    QueryCase{kFunctions, "to_number(' 1')", "null"},
    QueryCase{kFunctions, "to_number('01')", "null"},
    QueryCase{kFunctions, "to_number('1e400')", "null"},
    QueryCase{kFunctions, "to_number(`true`)", "null"},
    QueryCase{kFunctions, "to_number(arr)", "null"},
    QueryCase{kFunctions, "to_string(arr)", R"("[3,1,2]")"},
    QueryCase{kFunctions, "to_string(obj)", R"("{\"a\":1,\"b\":2}")"},
    QueryCase{kFunctions, "to_string(s)", R"("hello")"},
    QueryCase{kFunctions, "to_string(`null`)", R"("null")"},
    QueryCase{kFunctions, "type(s)", R"("string")"},
    QueryCase{kFunctions, "type(n)", R"("number")"},
    QueryCase{kFunctions, "type(arr)", R"("array")"},
    QueryCase{kFunctions, "type(obj)", R"("object")"},
    QueryCase{kFunctions, "type(`true`)", R"("boolean")"},
    QueryCase{kFunctions, "type(missing)", R"("null")"},
    QueryCase{kFunctions, "type()", "!invalid-arity"},
    QueryCase{kFunctions, "unknown(s)", "!unknown-function"},
    QueryCase{kFunctions, "\"abs\"(i)", "!syntax"},
    QueryCase{kFunctions, "arr[0](i)", "!syntax"},
    QueryCase{kFunctions, "abs(", "!syntax"},
    QueryCase{kFunctions, "abs(i,)", "!syntax"},
    QueryCase{kFunctions, "abs(i i)", "!syntax"}));

// clang-format on

struct PositionCase {
    const char* fExpression;
    JMESPathErrorKind fKind;
    // Counted from 0 in the expression; an error at the end of the text has the text's length as
    // its position, as in "foo." with 4.
    std::size_t fPosition;
};

TEST(JMESPathCompileTest, ErrorsNameTheirKindAndPosition)
{
    // The position is where the offending part starts. In "foo..bar" it is the second dot. A call
    // is reported at its function name, so "a | abs(b, c)" gives 4 and not the extra argument. A
    // zero step is reported at the start of the slice, 2, not at the 0 itself.
    const PositionCase cases[] = {
        {"a[", JMESPathErrorKind::kSyntax, 2},
        {"foo.", JMESPathErrorKind::kSyntax, 4},
        {"foo..bar", JMESPathErrorKind::kSyntax, 4},
        {"a = b", JMESPathErrorKind::kSyntax, 2},
        {"a.'x'", JMESPathErrorKind::kSyntax, 2},
        {"unknown(a)", JMESPathErrorKind::kUnknownFunction, 0},
        {"a | abs(b, c)", JMESPathErrorKind::kInvalidArity, 4},
        {"a[::0]", JMESPathErrorKind::kInvalidValue, 2},
    };
    for (const auto& c : cases) {
        const JMESPathExpression expression(c.fExpression);
        EXPECT_FALSE(expression.IsValid()) << c.fExpression;
        EXPECT_EQ(expression.GetCompileError().fKind, c.fKind) << c.fExpression;
        EXPECT_EQ(expression.GetCompileError().fPosition, c.fPosition) << c.fExpression;
        // An expression that did not compile may still be searched; it has to answer with a
        // failure.
        EXPECT_FALSE(expression.Search(JMESPathValue::object()).fSucceeded) << c.fExpression;
    }
}

TEST(JMESPathCompileTest, DeepNestingIsRefusedNotOverflowed)
{
    // 100 levels have to stay usable, so the bound may not be lowered beneath that.
    const std::string fine = std::string(100, '(') + "a" + std::string(100, ')');
    EXPECT_TRUE(JMESPathExpression(fine).IsValid());

    const std::string parens = std::string(100000, '(') + "a" + std::string(100000, ')');
    const JMESPathExpression deep(parens);
    // Fatal, because the error read next means something only when compiling has failed.
    ASSERT_FALSE(deep.IsValid());
    EXPECT_EQ(deep.GetCompileError().fKind, JMESPathErrorKind::kSyntax);

    // Nesting of every other kind is refused as well, not only parentheses.
    const auto nested = [](const std::string& open, const std::string& inner, const std::string& close, int depth) {
        // Repeats the opening, then the closing, around one centre: "a.[", "b", "]" at depth 2
        // gives a.[a.[b]].
        std::string text;
        for (int i = 0; i < depth; ++i) text += open;
        text += inner;
        for (int i = 0; i < depth; ++i) text += close;
        return text;
    };
    // Opening, centre and closing of each form. "!" and "a.*." need no closing, yet still nest:
    // each "!" takes the rest as its operand, and each wildcard takes the rest as its projected
    // part.
    const std::vector<std::vector<std::string>> kinds = {{"(", "a", ")"}, {"a.[", "b", "]"},  {"abs(", "a", ")"},
                                                         {"[", "a", "]"}, {"{k: ", "a", "}"}, {"a | (", "b", ")"},
                                                         {"!", "a", ""},  {"a[?", "b", "]"},  {"a.*.", "b", ""}};
    for (const std::vector<std::string>& kind : kinds) {
        // The same pattern has to compile at 10 levels, which proves that the refusal at 300 comes
        // from depth and not from a malformed pattern.
        EXPECT_TRUE(JMESPathExpression(nested(kind[0], kind[1], kind[2], 10)).IsValid()) << kind[0];
        const JMESPathExpression deeper(nested(kind[0], kind[1], kind[2], 300));
        EXPECT_FALSE(deeper.IsValid()) << kind[0];
        EXPECT_EQ(deeper.GetCompileError().fKind, JMESPathErrorKind::kSyntax) << kind[0];
        // The kind alone would also fit an ordinary syntax error, so the message is checked for
        // the real reason.
        EXPECT_NE(deeper.GetCompileError().fMessage.find("nested too deeply"), std::string::npos) << kind[0];
    }

    // A long chain of fields is flat, not deep.
    std::string chain = "a";
    for (int i = 0; i < 10000; ++i) chain += ".a";
    EXPECT_TRUE(JMESPathExpression(chain).IsValid());

    // So are literals: brackets inside their strings do not count.
    const auto literal = [](int depth) { return "`" + std::string(depth, '[') + std::string(depth, ']') + "`"; };
    // Real arrays inside a literal do count: 256 levels are accepted, and the 100000 further down
    // are refused. The 1000 brackets in between sit in a JSON string and are plain text.
    EXPECT_TRUE(JMESPathExpression(literal(256)).IsValid());
    EXPECT_TRUE(JMESPathExpression("`\"" + std::string(1000, '[') + "\"`").IsValid());
    const JMESPathExpression deepLiteral(literal(100000));
    ASSERT_FALSE(deepLiteral.IsValid());
    EXPECT_EQ(deepLiteral.GetCompileError().fKind, JMESPathErrorKind::kSyntax);
}

// A chain is evaluated step after step, however long: only nesting is bounded.
TEST(JMESPathCompileTest, LongChainsAreNotNesting)
{
    // repeat("a", " | b", 2) gives "a | b | b".
    const auto repeat = [](const std::string& first, const std::string& step, int count) {
        std::string text = first;
        for (int i = 0; i < count; ++i) text += step;
        return text;
    };
    struct Chain {
        std::string fExpression;
        const char* fDocument;
        const char* fExpected;
    };
    // 300 steps is the depth at which the nesting test above refuses its forms, so a chain counted
    // as nesting would fail here. The expected values are where each chain settles. In the first,
    // two steps reach 1, the third finds no member in it, and null stays null. Repeated [] opens
    // [[1, [2]], 3] in two steps and then changes nothing. Repeated [].b gives [[1]] first, then
    // flattens it to [1], whose number has no "b", and stays at [].
    const Chain chains[] = {
        {repeat("a", " | b", 300), R"({"a": {"b": {"b": 1}}})", "null"},
        {repeat("a", " | @", 100000), R"({"a": 1})", "1"},
        {repeat("x", " || x", 300) + " || a", R"({"a": 1})", "1"},
        {repeat("a", " && a", 300), R"({"a": 1})", "1"},
        {repeat("a", "[]", 300), R"({"a": [[1, [2]], 3]})", "[1, 2, 3]"},
        {repeat("a", "[].b", 300), R"({"a": [{"b": [1]}]})", "[]"},
        {"a.*.b" + repeat("", " | [0]", 300), R"({"a": {"x": {"b": 1}}})", "null"},
        {repeat("a[*].b", " | [*].b", 300), R"({"a": [{"b": [{"b": 2}]}]})", "[]"},
        {repeat("a[0:1]", " | [0:1]", 300), R"({"a": [[1]]})", "[[1]]"},
        {repeat("a[?b]", " | [?b]", 300), R"({"a": [{"b": 1}]})", "[{\"b\": 1}]"},
    };
    for (const Chain& c : chains) {
        // The longest chain has about 400000 characters, so failure messages show only its
        // beginning.
        const std::string shown = c.fExpression.substr(0, 24);
        const JMESPathExpression expression(c.fExpression);
        // Being fatal, a failure here ends the test and leaves the remaining chains untried.
        ASSERT_TRUE(expression.IsValid()) << shown << ": " << expression.GetCompileError().fMessage;
        const JMESPathResult result = expression.Search(JMESPathValue::parse(c.fDocument));
        ASSERT_TRUE(result.fSucceeded) << shown << ": " << result.fError.fMessage;
        EXPECT_EQ(nlohmann::json::parse(result.fValue.dump()), nlohmann::json::parse(c.fExpected)) << shown;
    }
}

// One compiled expression gives independent answers: 31 passes the filter in the first document,
// and 29 yields an empty list in the second, with nothing left over from the first search.
TEST(JMESPathSearchTest, CompiledExpressionSearchesManyDocuments)
{
    const JMESPathExpression expression("people[?age > `30`].name");
    ASSERT_TRUE(expression.IsValid());
    const auto first = expression.Search(JMESPathValue::parse(R"({"people": [{"name": "a", "age": 31}]})"));
    const auto second = expression.Search(JMESPathValue::parse(R"({"people": [{"name": "b", "age": 29}]})"));
    EXPECT_EQ(first.fValue.dump(), R"(["a"])");
    EXPECT_EQ(second.fValue.dump(), "[]");
}

// Compares the dumped text, since Matches ignores member order. A multi-select object follows the
// order in the expression, z before a, although the document has a first; "@" returns the
// document's own order.
TEST(JMESPathSearchTest, ObjectsKeepDocumentOrder)
{
    const auto result = JMESPathSearch("{z: z, a: a}", JMESPathValue::parse(R"({"a": 1, "z": 2})"));
    EXPECT_EQ(result.fValue.dump(), R"({"z":2,"a":1})");
    const auto whole = JMESPathSearch("@", JMESPathValue::parse(R"({"b": 1, "a": 2})"));
    EXPECT_EQ(whole.fValue.dump(), R"({"b":1,"a":2})");
}

// The parsed documents are temporaries as well and are gone before the results are read, so a
// result has to own its data and may not point into its input.
TEST(JMESPathSearchTest, ResultsComputedFromTemporariesOutliveThem)
{
    // The left side of each pipe is built during the search; what the right side picks
    // out of it must survive it.
    const auto result =
        JMESPathSearch("people[*].tags | [0] | [1]", JMESPathValue::parse(R"({"people": [{"tags": ["x", "y"]}]})"));
    ASSERT_TRUE(result.fSucceeded);
    EXPECT_EQ(result.fValue.dump(), R"("y")");
    // The sorted array exists only during the search; its first element is the one with "a", which
    // came second in the document.
    const auto sorted = JMESPathSearch("sort_by(@, &a)[0].a", JMESPathValue::parse(R"([{"a": "b"}, {"a": "a"}])"));
    EXPECT_EQ(sorted.fValue.dump(), R"("a")");
}

// A few hundred characters of expression double what they make at every step: the search
// is stopped at the bound it reaches, named, while the same forms over a document of their
// size answer.
TEST(JMESPathSearchTest, SearchesThatInflateStopAtTheirBounds)
{
    // repeated("|[@,@]", 2) gives "@|[@,@]|[@,@]", in which each step works on the result of the
    // one before.
    const auto repeated = [](const char* step, int times) {
        std::string text = "@";
        for (int i = 0; i < times; ++i) text += step;
        return text;
    };
    // n steps make 2^n copies of the starting value, so 45 steps would need more than 35 million
    // million of them. The four forms double in different ways: nested arrays, nested objects, one
    // growing string, and a flat array that [] merges again after each doubling.
    const struct {
        std::string fExpression;
        const char* fDocument;
        const char* fError;
    } rows[] = {
        {repeated("|[@,@]", 45), R"({"a":1})", "limit: the search made values of more than 64 MB"},
        {repeated("|{a: @, b: @}", 40), "[1]", "limit: the search made values of more than 64 MB"},
        {repeated("|join('', [@,@])", 45), R"("ab")", "limit: the search made values of more than 64 MB"},
        {repeated("|[@,@][]", 45), "[1]", "limit: the search made values of more than 64 MB"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.fExpression);
        const auto result = JMESPathSearch(row.fExpression, JMESPathValue::parse(row.fDocument));
        EXPECT_FALSE(result.fSucceeded);
        EXPECT_EQ(result.fError.fKind, JMESPathErrorKind::kLimit);
        // The whole message is compared, so a change to the bound or its wording has to be made
        // here too.
        EXPECT_EQ(result.fError.fMessage, row.fError);
    }
    // Many steps that make nothing are bounded too, and the same filter over fewer elements
    // answers.
    std::string condition = "@ == @";
    // Gives 2001 comparisons in all. Each of them is true, so && cannot stop early and every
    // element runs through the full condition.
    for (int i = 0; i < 2000; ++i) condition += " && @ == @";
    const auto ones = [](int count) {
        // The array starts with one element, so a count below 1 still gives [1].
        std::string array = "[1";
        for (int i = 1; i < count; ++i) array += ",1";
        return JMESPathValue::parse(array + "]");
    };
    // 10000 elements times 2001 comparisons is 20010000, over the bound of 10000000 even at one
    // step for each comparison. The 100 elements in the second search make only 200100. The length
    // call keeps the result a single number.
    const auto long_ = JMESPathSearch("length([?" + condition + "])", ones(10000));
    EXPECT_EQ(long_.fError.fKind, JMESPathErrorKind::kLimit);
    EXPECT_EQ(long_.fError.fMessage, "limit: the search was stopped after 10000000 steps");
    const auto short_ = JMESPathSearch("length([?" + condition + "])", ones(100));
    ASSERT_TRUE(short_.fSucceeded) << short_.fError.fMessage;
    // The condition holds for every element, so the filter keeps all 100.
    EXPECT_EQ(short_.fValue.dump(), "100");
}

}  // namespace
