/*
 * Pins down two regular-expression engines and the service that offers both. CSRegEx has a small
 * language of its own: a pattern is compiled to a list of units, matched against a text, and then
 * asked for positions or, after a refusal, for an error code and message. TBRegExUtils keeps a
 * compiled pattern for its own Match, and adds a replacement for each generation, the old in
 * CSRegEx's language and the new in Boost's Perl syntax. Replacements edit the caller's text in
 * place, so the tests check the text as well as the result, above all when a replacement is
 * refused.
 */
#include "CSRegEx.h"
#include "TBField.h"
#include "TBRecord.h"
#include "TBRegExUtils.h"

#include "base/PMString.h"

#include <gtest/gtest.h>
#include <boost/regex.hpp>

#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace {

// Each byte is widened as it is, which is right for ASCII alone. Tests that need other letters
// write wide literals instead.
std::wstring Wide(const char* ascii)
{
    return std::wstring(ascii, ascii + std::char_traits<char>::length(ascii));
}

TEST(CSRegExTest, CompilesOnlyWhatTheOwnLanguageAllows)
{
    // Counts need a lower bound of at least 1 and no greater than the upper one. A class may not
    // name a character twice, so "[a-cb]" fails because b already lies in a-c, while "]" in first
    // place and "-" in last place are literals. \x takes exactly four hex digits, and nine
    // capturing groups are the limit; (?:...) groups do not count towards it.
    const std::pair<const char*, bool> cases[] = {
        {"abc", true},          {"a{3}", true},         {"(a){3}", true},   {"[a]{3}", true},
        {"(a){2,}", true},      {"(a){,2}", false},     {"(a){0}", false},  {"(a){3,2}", false},
        {"x??", true},          {"a**", true},          {"[a-a]", false},   {"[aa]", false},
        {"[a-cb]", false},      {"[ab]", true},         {"[]a]", true},     {"[a-]", true},
        {"x[ab", false},        {"\\x0041", true},      {"\\x00G1", false}, {"\\x41", false},
        {"ab\\", false},        {"\\0", false},         {"(a", false},      {"a)", false},
        {"(?:a)(b)", true},     {"((((((((()))))))))", true}, {"(((((((((())))))))))", false},
        {"(?:(?:(a)))", true},  {"*a", true},           {"^$", true},       {"", true},
    };
    for (const auto& [pattern, compiles] : cases) {
        CSRegEx engine;
        EXPECT_EQ(engine.Compile(Wide(pattern)), compiles) << pattern << ": " << engine.GetErrorMessage();
    }
    CSRegEx engine;
    EXPECT_FALSE(engine.Compile(Wide("x[ab")));
    EXPECT_EQ(engine.GetErrorCode(), 5u);
    EXPECT_STREQ(engine.GetErrorMessage(), "Missing end square bracket.");
}

TEST(CSRegExTest, GroupsNestedBeyondAnyUseAreRefusedAsTooLong)
{
    std::wstring deep;
    // This gives 100000 open groups in a pattern of 400001 characters. It must come back as an
    // ordinary compile error, so the nesting cannot be left to run the stack out.
    for (int i = 0; i < 100000; ++i) deep += L"(?:";
    deep += L"a" + std::wstring(100000, L')');
    CSRegEx engine;
    EXPECT_FALSE(engine.Compile(deep));
    EXPECT_EQ(engine.GetErrorCode(), 12u);
    EXPECT_STREQ(engine.GetErrorMessage(), "Regular expression is too long.");

    TBRegExUtils utils{nullptr};
    PMString text("abc");
    std::u16string pattern(deep.begin(), deep.end());
    // The same pattern through the service must end as a replacement not made, with the text
    // untouched.
    EXPECT_FALSE(utils.ProcessRegExReplacement_OLD(PMString(std::u16string_view(pattern)), PMString("x"), text));
    EXPECT_EQ(text.GetUTF8String(), "abc");
}

TEST(CSRegExTest, MatchesWithTheOwnLanguagesMeaning)
{
    struct Case {
        const char* fPattern;
        const char* fText;
        bool fMatches;
        int32 fStart;
        int32 fEnd;
    };
    // Many signs are special only in some places. Braces repeat a group or a class but not a plain
    // character, so "a{3}" finds the literal text at 1 to 5 in "xa{3}". "\d" is the letter d, and
    // in "a**" the second star is literal. "^" and "$" are anchors only at the ends of the
    // pattern, and there they bind the whole alternation: "a|b$" fails on "ax" because a is not at
    // the end.
    const Case cases[] = {
        {"a{3}", "xa{3}", true, 1, 5},   {"(a){3}", "baaa", true, 1, 4},  {"[a]{3}", "aa", false, 0, 0},
        {"\\d", "12d", true, 2, 3},      {"\\x0041", "bA", true, 1, 2},   {"a$", "aba", true, 2, 3},
        {"a$", "ab", false, 0, 0},       {"a$b", "xa$b", true, 1, 4},     {"^b", "ab", false, 0, 0},
        {"a^b", "a^b", true, 0, 3},      {"x*", "", false, 0, 0},         {"^x*", "", true, 0, 0},
        {"x*", "ab", true, 0, 0},        {"a.b", "a\nb", true, 0, 3},     {"A", "a", false, 0, 0},
        {"a**", "aa*", true, 0, 3},      {"(a)\\1", "xaa", true, 1, 3},   {"[^a-c]+", "abxyc", true, 2, 4},
        {"a|b$", "xa", true, 1, 2},      {"a|b$", "ax", false, 0, 0},  {"(a*)*", "bbb", true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fPattern) + " on " + c.fText);
        CSRegEx engine;
        ASSERT_TRUE(engine.Compile(Wide(c.fPattern)));
        ASSERT_EQ(engine.Match(Wide(c.fText)), c.fMatches);
        // After a failed match the positions are not looked at; the zeros in those rows are
        // fillers.
        if (!c.fMatches) continue;
        EXPECT_EQ(engine.GetMatchStart(), c.fStart);
        EXPECT_EQ(engine.GetMatchEnd(), c.fEnd);
    }

    CSRegEx alternatives;
    ASSERT_TRUE(alternatives.Compile(Wide("(a)|b")));
    ASSERT_TRUE(alternatives.Match(Wide("b")));
    // Group 1 took no part in this match, as the second alternative was used. It reports the empty
    // span 0 to 0, so a caller cannot tell it from a group that matched nothing at the start.
    EXPECT_EQ(alternatives.GetGroupStart(1), 0);
    EXPECT_EQ(alternatives.GetGroupEnd(1), 0);
}

// Ignoring case, letters of any script match either case, in classes too, and an escape
// keeps the meaning it has as written.
TEST(CSRegExTest, APatternCompiledToIgnoreCaseMatchesLettersOfEitherCase)
{
    // Case cannot be ignored by lowering the pattern's letters first: "\T" is a plain T and
    // matches "t", while "\t" is a tab, and folding the one into the other would change the
    // meaning. Ranges are compared in either case too, so U+00E1 falls into U+00C0 to U+00C5
    // through its capital U+00C1.
    const std::tuple<std::wstring, std::wstring, bool> cases[] = {
        {L"^ACME$", L"acme", true},         {L"^[A-Za-z]+$", L"AcMe", true},   {L"^\\TAB$", L"tab", true},
        {L"^\\tab$", L"TAB", false},      {L"^\u00C4pfel$", L"\u00E4PFEL", true}, {L"[\u00C0-\u00C5]", L"\u00E1", true},
        {L"^\\x00C4$", L"\u00E4", true}, {L"^a$", L"b", false},
    };
    for (const auto& [pattern, text, matches] : cases) {
        CSRegEx engine;
        ASSERT_TRUE(engine.Compile(pattern, true));
        EXPECT_EQ(engine.Match(text), matches) << std::string(pattern.begin(), pattern.end());
    }
    // Without the second argument, case counts.
    CSRegEx sensitive;
    ASSERT_TRUE(sensitive.Compile(L"^ACME$"));
    EXPECT_FALSE(sensitive.Match(L"acme"));
}

class TBRegExUtilsTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so a pattern compiled in one test is not
    // there in the next. Within a test the cases share this object.
    TBRegExUtils fUtils{nullptr};
};

TEST_F(TBRegExUtilsTest, OldReplacementUsesGroupsAnchorsAndStopsAtEmptyMatches)
{
    struct Case {
        const char* fPattern;
        const char* fReplacement;
        const char* fText;
        bool fReplaced;
        const char* fExpected;
    };
    // \U and \L set the case of the groups that follow: for "Ab" the template "\L\1\U\2!" gives
    // "a", "B" and "!". A group that took no part inserts nothing. "^a" replaces just the first a
    // of "aaa", because the rest after a replacement is not a new start of text. An empty match
    // ends the work: "x*" matches empty at 0 in "axb", so the x at 1 is never reached.
    const Case cases[] = {
        {"(a)(b)", "\\2\\1", "xaby", true, "xbay"},
        {"(a)(b)", "\\U\\1", "xaby", true, "xAy"},
        {"(A)(b)", "\\L\\1\\U\\2!", "xAbyAb", true, "xaB!yaB!"},
        {"a", "b", "aaa", true, "bbb"},
        {"^a", "b", "aaa", true, "baa"},
        {"x*", "-", "axb", false, "axb"},
        {"[0-9]+", "#", "a12b345", true, "a#b#"},
        {"(a)|b", "[\\1]", "ab", true, "[a][]"},
        {"a", "", "banana", true, "bnn"},
        {"", "x", "abc", false, "abc"},
        {"[aa]", "x", "abc", false, "abc"},
        {"z", "x", "abc", false, "abc"},
        {"\xF0\x9F\x98\x80(.)", "\\1", "a\xF0\x9F\x98\x80" "bc", true, "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fPattern) + " / " + c.fReplacement + " on " + c.fText);
        PMString text(c.fText);
        EXPECT_EQ(fUtils.ProcessRegExReplacement_OLD(PMString(c.fPattern), PMString(c.fReplacement), text),
                  c.fReplaced);
        EXPECT_EQ(text.GetUTF8String(), c.fExpected);
    }
}

TEST_F(TBRegExUtilsTest, OldReplacementLeavesTheSharedPatternAlone)
{
    // The old replacement compiles "a" for itself. If it used the shared pattern, the match below
    // would look for "a" and report 0 to 1 instead of 1 to 3 for "bb" in "abbc".
    ASSERT_TRUE(fUtils.Compile(PMString("b+")));
    PMString text("aaa");
    EXPECT_TRUE(fUtils.ProcessRegExReplacement_OLD(PMString("a"), PMString("c"), text));
    EXPECT_TRUE(fUtils.Match(PMString("abbc")));
    EXPECT_EQ(fUtils.GetMatchStart(), 1);
    EXPECT_EQ(fUtils.GetMatchEnd(), 3);
}

TEST_F(TBRegExUtilsTest, MatchPositionsCountCodePointsAndResetOnFailure)
{
    EXPECT_FALSE(fUtils.Match(PMString("abc"))) << "nothing compiled yet";
    EXPECT_EQ(fUtils.GetMatchStart(), -1);
    ASSERT_TRUE(fUtils.Compile(PMString(" EUR$")));
    // The first character takes two UTF-16 units but counts once: it is position 0, "Price" is 1
    // to 5, the space 6 and "EUR" 7 to 9, so the end is 10. Counted in units, the result would be
    // 7 and 11.
    EXPECT_TRUE(fUtils.Match(PMString("\xF0\x9F\x98\x80" "Price EUR")));
    EXPECT_EQ(fUtils.GetMatchStart(), 6);
    EXPECT_EQ(fUtils.GetMatchEnd(), 10);
    // A failed match must not leave the positions of the successful one before it, so both go back
    // to -1.
    EXPECT_FALSE(fUtils.Match(PMString("Price USD")));
    EXPECT_EQ(fUtils.GetMatchStart(), -1);
    EXPECT_EQ(fUtils.GetMatchEnd(), -1);
    EXPECT_FALSE(fUtils.Compile(PMString("(")));
    EXPECT_FALSE(fUtils.Match(PMString("Price EUR"))) << "a failed compile forgets the old pattern";
}

TEST_F(TBRegExUtilsTest, NewReplacementAndSearchUseBoostPerlSyntax)
{
    struct Case {
        const char* fPattern;
        const char* fReplacement;
        const char* fText;
        bool fChanged;
        const char* fExpected;
    };
    // The result says whether the text changed, not whether something matched: "$&" puts each
    // match back and gives false. For "x*" on "axxb" there are four matches, empty at 0, "xx" at
    // 1, empty at 3 and empty at the end, which gives "-a--b-". An empty pattern is refused,
    // unlike "()", which matches empty at each position.
    const Case cases[] = {
        {"(a)(b)", "$2$1", "xabyab", true, "xbayba"},
        {"(a)(b)", "$&", "xabyab", false, "xabyab"},
        {"\\d+", "#", "a12b3", true, "a#b#"},
        {"", "x", "abc", false, "abc"},
        {"(", "x", "abc", false, "abc"},
        // Empty matches are matches: anchors and look-arounds insert where they match.
        {"^", "> ", "abc", true, "> abc"},
        {"^", "> ", "a\nb", true, "> a\n> b"},
        {"$", "!", "abc", true, "abc!"},
        {"(?=b)", "-", "abc", true, "a-bc"},
        {"\\b", "|", "ab cd", true, "|ab| |cd|"},
        {"()", "X", "ab", true, "XaXbX"},
        {"x*", "-", "axxb", true, "-a--b-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fPattern) + " / " + c.fReplacement + " on " + c.fText);
        PMString text(c.fText);
        EXPECT_EQ(fUtils.ProcessRegExReplacement_NEW(PMString(c.fPattern), PMString(c.fReplacement), text),
                  c.fChanged);
        EXPECT_EQ(text.GetUTF8String(), c.fExpected);
    }
    EXPECT_TRUE(fUtils.RegexSearch_NEW(PMString("\\d{2}"), PMString("ab12")));
    EXPECT_FALSE(fUtils.RegexSearch_NEW(PMString("^\\d"), PMString("ab12")));
    // An empty pattern finds nothing even in an empty text, in line with the replacement, which
    // does nothing for it.
    EXPECT_FALSE(fUtils.RegexSearch_NEW(PMString(""), PMString("")));
    EXPECT_FALSE(fUtils.RegexSearch_NEW(PMString("[a"), PMString("[a"))) << "an invalid pattern finds nothing";
}

// A replacement that would make a text longer than the bound is not made, in either
// generation; one that leaves a long text no longer is.
TEST_F(TBRegExUtilsTest, ReplacementsRefuseToGrowATextBeyondTheBound)
{
    using Replace = bool16 (TBRegExUtils::*)(const PMString&, const PMString&, PMString&);
    // Both replacements have the same signature, so pointers to members let one loop hold them to
    // the same bound.
    const std::pair<const char*, Replace> generations[] = {{"old", &TBRegExUtils::ProcessRegExReplacement_OLD},
                                                           {"new", &TBRegExUtils::ProcessRegExReplacement_NEW}};
    // Half the bound, with each a turned into three, would come to one and a half times the bound.
    // The text starts well inside it, so the refusal depends on the growth alone.
    const std::string half(ITBRegExUtils::kMaxReplacedLength / 2, 'a');
    for (const auto& [name, replace] : generations) {
        SCOPED_TRACE(name);
        PMString text(half.c_str());
        EXPECT_FALSE((fUtils.*replace)(PMString("a"), PMString("aaa"), text));
        EXPECT_TRUE(fUtils.WasLastReplacementTooLong());
        // The replacement is refused as a whole; a text with part of its matches replaced would
        // have another length.
        EXPECT_EQ(text.Units().size(), half.size());

        PMString small("a");
        EXPECT_TRUE((fUtils.*replace)(PMString("a"), PMString("aaa"), small));
        // The flag speaks of the latest call, so a replacement that fits must clear what the
        // refused one set.
        EXPECT_FALSE(fUtils.WasLastReplacementTooLong());
        EXPECT_EQ(small.GetUTF8String(), "aaa");

        // This text is already ten characters over the bound. One character for one leaves its
        // length as it was, so the replacement must go through: the bound limits growth, not the
        // input.
        const std::string longer(ITBRegExUtils::kMaxReplacedLength + 10, 'a');
        PMString same(longer.c_str());
        EXPECT_TRUE((fUtils.*replace)(PMString("a"), PMString("b"), same));
        EXPECT_FALSE(fUtils.WasLastReplacementTooLong());
        EXPECT_EQ(same.Units(), std::u16string(longer.size(), u'b'));
    }
}

TEST_F(TBRegExUtilsTest, TokensAreReplacedByTheMatchingPartOfTheirField)
{
    PMString output("unchanged");
    // Without a record the call returns before it writes to the output, so the caller's text
    // survives.
    EXPECT_EQ(fUtils.ParseTokenizedString(nullptr, PMString("{A=x}"), output), ITBRegExUtils::kTokenNoRecord);
    EXPECT_EQ(output.GetUTF8String(), "unchanged");

    TBRecord* record = new TBRecord(PMString("A1"));
    record->AddRef();
    for (const auto& [name, content] : {std::pair{"Code", "AB-1234-X"}, std::pair{"Size", "12 cm"}}) {
        TBField* field = new TBField(PMString(name), PMString(content));
        field->AddRef();
        record->AddField(field);
        // The local reference is given up once the field is added, so from here on the record's
        // own reference is what keeps the field alive for the cases below.
        field->Release();
    }
    struct Case {
        const char* fSource;
        int32 fResult;
        const char* fOutput;
    };
    // A token is a field name, "=" and a pattern, and is replaced by the part of the content that
    // matches. Names ignore case and a pattern's spaces count: "{size=[0-9]+ }" takes "12 " out of
    // "12 cm". Work stops at the first token that fails, and what was replaced before it stays, as
    // in "12{Code=Z}". An unknown field counts as malformed, while a pattern that does not compile
    // counts as not matched.
    const Case cases[] = {
        {"plain", ITBRegExUtils::kTokensDone, "plain"},
        {"Art {Code=[0-9]+}, {size=[0-9]+ }!", ITBRegExUtils::kTokensDone, "Art 1234, 12 !"},
        {"{Code=[A-Z]+}{Code=X$}", ITBRegExUtils::kTokensDone, "ABX"},
        {"a {Missing=x} b", ITBRegExUtils::kTokenMalformed, "a {Missing=x} b"},
        {"{=x}", ITBRegExUtils::kTokenMalformed, "{=x}"},
        {"{Code}", ITBRegExUtils::kTokenMalformed, "{Code}"},
        {"{}", ITBRegExUtils::kTokenMalformed, "{}"},
        {"{Code=A", ITBRegExUtils::kTokenMalformed, "{Code=A"},
        {"{Size=[0-9]+}{Code=Z}", ITBRegExUtils::kTokenNotMatched, "12{Code=Z}"},
        {"{Code=(}", ITBRegExUtils::kTokenNotMatched, "{Code=(}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fSource);
        // One output string serves all the cases, so each call has to overwrite it and not append
        // to it.
        EXPECT_EQ(fUtils.ParseTokenizedString(record, PMString(c.fSource), output), c.fResult);
        EXPECT_EQ(output.GetUTF8String(), c.fOutput);
    }
    // Balances the AddRef made when the record was created.
    record->Release();
}

}  // namespace

namespace {

TEST(CSRegExTest, TheCompiledFormIsTheLanguagesOwnAndMatchesWhereverItIsTaken)
{
    const auto units = [](std::initializer_list<uint32> list) { return std::vector<uint32>(list); };
    // EXPECT is used because ASSERT cannot return from a lambda that gives back a value.
    const auto code = [](const char* pattern) {
        CSRegEx engine;
        EXPECT_TRUE(engine.Compile(Wide(pattern))) << pattern;
        return engine.GetCompiledString();
    };
    // The exact units are compared, not just how they match, because a form can be handed to
    // another engine. A change in the encoding would break forms already taken even if compiling
    // and matching still agreed with each other. Each of these forms ends with a 0.
    EXPECT_EQ(code("ab"), units({96, 5, 1, 2, 'a', 'b', 36, 0}));
    EXPECT_EQ(code("^a|b$"), units({32, 96, 3, 64, 'a', 106, 3, 64, 'b', 36, 33, 0}));
    EXPECT_EQ(code("x*?"), units({96, 5, 64, 'x', 112, 3, 36, 0}));
    EXPECT_EQ(code("[a-cx]"), units({96, 7, 2, 2, 2, 'x', 'a', 'c', 36, 0}));
    EXPECT_EQ(code("(a)\\1{2,}"), units({96, 11, 97, 3, 64, 'a', 37, 47, 224, 2, 3, 65279, 36, 0}));
    // An engine that has compiled nothing has no form at all, not even the final 0.
    CSRegEx empty;
    EXPECT_TRUE(empty.GetCompiledString().empty());

    // Taken by another engine, the form matches as its pattern does.
    const struct {
        const char* fPattern;
        const char* fText;
    } cases[] = {{"b(an)+a", "bananas"}, {"^[^ ]+", "two words"}, {"(x|y)z\\1", "ayzy"}, {".(?:ab){2}$", "-abab"},
                 {"a+?", "aaa"},       {"q[0-9]{2,3}", "q1234"}};
    // Each pattern is matched by four routes: compiled and matched, the form loaded into a second
    // engine, the form passed along for one match, and text and pattern given together. The first
    // route supplies the expected values; for "b(an)+a" on "bananas" that is the span 0 to 6.
    for (const auto& c : cases) {
        CSRegEx compiled;
        ASSERT_TRUE(compiled.Compile(Wide(c.fPattern))) << c.fPattern;
        const bool found = compiled.Match(Wide(c.fText));
        CSRegEx taken;
        ASSERT_TRUE(taken.SetCompiledString(compiled.GetCompiledString())) << c.fPattern;
        EXPECT_EQ(taken.Match(Wide(c.fText)), found) << c.fPattern;
        EXPECT_EQ(taken.GetMatchStart(), compiled.GetMatchStart()) << c.fPattern;
        EXPECT_EQ(taken.GetMatchEnd(), compiled.GetMatchEnd()) << c.fPattern;
        EXPECT_EQ(taken.GetGroupEnd(1), compiled.GetGroupEnd(1)) << c.fPattern;
        CSRegEx other;
        // A form passed to Match serves that call alone. The positions are kept afterwards, but
        // the engine's own form stays empty.
        EXPECT_EQ(other.Match(Wide(c.fText), compiled.GetCompiledString()), found) << c.fPattern;
        EXPECT_EQ(other.GetMatchEnd(), compiled.GetMatchEnd()) << c.fPattern;
        EXPECT_TRUE(other.GetCompiledString().empty()) << "its own form stays as it was";
        CSRegEx direct;
        // MatchRE takes the text first and the pattern second.
        EXPECT_EQ(direct.MatchRE(Wide(c.fText), Wide(c.fPattern)), found) << c.fPattern;
    }
    CSRegEx refused;
    // A loaded form is checked before it is accepted, so a broken or empty list is refused at once
    // and not at the next match. MatchRE likewise gives false for a pattern that does not compile.
    EXPECT_FALSE(refused.SetCompiledString(units({96, 5, 99, 0})));
    EXPECT_FALSE(refused.SetCompiledString(units({})));
    EXPECT_FALSE(refused.MatchRE(Wide("abc"), Wide("(a")));
}

TEST(CSRegExTest, ErrorCodesSurfaceWhereThePatternEndsWithEveryGroupClosed)
{
    // In "(a[b)" the open class swallows the ")", so the group is never closed and the code is 9,
    // not the 5 that "x[ab" gives with no group open. Ten groups side by side give code 1, so the
    // limit of nine counts groups in a row as well as nested ones.
    const std::pair<const char*, uint32> cases[] = {
        {"x[ab", 5u}, {"ab\\", 9u}, {"[a-a]", 10u}, {"\\0", 11u}, {"(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)", 1u},
        {"(a){2", 7u}, {"(a){0}", 8u}, {"[aa]", 3u},  {"\\x00G1", 6u}, {"(a[b)", 9u},
    };
    for (const auto& [pattern, code] : cases) {
        CSRegEx engine;
        EXPECT_FALSE(engine.Compile(Wide(pattern))) << pattern;
        EXPECT_EQ(engine.GetErrorCode(), code) << pattern << ": " << engine.GetErrorMessage();
    }
}

// Matching is bounded: a search that would take exponential time is given up, and a match
// given up is no match, in either generation and without an exception leaving the service.
TEST(CSRegExTest, ASearchGivenUpIsNoMatch)
{
    // Forty letters a can be split into pieces of one and two in about 165 million ways, and as
    // the text has no b, each split fails. An unbounded backtracking matcher would go through them
    // all from the first position alone.
    const std::wstring text = std::wstring(40, L'a') + L"c";
    CSRegEx engine;
    ASSERT_TRUE(engine.Compile(Wide("(a|aa)*b")));
    EXPECT_FALSE(engine.Match(text));

    TBRegExUtils utils{nullptr};
    const std::u16string units(text.begin(), text.end());
    EXPECT_FALSE(utils.RegexSearch_NEW(PMString("(a|aa)*b"), PMString(std::u16string_view(units))));
    PMString replaced{std::u16string_view(units)};
    // A replacement given up has to leave the text as it was, since false tells the caller that
    // nothing changed.
    EXPECT_FALSE(utils.ProcessRegExReplacement_NEW(PMString("(a|aa)*b"), PMString("x"), replaced));
    EXPECT_EQ(replaced.Units(), units);
    PMString old{std::u16string_view(units)};
    EXPECT_FALSE(utils.ProcessRegExReplacement_OLD(PMString("(a|aa)*b"), PMString("x"), old));
}

// Boost bounds each search; a replacement is bounded over all its searches: 100000 matches
// each found after backtracking over the rest of the text are given up as one search too
// complex, while a replacement of as many matches that reads each character once is made.
TEST(CSRegExTest, AReplacementWhoseSearchesTogetherRunAwayIsGivenUp)
{
    // The text has 200000 characters. At each x, ".*" runs to the end and comes back without
    // finding a y, and then the next b matches. Over 100000 matches that adds up to some ten
    // thousand million steps, though no single search reads more than the rest of the text.
    std::string pairs;
    for (int i = 0; i < 100000; ++i) pairs += "xb";
    TBRegExUtils utils{nullptr};
    PMString text(pairs.c_str());
    EXPECT_FALSE(utils.ProcessRegExReplacement_NEW(PMString("x.*y|b"), PMString("c"), text));
    EXPECT_EQ(text.GetUTF8String(), pairs);
    // Here each character is a match of its own, 200000 in all, twice as many as above. The bound
    // therefore has to measure the work done and not the number of matches.
    EXPECT_TRUE(utils.ProcessRegExReplacement_NEW(PMString("x|b"), PMString("c"), text));
    EXPECT_EQ(text.GetUTF8String(), std::string(pairs.size(), 'c'));
}

// A pattern is checked by the engine its pair runs on, and a refusal carries that engine's
// reason; what checks clean is what the replacement then applies.
TEST(CSRegExTest, PatternsAreCheckedByTheirOwnGenerationWithItsMessage)
{
    TBRegExUtils utils{nullptr};
    struct Case {
        const char* fPattern;
        int32 fGeneration;
        bool fCompiles;
        const char* fMessage;
    };
    // A null message means that some reason must be given, without fixing its words. An empty
    // pattern checks clean for both generations, although the replacements above do nothing with
    // it.
    const Case cases[] = {
        {"", 1, true, ""},
        {"", 2, true, ""},
        {"[a-", 1, false, "Missing end square bracket."},
        {"(a", 1, false, "Unbalanced round brackets."},
        {"\\d+", 1, true, ""},
        {"(\\d+) x (\\d+) cm", 2, true, ""},
        {"(\\d+", 2, false, nullptr},
        {"[a-", 2, false, nullptr},
        {"(?:a", 1, false, nullptr},
    };
    for (const Case& c : cases) {
        // The message starts filled, so a pattern that checks clean has to clear it and not merely
        // leave it alone.
        PMString message("stale");
        EXPECT_EQ(utils.CheckPattern(PMString(c.fPattern), c.fGeneration, message) != 0, c.fCompiles) << c.fPattern;
        if (c.fCompiles) {
            EXPECT_TRUE(message.IsEmpty()) << c.fPattern;
        } else if (c.fMessage) {
            EXPECT_EQ(message.GetUTF8String(), c.fMessage) << c.fPattern;
        } else {
            EXPECT_FALSE(message.IsEmpty()) << c.fPattern;
        }
    }
    // Boost's reason, as Boost words it.
    PMString message;
    utils.CheckPattern(PMString("(\\d+"), 2, message);
    // Boost itself is made to refuse the same pattern, and its words are compared with the
    // message. Written out here, the text would tie the test to the wording of one Boost release.
    try {
        boost::wregex expression(L"(\\d+");
    } catch (const std::exception& error) {
        EXPECT_EQ(message.GetUTF8String(), error.what());
    }
}

}  // namespace
