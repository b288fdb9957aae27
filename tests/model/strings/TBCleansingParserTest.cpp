/*
 * Checks how option strings of the form lhs=rhs; are split into pairs, with and without caret
 * conversion. Pairs drives a parser to its end and flattens the result into one string, so each
 * case compares a whole option text at once.
 */
#include "ModelHostTest.h"

#include "TBCleansingParser.h"

#include "base/PMString.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Every pair of `options` as "[lhs|rhs]".
std::string Pairs(const char* options, bool convert)
{
    const PMString text(options);
    // The parser is given a pointer to the units of `text`, so `text` is declared first and
    // outlives it.
    TBCleansingParser parser(text.Units().data(), text.CharCount());
    std::string out;
    PMString lhs;
    PMString rhs;
    while (convert ? parser.GetNextPair(lhs, rhs) : parser.GetNextPairNoConversion(lhs, rhs))
        out += "[" + lhs.GetUTF8String() + "|" + rhs.GetUTF8String() + "]";
    return out;
}

// The caret codes of GetNextPair are converted by the general utilities of a running host.
class TBCleansingParserTest : public ModelHostTest {
protected:
    TBCleansingParserTest() : ModelHostTest("cleansing") {}
};

TEST_F(TBCleansingParserTest, ReadsPairsWithDoubledSeparatorsAndNoTrimming)
{
    // A doubled separator stands for the character itself and pairs off from the left: in "a===b"
    // the first two signs give a literal "=" and the third splits, hence "a=" and "b". The last
    // pair may lack its semicolon, but a tail without "=" is no pair and ends the reading.
    const std::pair<const char*, const char*> cases[] = {
        {"a=b;;c;x==y=z;", "[a|b;c][x=y|z]"},
        {"a = b;", "[a | b]"},
        {"cm=mm;\nmm=m", "[cm|mm][\nmm|m]"},
        {"=N/A;", "[|N/A]"},
        {"a=;b=", "[a|][b|]"},
        {"a===b", "[a=|b]"},
        {"a=b;tail", "[a|b]"},
        {"no pairs", ""},
        {"", ""},
    };
    for (const auto& [options, expected] : cases) EXPECT_EQ(Pairs(options, false), expected) << options;
}

TEST_F(TBCleansingParserTest, GetNextPairAlsoConvertsCaretCodes)
{
    EXPECT_EQ(Pairs("^t=^p;", true), "[\t|\r]");
    EXPECT_EQ(Pairs("^t=^p;", false), "[^t|^p]");
}

TEST_F(TBCleansingParserTest, AnEmptyBufferHasNoPairs)
{
    // The length of 5 contradicts the null buffer, and the parser must go by the buffer. A call
    // that finds no pair leaves its outputs as they were.
    TBCleansingParser parser(nullptr, 5);
    PMString lhs("l");
    PMString rhs("r");
    EXPECT_FALSE(parser.GetNextPair(lhs, rhs));
    EXPECT_EQ(lhs.GetUTF8String(), "l");
}

}  // namespace
