// The text and string commands, case by case.

#include "CommandCases.h"
#include "TBStringCommands.h"

#include <algorithm>
#include <random>
#include <string>

namespace {

// Runs text commands through the parser and compares the strings they return. Short behaviours are
// tables of command text and expected answer handed to Check. Wrapping, listed sorting and ranges
// are also compared with slow, plainly written versions in this file, over generated input from
// fixed seeds. Those plain versions build on each other: ranges are formed from the listed order,
// which works on the non-empty items of a split text.
class StringCommandsTest : public CommandCasesTest {};

TEST_F(StringCommandsTest, Cutting)
{
    // Positions count from 0 and the second number is a length, so 2,3 on abcdef gives cde. A
    // length past the end is cut short. TRUNCATESTR takes characters off the end, but a count
    // larger than the text leaves it whole: 2 empties ab, while 3 returns ab.
    const CommandCase cases[] = {
        {"SUBSTR(LITERAL('abcdef'),2,3)", "cde"},     {"SUBSTR(LITERAL('abc'),1,10)", "bc"},        {"SUBSTR(LITERAL('abc'),3,1)", ""},
        {"SUBSTR(LITERAL('abc'),0,0)", ""},           {"SUBSTR(Description,4,7)", "writing"},
        {"LEFTSTR(LITERAL('abc'),5)", "abc"},         {"RIGHTSTR(LITERAL('abc'),2)", "bc"},         {"RIGHTSTR(LITERAL('abc'),0)", ""},
        {"TRUNCATESTR('abcdef',2)", "abcd"}, {"TRUNCATESTR('ab',2)", ""},         {"TRUNCATESTR('ab',3)", "ab"},
        {"TRUNCATESTR('ab',0)", "ab"},       {"LENGTH('abc')", "3"},
    };
    Check(cases);
}

// A character outside the basic plane is one character to every position and length.
TEST_F(StringCommandsTest, PositionsAndLengthsCountCharactersNotCodeUnits)
{
    // The emoji takes two UTF-16 units, so a text of a, emoji, b, emoji is 4 characters but 6
    // units. Cutting by units could split a pair, and positions after an emoji would come out one
    // too high. In the last wrapping case the fifth character, b, is the first to pass the width
    // of 4, so the break goes after the space before ab.
    const CommandCase cases[] = {
        {"LEFTSTR(LITERAL('\U0001F600 Lamp'),1)", "\U0001F600"},
        {"LENGTH('\U0001F600')", "1"},
        {"LENGTH('a\U0001F600b\U0001F600')", "4"},
        {"SUBSTR(LITERAL('a\U0001F600b\U0001F600c'),1,3)", "\U0001F600b\U0001F600"},
        {"SUBSTR(LITERAL('\U0001F600\U0001F600'),1,5)", "\U0001F600"},
        {"SUBSTR(LITERAL('\U0001F600\U0001F600'),2,1)", ""},
        {"RIGHTSTR(LITERAL('\U0001F600 Lamp\U0001F600'),2)", "p\U0001F600"},
        {"RIGHTSTR(LITERAL('\U0001F600'),1)", "\U0001F600"},
        {"TRUNCATESTR('Lamp\U0001F600',1)", "Lamp"},
        {"TRUNCATESTR('\U0001F600ab',2)", "\U0001F600"},
        {"INDEXOF('\U0001F600a\U0001F600a','a')", "1"},
        {"INDEXOF('\U0001F600a\U0001F600a','a',2)", "3"},
        {"INDEXOF('\U0001F600a\U0001F600a','\U0001F600',1)", "2"},
        {"LASTINDEXOF('\U0001F600a\U0001F600a','a')", "3"},
        {"LASTINDEXOF('\U0001F600a\U0001F600a','a',2)", "1"},
        {"COUNTOF('\U0001F600\U0001F600','')", "2"},
        {"WORDWRAP('\U0001F600\U0001F600 a',4)", "\U0001F600\U0001F600 a"},
        {"WORDWRAP('\U0001F600\U0001F600\U0001F600',2)", "\U0001F600\U0001F600\U0001F600"},
        {"WORDWRAP('\U0001F600\U0001F600 ab \U0001F600d',4)", "\U0001F600\U0001F600 \nab \n\U0001F600d"},
    };
    Check(cases);
}

// Wrapping as it was done by inserting each break into the whole text, for texts of one
// code unit per character.
std::string WrapByInsertion(std::string text, int width, const std::string& lineBreak)
{
    // A text shorter than the width, or a width below 1, comes back unchanged.
    if (static_cast<int>(text.size()) < width || width < 1) return text;
    long length = 0;
    // The value -1 means that the current line has no place to break yet.
    long breakAt = -1;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A space, comma or full stop is a place to break only when something precedes it on the
        // line. At the start of a line it counts as an ordinary character.
        if (length > 0 && (c == '.' || c == ',' || c == ' ')) {
            breakAt = static_cast<long>(i);
            ++length;
        } else if (c == '\r' || c == '\n') {
            // A line end already in the text starts the count afresh, and a break place from the
            // line before must not be used after it.
            length = 0;
            breakAt = -1;
        } else {
            ++length;
        }
        // A word longer than the width is never cut. The line runs on until a break place turns
        // up, and since it is already too long, the break is made there at once.
        if (length <= width || breakAt < 0) continue;
        auto b = static_cast<size_t>(breakAt);
        const size_t last = text.size() - 1;
        // The break goes after the break character and any spaces that follow it, but never after
        // the last character of the text. If the break character is itself the last one, the break
        // goes in front of it.
        if (b != last) {
            ++b;
            while (b < last && text[b] == ' ') ++b;
        }
        text.insert(b, lineBreak);
        // For 'aaa bbb ccc' at width 5, the second b is the sixth character, so the break goes in
        // at index 4, i moves from 5 to 6 and length becomes 2, the two b's read so far. A longer
        // line break adds its extra characters to that count, four for <br/>. Skipped spaces can
        // carry b past i, so length may also fall to zero or below, which its signed type allows.
        i += lineBreak.size();
        length = static_cast<long>(i) - static_cast<long>(b);
        breakAt = -1;
    }
    return text;
}

TEST_F(StringCommandsTest, WrappingALongTextBreaksWhereInsertingEachBreakDid)
{
    std::mt19937 random(5);
    std::uniform_int_distribution<int> pick(0, 15);
    std::string text;
    for (int i = 0; i < 3000; ++i) {
        const int c = pick(random);
        // Of the sixteen values, ten give the letters a to j, three a space, and one each a comma,
        // a full stop and a line feed. Words are therefore mostly short, with some longer than the
        // smaller widths.
        text.push_back(c < 10 ? static_cast<char>('a' + c) : c < 13 ? ' ' : c == 13 ? ',' : c == 14 ? '.' : '\n');
    }
    // Width 1 is passed by nearly every word. The last two line breaks contain break characters
    // themselves, which must be treated just as the plain version treats them.
    for (const int width : {1, 4, 9, 30})
        for (const std::string lineBreak : {"\n", "<br/>", ", ", " . "}) {
            const std::string call = "WORDWRAP('" + text + "'," + std::to_string(width) + ",'" + lineBreak + "')";
            EXPECT_EQ(RunFor(0, call.c_str()), WrapByInsertion(text, width, lineBreak))
                << "width " << width << ", break '" << lineBreak << "'";
        }
}

// Listed items keep the list's order, the others sort among them; where the two orders
// disagree every item still comes out once.
TEST_F(StringCommandsTest, ListedOrdersOfLongAndMixedLists)
{
    // An item's place is its first one in the list, so with M,S,M,L both M's come before S. With
    // the list c,a the unlisted b goes before c, yet a still follows c, because listed order
    // outranks the alphabet. In the first range case the items sort to S,S,M,L,XL: the first S is
    // followed by another S and stands alone, and the second begins the range S-XL.
    const CommandCase cases[] = {
        {"SORTSPECIAL(TRUE,',','S,M,L,XL',' XL,L,S,M,S')", "S,S,M,L, XL"},
        {"SORTSPECIAL(FALSE,',','S,M,L','L,S,M')", "L,M,S"},
        {"SORTSPECIAL(TRUE,',','1,2,3','3,b,10,2,a')", "2,3,10,a,b"},
        {"SORTSPECIAL(TRUE,',','','b,10,a,2')", "2,10,a,b"},
        {"SORTSPECIAL(TRUE,',','c,a','b,a,c')", "b,c,a"},
        {"SORTSPECIAL(TRUE,',','M,S,M,L','L,M,S,M')", "M,M,S,L"},
        {"SORTSPECIAL(TRUE,',','a,b,a',',b,,a,b,c,a,')", "a,a,b,b,c"},
        {"SORTSPECIAL(FALSE,',','a,b,a',',b,,a,b,c,a,')", "c,b,b,a,a"},
        {"SORTSPECIAL(TRUE,',','\xE2\x82\xAC" "2,\xE2\x82\xAC" "1','\xE2\x82\xAC" "1,\xE2\x82\xAC" "2,\xE2\x82\xAC" "1')",
         "\xE2\x82\xAC" "2,\xE2\x82\xAC" "1,\xE2\x82\xAC" "1"},
        {"SORTSPECIAL(TRUE,';','a long value;short','short;a long value;short;a long valu')",
         "a long valu;a long value;short;short"},
        {"SORTSPECIAL(TRUE,'#;','b#;a','a#;#;b#; a#;b')", "b#;b#;a#; a"},
        {"CREATERANGES(',','S,M,L,XL,XXL',',','-','XL,S,M,L,S')", "S,S-XL"},
        {"CREATERANGES(',','1,2,3,4,5,6',',','-','6,1,2,4,5,9')", "1,2,4-6,9"},
    };
    Check(cases);
}

// The listed order worked out plainly, by searching the list for each item: listed items by
// their first place (compared without surrounding spaces), the others by SortCompare, the two
// merged by SortCompare.
std::vector<std::string> NonEmptyItems(const std::string& text, const std::string& separator)
{
    std::vector<std::string> items;
    size_t from = 0;
    for (;;) {
        const size_t at = text.find(separator, from);
        const std::string item = text.substr(from, at == std::string::npos ? std::string::npos : at - from);
        // Empty items are dropped, so ',b,,a,' gives b and a, and an empty text gives no items.
        // The separator must not be empty, since the search would then never move forward.
        if (!item.empty()) items.push_back(item);
        if (at == std::string::npos) return items;
        from = at + separator.size();
    }
}

std::string Stripped(const std::string& text)
{
    // A text of spaces alone has no first character to cut from and becomes empty. Only spaces are
    // removed, not tabs or line ends.
    const size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool SortsBefore(const std::string& a, const std::string& b)
{
    // The comparison is the commands' own, so the plain versions check how items are arranged and
    // not how two items compare. The tables with fixed answers cover that.
    return TBStringCommands::SortCompare(PMString(a), PMString(b));
}

std::vector<std::string> InListedOrder(const std::vector<std::string>& items, const std::vector<std::string>& order)
{
    std::vector<std::string> sorted = items;
    // Without a list the items are compared as written, surrounding spaces included, unlike the
    // unlisted items further down.
    if (order.empty()) {
        std::stable_sort(sorted.begin(), sorted.end(), &SortsBefore);
        return sorted;
    }
    // Both lists keep the item as written next to its sort key, so that the spaces around it reach
    // the output.
    std::vector<std::pair<size_t, std::string>> listed;
    std::vector<std::pair<std::string, std::string>> unlisted;
    for (const std::string& item : items) {
        // The search stops at the first match, so a value repeated further down the list has no
        // effect. Only the item is stripped, so a list entry written with outer spaces is never
        // matched.
        const auto at = std::find(order.begin(), order.end(), Stripped(item));
        if (at == order.end())
            unlisted.emplace_back(Stripped(item), item);
        else
            listed.emplace_back(static_cast<size_t>(at - order.begin()), item);
    }
    // Only the place is compared and the sort is stable, so items such as 'M' and ' M' at the same
    // place keep the order they were given in.
    std::stable_sort(listed.begin(), listed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::stable_sort(unlisted.begin(), unlisted.end(),
                     [](const auto& a, const auto& b) { return SortsBefore(a.first, b.first); });
    sorted.clear();
    size_t a = 0;
    size_t b = 0;
    // An unlisted item goes first only if it sorts strictly before the next listed one, so ties go
    // to the listed item. With the list 1,2,3 and the items 3,b,10,2,a, the listed 2,3 meet the
    // unlisted 10,a,b and give 2,3,10,a,b. Neither side is reordered during the merge.
    while (a < listed.size() && b < unlisted.size())
        sorted.push_back(SortsBefore(unlisted[b].first, Stripped(listed[a].second)) ? unlisted[b++].second
                                                                                    : listed[a++].second);
    for (; a < listed.size(); ++a) sorted.push_back(listed[a].second);
    for (; b < unlisted.size(); ++b) sorted.push_back(unlisted[b].second);
    return sorted;
}

std::string Joined(const std::vector<std::string>& items, const std::string& separator)
{
    std::string joined;
    for (size_t i = 0; i < items.size(); ++i) joined += (i > 0 ? separator : "") + items[i];
    return joined;
}

std::string RangesPlainly(const std::string& separator, const std::string& valid, const std::string& values)
{
    const std::vector<std::string> listed = NonEmptyItems(valid, separator);
    const std::vector<std::string> sorted = InListedOrder(NonEmptyItems(values, separator), listed);
    std::string out;
    for (size_t i = 0; i < sorted.size(); ++i) {
        if (!out.empty()) out += ",";
        out += sorted[i];
        // Here the item is looked up exactly as written. One with spaces around it took its sorted
        // place by its stripped form, but it stands alone in the output unless the list holds the
        // same spelling.
        const auto at = std::find(listed.begin(), listed.end(), sorted[i]);
        if (at == listed.end()) continue;
        size_t run = 0;
        // The run counts how many of the following items match the entries after this one, step by
        // step. It ends at the first difference, at the end of the list or at the end of the
        // items.
        for (auto next = at + 1; next != listed.end() && i + run + 1 < sorted.size() && sorted[i + run + 1] == *next;
             ++next)
            ++run;
        // Two neighbours are written with a comma and a dash needs at least three. For the list
        // S,M,L,XL,XXL and the items S,M,L,XXL, the run from S is 2, giving S-L, and XXL follows
        // alone.
        if (run == 1) out += "," + sorted[i + 1];
        if (run > 1) out += "-" + sorted[i + run];
        // Items already covered by the run are skipped, and the loop's own step moves past the
        // first one.
        i += run;
    }
    return out;
}

// Random lists of a few values, with spaces around some, empty items, values listed twice and
// values not listed, as a user's fields give them.
TEST_F(StringCommandsTest, ListedOrdersAndRangesAgreeWithSearchingTheListForEachItem)
{
    const std::vector<std::string> values{"S", "M", "L", "XL", "1", "2", "10", "a", "B", "b", " M", "L ", ""};
    std::mt19937 random(11);
    // A length of 0 gives an empty text, and the empty value among the choices puts separators
    // side by side or at the ends.
    auto list = [&](const std::string& separator, int length) {
        std::uniform_int_distribution<size_t> pick(0, values.size() - 1);
        std::string text;
        for (int i = 0; i < length; ++i) text += (i > 0 ? separator : "") + values[pick(random)];
        return text;
    };
    std::uniform_int_distribution<int> length(0, 12);
    for (int round = 0; round < 300; ++round) {
        // Every third round uses a separator of two characters, so that splitting by a single
        // character would be noticed.
        const std::string separator = round % 3 == 2 ? "#;" : ",";
        const std::string order = list(separator, length(random));
        const std::string items = list(separator, length(random));
        // This holds at most 4 values and is passed as a further parameter. The command must treat
        // both parameters as one list, which the expected value builds by joining them with the
        // separator.
        const std::string more = list(separator, length(random) / 3);
        const bool ascending = round % 2 == 0;
        std::vector<std::string> expected =
            InListedOrder(NonEmptyItems(items + separator + more, separator), NonEmptyItems(order, separator));
        // Descending order is the whole ascending result turned round, so equal items also come
        // out in reverse of the order they were given in.
        if (!ascending) std::reverse(expected.begin(), expected.end());
        const std::string sort = std::string("SORTSPECIAL(") + (ascending ? "TRUE" : "FALSE") + ",'" + separator +
                                 "','" + order + "','" + items + "','" + more + "')";
        EXPECT_EQ(RunFor(0, sort.c_str()), Joined(expected, separator)) << sort;
        const std::string ranges = "CREATERANGES('" + separator + "','" + order + "',',','-','" + items + "')";
        EXPECT_EQ(RunFor(0, ranges.c_str()), RangesPlainly(separator, order, items)) << ranges;
    }
}

// Lists long enough to be looked up in parts, with values longer than a key keeps, values
// outside one-byte units, values listed twice, and items listed twice, not listed or written
// with spaces around them.
TEST_F(StringCommandsTest, LongListedOrdersAgreeWithSearchingTheListForEachItem)
{
    std::mt19937 random(23);
    std::vector<std::string> values;
    for (int i = 0; i < 5000; ++i) {
        const std::string number = std::to_string(i);
        // The number at the end makes each value different: 3 gives 'a long value 3', 5 gives a
        // euro sign and 5, and 0 gives v0.
        values.push_back(i % 7 == 3 ? "a long value " + number : i % 11 == 5 ? "\xE2\x82\xAC" + number : "v" + number);
    }
    std::vector<std::string> order = values;
    // This adds 300 repeated values throughout the list. For i = 1, a second v13 is put in at
    // position 17.
    for (int i = 0; i < 300; ++i) order.insert(order.begin() + (i * 17 % order.size()), values[i * 13 % values.size()]);
    for (const bool plain : {true, false})
        for (const std::string separator : {"#", "#;"}) {
            std::vector<std::string> items;
            std::uniform_int_distribution<size_t> pick(0, values.size() - 1);
            for (int i = 0; i < 6000; ++i) {
                std::string item = values[pick(random)];
                // In the mixed round some items gain a leading space, which must not affect
                // finding their place. Others are replaced by w0 to w49, which are not in the
                // list, and that replacement wins where both conditions hold.
                if (!plain && i % 9 == 4) item = " " + item;
                if (!plain && i % 13 == 6) item = "w" + std::to_string(i % 50);
                items.push_back(item);
            }
            const std::string orderText = Joined(order, separator);
            const std::string itemsText = Joined(items, separator);
            for (const bool ascending : {true, false}) {
                // The item vectors are used directly, without splitting the joined text again.
                // That works because no item is empty or contains a # character.
                std::vector<std::string> expected = InListedOrder(items, order);
                if (!ascending) std::reverse(expected.begin(), expected.end());
                const std::string sort = std::string("SORTSPECIAL(") + (ascending ? "TRUE" : "FALSE") + ",'" +
                                         separator + "','" + orderText + "','" + itemsText + "')";
                EXPECT_EQ(RunFor(0, sort.c_str()), Joined(expected, separator))
                    << (plain ? "plain" : "mixed") << ", '" << separator << "', " << ascending;
            }
            const std::string ranges = "CREATERANGES('" + separator + "','" + orderText + "',',','-','" + itemsText + "')";
            EXPECT_EQ(RunFor(0, ranges.c_str()), RangesPlainly(separator, orderText, itemsText))
                << (plain ? "plain" : "mixed") << ", '" << separator << "'";
        }
}

// Values given in the order of the list, as ranges mostly are, next to the cases where
// following the list beside them would go wrong: a value listed twice ahead of them, a value
// given twice, values not listed, written with spaces or in a list of one.
TEST_F(StringCommandsTest, RangesOfValuesGivenInTheListedOrderAgreeWithSearchingTheList)
{
    // In S,M,S,L,XL the values M,S,L lie side by side, yet S has its first place ahead of M. They
    // sort to S,M,L, and since the entry after M is S and not L, no range of three is formed.
    std::vector<std::pair<std::string, std::string>> cases{
        {"S,M,L,XL,XXL", "S,M,L,XXL"}, {"S,M,L,XL,XXL", "XL"},       {"S,M,S,L,XL", "M,S,L"},
        {"S,M,L,XL", "S,M,M,L"},       {"S,M,L,XL", "S,M,Q"},        {"S,M,L,XL", "Q,S,M"},
        {"S,M,L,XL", "S, M,L"},        {"S,M,L,XL", "S,M ,L,XL"},    {"-2,-1,0,1,2", "-2,-1,1,2"},
        {"1,2,,3,4", "1,,2,3,,4"},     {"a,b,c", ""},                {"S", "S"},
        {"S,M,L", "L,M"},              {"a,b,c,d,a", "b,c,d"},       {"a,b,c,d,a", "a,b,d"}};
    std::vector<std::string> values;
    for (int i = 0; i < 6000; ++i)
        if (i % 3 != 2) values.push_back("v" + std::to_string(i));
    std::vector<std::string> order;
    for (int i = 0; i < 6000; ++i) order.push_back("v" + std::to_string(i));
    cases.emplace_back(Joined(order, ","), Joined(values, ","));
    // The list now holds v5000 twice, the new one between v9 and v10. It is not among the given
    // values, as 5000 leaves 2 when divided by 3, so the two long cases differ only in the list.
    order.insert(order.begin() + 10, "v5000");
    cases.emplace_back(Joined(order, ","), Joined(values, ","));
    for (const auto& [orderText, valuesText] : cases) {
        const std::string ranges = "CREATERANGES(',','" + orderText + "',',','-','" + valuesText + "')";
        // The message is cut to 80 characters because the long cases make commands of many
        // thousands.
        EXPECT_EQ(RunFor(0, ranges.c_str()), RangesPlainly(",", orderText, valuesText)) << ranges.substr(0, 80);
    }
    // These two answers are written out, so the test does not rest on the plain version alone.
    EXPECT_EQ(RunFor(0, "CREATERANGES(',','S,M,S,L,XL',',','-','M,S,L')"), "S,M,L");
    EXPECT_EQ(RunFor(0, "CREATERANGES(',','S,M,L,XL,XXL',',','-','S,M,L,XXL')"), "S-L,XXL");
}

TEST_F(StringCommandsTest, Case)
{
    // Words start after a space or a slash, and after a hyphen only when it is passed as a further
    // separator. A leading bracket or digit does not use up the capital, so 1st becomes 1St, but
    // an apostrophe does not start a new word. SENTENCECASE starts a sentence after a full stop
    // but not after a question mark.
    const CommandCase cases[] = {
        {"UPPER(Description)", "OAK WRITING DESK"},
        {"LOWER(LITERAL('AbC'))", "abc"},
        {"TITLECASE(LITERAL('hELLO wORLD/foo-bar'))", "Hello World/Foo-bar"},
        {"TITLECASE(LITERAL('hELLO wORLD/foo-bar'),'-')", "Hello World/Foo-Bar"},
        {"TITLECASE(LITERAL('(hello) 1st'))", "(Hello) 1St"},
        {"TITLECASE(LITERAL('o''neil'))", "O'neil"},
        {"SENTENCECASE(LITERAL('hello. WORLD'))", "Hello. World"},
        {"SENTENCECASE(LITERAL('what? no'))", "What? no"},
    };
    Check(cases);
}

TEST_F(StringCommandsTest, Searching)
{
    // Positions count from 0 and a failed search gives -1. A start of -4 written as a literal is
    // refused, while the same value computed by SUM is accepted and searches from the beginning.
    // COUNTOF counts matches that do not overlap, so aaaa holds aa twice, and an empty search text
    // gives the number of characters. In CASE, a star ahead of another pair does not act as the
    // default.
    const CommandCase cases[] = {
        {"INDEXOF('banana','an')", "1"},
        {"INDEXOF('banana','an',2)", "3"},
        {"INDEXOF('banana','an',99)", "-1"},
        {"INDEXOF('banana','an',SUM(-4))", "1"},
        {"INDEXOF('banana','an',-4)", "error: \"-4\" is not a valid whole number for this command."},
        {"LASTINDEXOF('banana','an')", "3"},
        {"LASTINDEXOF('banana','an',2)", "1"},
        {"LASTINDEXOF('banana','x')", "-1"},
        {"COUNTOF('banana','')", "6"},
        {"COUNTOF('aaaa','aa')", "2"},
        {"CONTAINSANY('banana','x','nan')", "TRUE"},
        {"CONTAINSALL('banana','x','nan')", "FALSE"},
        {"COMPARESTR(LITERAL('Now'),'now')", "FALSE"},
        {"COMPARESTR(LITERAL('a'),'a','yes')", "yes"},
        {"COMPARESTR(LITERAL('a'),'b','yes')", "FALSE"},
        {"CASE('2','1','ABC','2','DEF')", "DEF"},
        {"CASE('9','1','ABC','*','other')", "other"},
        {"CASE('9','*','x','1','y')", ""},
        {"CASE('1','1','ABC','2')", "error: The command CASE was given too few parameters."},
        {"GETNTHPOPULATEDPARAM(1,'','a','','b')", "b"},
        {"GETNTHPOPULATEDPARAM(2,'a','b')", ""},
    };
    Check(cases);
}

TEST_F(StringCommandsTest, BuildingTexts)
{
    const char* const kIllFormed = "boost::bad_format_string: format-string is ill-formed";
    // CHAR takes a decimal code or, after a percent sign, a hexadecimal one, so 65 and %41 both
    // give A. The bar after STRIPWHITESPACE makes a leftover trailing space visible. REPLACE does
    // not search its own output, or replacing a by aa would never end. For REMOVEBLANKLINES a line
    // holding only an empty tag pair is blank, but one holding spaces is kept.
    const CommandCase cases[] = {
        {"CHAR(65)CHAR(%41)CHAR(%zz)", "AA?"},
        {"STRIPWHITESPACE('  a b  ')|", "a b|"},
        {"STRIPWHITESPACE(' a b ',TRUE)", "ab"},
        {"REPLACE('aXa','a','aa')", "aaXaa"},
        {"REPLACE('abc','','x')", "abc"},
        {"REGEX('xabyab','(a)(b)','$2$1')", "xbayba"},
        {"REGEX('12','$',' cm')", "12 cm"},
        {"HTMLCLEAN('&lt;B&gt;x')", "<body>&lt;B&gt;x</body>"},
        {"REGEXV1('xaby','(a)(b)','\\U\\1')", "xAy"},
        {"REGEXESCAPE('a.b[1]')", "a\\.b\\[1]"},
        {"FORMATSTRBOOST('%.2f-%.2f','4',float,'3',float)", "4.00-3.00"},
        {"FORMATSTRBOOST('%d items','3','integer')", "3 items"},
        // Directive numbers past any width a text can have are an ill-formed format, where
        // Boost would overflow reading them or pad to gigabytes; digits in text are text.
        {"FORMATSTRBOOST('%777777777777d','3','integer')", kIllFormed},
        {"FORMATSTRBOOST('%.2f-%2f-%77777777777.rice','4',float)", kIllFormed},
        {"FORMATSTRBOOST('%.999999999f','4',float)", kIllFormed},
        {"FORMATSTRBOOST('%99999999d','3','integer')", kIllFormed},
        {"FORMATSTRBOOST('%|1$-99999999d|','3','integer')", kIllFormed},
        {"FORMATSTRBOOST('%4294967297%','3','integer')", kIllFormed},
        {"FORMATSTRBOOST('%%99999999999 and %d 99999999999','3','integer')", "%99999999999 and 3 99999999999"},
        {"FORMATSTRBOOST('%1%99999999999','3','integer')", "399999999999"},
        {"FORMATSTRBOOST('[%5d]','3','integer')", "[    3]"},
        {"WORDWRAP('aaa bbb ccc',5)", "aaa \nbbb \nccc"},
        {"WORDWRAP('aaa bbb',3)", "aaa \nbbb"},
        {"WORDWRAP('abcdefgh',3)", "abcdefgh"},
        {"WORDWRAP('abc',0)", "abc"},
        {"REMOVEBLANKLINES('a^p^p<i></i>^pb')", "a\rb"},
        {"REMOVEBLANKLINES('a^p  ^p')", "a\r  "},
    };
    Check(cases);
    // Two directives with a single value must give an error. Only one word of the message is
    // checked, so the rest of its wording is left open.
    EXPECT_NE(RunFor(0, "FORMATSTRBOOST('%d and %d','3','integer')").find("few"), std::string::npos);
}

TEST_F(StringCommandsTest, Lists)
{
    // PARTSTR counts parts from 0, and its last number is how many parts to take, cut short at the
    // end of the list. UNIQUESTR keeps an empty part, hence the double dash, whereas DISTINCTLIST
    // drops it. In an ascending SORT numbers come before words and go by value, so 2 precedes 10.
    const CommandCase cases[] = {
        {"PARTSTR(LITERAL('a,b,c'),1,',')", "b"},
        {"PARTSTR(LITERAL('a,b,c'),3,',')", ""},
        {"PARTSTR(LITERAL('a,b,c'),1,',',5)", "b,c"},
        {"PARTSTR(LITERAL('a,,b'),0,',',3)", "a,,b"},
        {"PARTSTR(LITERAL('abc'),0,',')", "abc"},
        {"UNIQUESTR('a#b#a##c','#','-')", "a-b--c"},
        {"REMOVEDUPLICATES(';','A;G;F;D;K;A')", "A;G;F;D;K"},
        {"DISTINCTLIST(',','x','','y','x')", "x,y"},
        {"SORT('TRUE',',','G,F,D,K,A')", "A,D,F,G,K"},
        {"SORT('FALSE',',','10,9,b,A')", "b,A,10,9"},
        {"SORT(TRUE,',','b,B,a,2,10,1.0,1')", "1,1.0,2,10,a,B,b"},
        {"SORTSPECIAL(TRUE,',','S,M,L','L,S,M')", "S,M,L"},
        {"CREATERANGES(',','S,M,L,XL,XXL,XXXL',',','-','S,M,L,XXL,XXXL')", "S-L,XXL,XXXL"},
        {"CREATERANGES(',','S,M,L,XL,XXL,XXXL',',','-','M,S')", "S,M"},
        {"CREATERANGES(',','S,M,L,XL,XXL,XXXL',',','-','S,Q')", "Q,S"},
    };
    Check(cases);
}

TEST_F(StringCommandsTest, Encodings)
{
    // Base64 turns 3 bytes into 4 characters, so 54 bytes fill one line of 72 exactly. With its
    // line end that makes 73, and no empty line may follow.
    const std::string line(54, 'x');
    const std::string encoded = RunFor(0, ("BASE64ENCODE('" + line + "')").c_str());
    EXPECT_EQ(encoded.size(), 73u);
    EXPECT_EQ(encoded.back(), '\n');
    // Lines of 72, the last one ended too: as the system's base64 writes them.
    const std::string text = "The quick brown fox jumps over the lazy dog, again and again and again and again!";
    // The text is 81 bytes, which encode to 108 characters, a full line of 72 and one of 36. It
    // must contain no apostrophe, because both the command and the shell call put it in single
    // quotes.
    EXPECT_EQ(RunFor(0, ("BASE64ENCODE('" + text + "')").c_str()),
              ToolOutput("printf '%s' '" + text + "' | base64 -w 72"));
    // Decoding has to accept the line end that encoding adds. Given a whole address, URLENCODE
    // leaves the scheme, host and query as they are and encodes only the path, so the space after
    // the question mark survives.
    const CommandCase cases[] = {
        {"BASE64ENCODE('abc')", "YWJj\n"},
        {"BASE64DECODE(BASE64ENCODE('abc'))", "abc"},
        {"URLENCODE('a b&c')", "a%20b%26c"},
        {"URLENCODE('http://user@host:80/a b?q=x y')", "http://user@host:80/a%20b?q=x y"},
        {"URLDECODE('a%20b')", "a b"},
        {"HTMLENTITYDECODE('a &amp; b')", "a & b"},
    };
    Check(cases);
}

}  // namespace
