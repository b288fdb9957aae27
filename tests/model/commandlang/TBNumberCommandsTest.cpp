// The number, logic and date commands, case by case.

#include "CommandCases.h"

#include <clocale>
#include <cstring>
#include <ctime>
#include <set>

namespace {

class NumberCommandsTest : public CommandCasesTest {};

TEST_F(NumberCommandsTest, Arithmetic)
{
    const CommandCase cases[] = {
        {"SUM(1,'',2.5)", "3.5"},
        {"SUM(1,'abc')", "error: \"abc\" is not a valid whole number for this command."},
        {"AVG(2,'')", "1"},
        {"SUB(100,15,25)", "60"},
        {"SUB(7)", "7"},
        {"MUL('abc',5)", "0"},
        {"MUL(2,3)", "6"},
        {"MUL('12.5mm',2)", "25"},
        {"DIV(10,4)", "2.5000000"},
        {"DIV(10,4,2)", "2.50"},
        {"DIV(1,3,-1)", "0.333333333333333"},
        {"DIV(1,0)", ""},
        {"DIV(1,0.000000001)", ""},
        {"MOD(7,0)", ""},
        {"MOD(-7,3)", "-1"},
        {"MOD(7.9,2)", "1"},
        {"MOD(-2147483648,-1)", "0"},
        {"MAX(3,10,2)", "10"},
        {"MAX('3,10,2')", "10"},
        {"MIN('',4)", "4"},
        {"MIN('')", ""},
        {"SUM(DEPENDSON(Number),2)", "2"},
    };
    Check(cases);
}

TEST_F(NumberCommandsTest, TruthValues)
{
    const CommandCase cases[] = {
        {"AND('true','TRUE')", "TRUE"}, {"AND('TRUE','1')", "FALSE"}, {"OR('','TRUE')", "TRUE"},
        {"OR('no','1')", "FALSE"},      {"NOT('0')", "TRUE"},         {"NOT('FALSE')", "TRUE"},
        {"NOT('false')", "FALSE"},      {"NOT('')", "FALSE"},
    };
    Check(cases);
}

TEST_F(NumberCommandsTest, RoundingAndFractions)
{
    const CommandCase cases[] = {
        {"ROUNDVAL(2.345,2)", "2.35"},      {"ROUNDVAL(FIELDSTR(Number),1)", "2.3"},
        {"ROUNDVAL(2.5,0)", "3"},           {"ROUNDVAL(-2.5,0)", "-3"},
        {"ROUNDVAL(1.5,2)", "1.50"},        {"ROUNDVAL(1.5,2,TRUE)", "1.5"},
        {"ROUNDVAL(2.004,2,TRUE)", "2"},    {"ROUNDVAL(99.96,1)", "100.0"},
        {"ROUNDVAL(-0.4,0)", "-0"},         {"ROUNDVAL(' 007.5 ',0)", "8"},
        {"ROUNDVAL('.5',0)", "1"},          {"ROUNDVAL('12',2)", "12.00"},
        {"ROUNDVAL('12',2,TRUE)", "12"},    {"ROUNDVAL('9.999',2)", "10.00"},
        {"FRACTODEC('1 3/4',2)", "1.75"},   {"FRACTODEC('2 1/2',3)", "2.500"},
        {"FRACTODEC('3',2)", "3.00"},       {"FRACTODEC('1 1/0',1)", "1.0"},
        {"DECTOFRAC(1.25)", "1 1/4"},       {"DECTOFRAC(0.5)", " 1/2"},
        {"DECTOFRAC(0.5,TRUE)", " <sup>1</sup>/<sub>2</sub>"},
        {"DECTOFRAC(3)", "3"},              {"DECTOFRAC(0)", ""},
        {"DECTOFRAC(-1.5)", ""},            {"DECTOFRAC(0.333)", " 333/1000"},
        {"DECTOFRAC(2.000004)", "2"},
    };
    Check(cases);
}

// 0.3 / 0.1 is 2.9999999999999996 in binary: the decimals shown round, they do not cut.
TEST_F(NumberCommandsTest, DecimalsRoundToTheNumberTheBinaryValueStandsFor)
{
    const CommandCase cases[] = {
        {"DIV(0.3,0.1,2)", "3.00"},        {"DIV(0.7,0.1)", "7.0000000"},
        {"DIV(0.7,0.1,-1)", "7"},          {"DIV(2,3,2)", "0.67"},
        {"DIV(-2,3,2)", "-0.67"},          {"FRACTODEC('2/3',2)", "0.67"},
        {"FRACTODEC('1 1/3',3)", "1.333"}, {"DECTOFRAC(2.21)", "2 21/100"},
        {"DECTOFRAC(0.29)", " 29/100"},    {"DECTOFRAC(4.99999)", "4 99999/100000"},
    };
    Check(cases);
}

TEST_F(NumberCommandsTest, RoundingRefusesMorePlacesThanANumberCanHold)
{
    const std::string tooMany =
        "error: \"4000000000\" decimal places are more than a number can be rounded to (at most 100).";
    const CommandCase cases[] = {
        {"ROUNDVAL(2.5,4000000000)", tooMany.c_str()},
        {"ROUNDVAL(2.5,101)", "error: \"101\" decimal places are more than a number can be rounded to (at most 100)."},
        {"ROUNDVAL(2.5,-3)", "3"},
    };
    Check(cases);
    EXPECT_EQ(RunFor(0, "ROUNDVAL(2.5,100)"), "2.5" + std::string(99, '0'));
    // A project-wide run shows the error in the field, as for any failing command.
    for (const std::string& shown : RunOverAll("ROUNDVAL(1,999999)"))
        EXPECT_EQ(shown, "\"999999\" decimal places are more than a number can be rounded to (at most 100).");
}

TEST_F(NumberCommandsTest, RandomNumbersStayInTheirRangeAlsoWhenItIsWide)
{
    EXPECT_EQ(RunFor(0, "RANDOM(5,5)"), "5");
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        const int value = std::stoi(RunFor(0, "RANDOM(10,1)"));
        EXPECT_GE(value, 1);
        EXPECT_LE(value, 9);
        const long long wide = std::stoll(RunFor(0, "RANDOM(-2147483647,2147483647)"));
        EXPECT_GE(wide, -2147483647LL);
        EXPECT_LT(wide, 2147483647LL);
        seen.insert(std::to_string(value));
    }
    EXPECT_GT(seen.size(), 1u);
}

TEST_F(NumberCommandsTest, DatesUseTheirOwnLocaleAndLeaveTheProcessLocaleAlone)
{
    const std::string before = std::setlocale(LC_TIME, nullptr);
    const CommandCase cases[] = {
        {"FORMATDATE('2021-12-24','%Y-%m-%d','%d/%m/%Y')", "24/12/2021"},
        {"FORMATDATE('24.12.2021','%d.%m.%Y','[de_DE]%d. %B %Y')", "24. Dezember 2021"},
        {"FORMATDATE('Christmas','%d.%m.%Y','%Y')", ""},
        {"FORMATDATE('','%d.%m.%Y','%Y')", ""},
    };
    Check(cases);
    EXPECT_EQ(std::setlocale(LC_TIME, nullptr), before);
    const std::string long_output(300, 'x');
    EXPECT_EQ(RunFor(0, ("FORMATDATE('2021-12-24','%Y-%m-%d','" + long_output + "')").c_str()), "");
}

TEST_F(NumberCommandsTest, TimeStampOfTheRecord)
{
    Record(0)->SetTimeStamp(1700000000u);
    EXPECT_EQ(RunFor(0, "RECORDTIMESTAMP()"), "1700000000");
}

}  // namespace
