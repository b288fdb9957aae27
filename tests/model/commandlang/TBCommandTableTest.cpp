// The command table: its rows by context, the listings a user sees, the name index's
// ordering, and lookups by number.

#include "TBCommandTable.h"
#include "TBEmbeddedCommandParser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace {

// Guards the rule that command n stands at index n - 1, which lets a number serve directly as a
// position in the table.
TEST(TBCommandTableTest, RowsAreNumberedInOrderWithUniqueNamesAndAnEndRow)
{
    int counts[3] = {0, 0, 0};
    int listed = 0;
    std::set<std::string> names;
    for (int32 n = 1; n <= kTBCommandCount; ++n) {
        const TBCommandTableEntry& row = gCommandTable[n - 1];
        EXPECT_EQ(row.fCommandNumber, n);
        EXPECT_TRUE(names.insert(row.fName).second) << row.fName;
        // The context is used as an index here, so a row may carry only 0, 1 or 2.
        ++counts[row.fContext];
        listed += row.fListed;
    }
    // The three counts add up to 161 commands, so 162 is the first number past the table, as used
    // in the look-up test below.
    EXPECT_EQ(counts[0], 40);
    EXPECT_EQ(counts[1], 10);
    EXPECT_EQ(counts[2], 111);
    EXPECT_EQ(listed, 152);
    // The row behind the last command marks the end with a null pattern and the number -1; it is
    // not part of the count.
    EXPECT_EQ(gCommandTable[kTBCommandCount].fParameterPattern, nullptr);
    EXPECT_EQ(gCommandTable[kTBCommandCount].fCommandNumber, -1);
}

TEST(TBCommandTableTest, ListingsByContextAreSortedAndParallel)
{
    // The same four lists go into each call and their sizes are checked afresh, so a call has to
    // replace the earlier content and not append to it.
    TBEmbeddedCommandParser::StringList names, descriptions, parameters, examples;
    // Contexts 2 and -5 both give 152 names, which is the number of rows marked as listed;
    // contexts 0 and 1 each leave some of these out.
    const struct {
        int16 fContext;
        size_t fCount;
    } cases[] = {{0, 143}, {1, 114}, {2, 152}, {-5, 152}};
    for (const auto& c : cases) {
        TBEmbeddedCommandParser::GetAvailableFunctionList(names, descriptions, parameters, examples, c.fContext);
        EXPECT_EQ(names.size(), c.fCount) << c.fContext;
        EXPECT_EQ(descriptions.size(), names.size());
        EXPECT_EQ(parameters.size(), names.size());
        EXPECT_EQ(examples.size(), names.size());
        EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    }
    // The loop ended with the full listing, so context 0 is fetched again before looking for names
    // that must be absent from it.
    TBEmbeddedCommandParser::GetAvailableFunctionList(names, descriptions, parameters, examples, 0);
    for (const char* documentOnly : {"TAGPAGENUMBER", "CELLSTR", "TABLESTR", "GETIMAGE"})
        EXPECT_EQ(std::find(names.begin(), names.end(), PMString(documentOnly)), names.end()) << documentOnly;
    for (const char* hidden : {"SUPERGROUP", "QUENDAR", "DEBUG", "IMAGE", "SORTSPECIAL"})
        EXPECT_EQ(std::find(names.begin(), names.end(), PMString(hidden)), names.end()) << hidden;

    // Finds the position of a name, which is valid in all four lists because they are parallel. An
    // unlisted name would give the size of the list, so only listed names may be asked for.
    auto at = [&](const char* name) {
        return static_cast<size_t>(std::find(names.begin(), names.end(), PMString(name)) - names.begin());
    };
    EXPECT_EQ(parameters[at("STRIPWHITESPACE")].GetUTF8String(),
              "the string, (optional)TRUE to remove all whitespace, FALSE to remove just at the start and end.  "
              "defaults to FALSE");
    EXPECT_EQ(parameters[at("ROUNDVAL")].GetUTF8String(), "value, precision, TRUE/FALSE - remove trailing zeros)");
    EXPECT_EQ(examples[at("SUBSTR")].GetUTF8String(), "SUBSTR(Description,3,4)");
    EXPECT_EQ(examples[at("RECORDTIMESTAMP")].GetUTF8String(), "RECORDTIMESTAMP()");
}

TEST(TBCommandTableTest, NameIndexOrderingStopsAtANameFollowedByAnOpeningParenthesis)
{
    // False covers both "sorts after" and "is this name". SUBSTR followed by blanks and a
    // parenthesis is the name itself, while SUBSTRX goes on with a letter, so SUBSTR sorts before
    // it. EAN13 precedes EAN8 because the characters 1 and 8 are compared, not the numbers 13 and
    // 8.
    const struct {
        const char16_t* fName;
        const char16_t* fText;
        bool fBefore;
    } cases[] = {
        {u"SUBSTR", u"SUBSTR   (Description,3,4)", false},
        {u"SUBSTR", u"SUBSTRX(", true},
        {u"SUM", u"SUBSTR(", false},
        {u"EAN13", u"EAN8(", true},
        {u"SORT", u"SORTSPECIAL(", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TBCommandTable::NameSortsBefore(c.fName, c.fText), c.fBefore)
            << PMString(c.fName).GetUTF8String() << " / " << PMString(c.fText).GetUTF8String();
}

TEST(TBCommandTableTest, LookupsByNumber)
{
    EXPECT_EQ(TBCommandTable::GetCommandName(4), PMString("FIELDSTR"));
    // Numbers on either side of 1 to 161 must not read outside the table: they get an empty name
    // and the answer 1.
    for (int32 n : {0, 162, -1}) {
        EXPECT_TRUE(TBCommandTable::GetCommandName(n).IsEmpty()) << n;
        EXPECT_EQ(TBCommandTable::CanExecuteDuringStartup(n), 1) << n;
    }
    EXPECT_EQ(TBCommandTable::CanExecuteDuringStartup(74), 0);
    // Each letter stands for one parameter. A star after the last letter allows more of them, a
    // plus also makes that letter optional: FICI+ needs 3 of its 4, C* needs 1 and C+ none.
    // 0x7FFFFFFF, the largest int32, means no upper limit.
    const struct {
        const char* fPattern;
        int32 fMinimum;
        int32 fMaximum;
    } patterns[] = {{"FII", 3, 3}, {"FC*", 2, 0x7FFFFFFF}, {"FICI+", 3, 0x7FFFFFFF}, {"C+", 0, 0x7FFFFFFF},
                    {"C*", 1, 0x7FFFFFFF}, {"", 0, 0}, {"C", 1, 1}};
    for (const auto& p : patterns) {
        EXPECT_EQ(TBCommandTable::GetMinimumNumberOfParameters(p.fPattern), p.fMinimum) << p.fPattern;
        EXPECT_EQ(TBCommandTable::GetMaximumNumberOfParameters(p.fPattern), p.fMaximum) << p.fPattern;
    }
}

TEST(TBCommandTableTest, FindsCallsAnywhereButOnlyOfExactNames)
{
    // A call needs the exact upper-case name, then optional blanks and an opening parenthesis. It
    // may begin inside a word, as in xUPPER(y), but SUBSTRING(x) is no call of SUBSTR because
    // letters follow the name.
    const struct {
        const char* fText;
        bool fExpected;
    } cases[] = {{"ab", false},        {"UPPER", false}, {"UPPER x", false}, {"x UPPER (y", true},
                 {"xUPPER(y)", true}, {"upper(y)", false}, {"SUBSTRING(x)", false}};
    for (const auto& c : cases)
        EXPECT_EQ(TBEmbeddedCommandParser::ContainsEmbeddedFunctions(PMString(c.fText)) != 0, c.fExpected) << c.fText;
}

}  // namespace
