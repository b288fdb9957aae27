// Number formats: plain masks, advanced sets with their conditions, rounding from the
// field's own text, change tracking, copies and the stream form.

#include "TBField.h"
#include "TBFieldDefinition.h"
#include "TBNumericOptions.h"
#include "TBRecord.h"

#include "base/MemoryStream.h"
#include "base/PMReal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Deleter for unique_ptr that gives back one reference instead of deleting, because a record may
// still hold the same object.
struct Releaser {
    void operator()(ITBRefCountedObject* object) const { object->Release(); }
};
// One reference on a new object for the length of the test.
template <class T>
using Held = std::unique_ptr<T, Releaser>;
template <class T>
Held<T> Hold(T* object)
{
    // Takes the reference that Releaser gives back later. Without it, the Release at the end of
    // the scope would drop a reference that this holder never took.
    object->AddRef();
    return Held<T>(object);
}

// Builds new options for each call, so nothing carries over from one case to the next. Without a
// record, separator fields cannot be looked up; without a field, the digits come from the number.
std::string Format(const char* mask, double number, const ITBRecord* record = nullptr, const ITBField* field = nullptr)
{
    TBNumericOptions options("test", mask, TBNumericOptions::kFormatCategoryCustom);
    PMString result;
    options._Apply(number, result, record, field);
    return result.GetUTF8String();
}

// One row for both parameterised suites: the mask, the number and the whole text expected, in
// UTF-8.
struct FormatCase {
    const char* fMask;
    double fNumber;
    const char* fExpected;
};

// Plain masks and advanced sets have a fixture class each, because gtest runs every instantiation
// of a fixture through all of its TEST_P bodies. One shared class would run the rows of both
// tables twice.
class PlainMaskTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(PlainMaskTest, FormatsTheNumber)
{
    const FormatCase& c = GetParam();
    EXPECT_EQ(Format(c.fMask, c.fNumber), c.fExpected) << c.fMask << " with " << c.fNumber;
}

// The part before ";" writes positive numbers, the part after it negative ones. In "###.###,-" the
// dash stands for missing decimals: 12 gives "12,-", but 12.5 falls back to two decimals, "12,50".
// With "#,##" the number 1234.4 is rounded to 1234 and its digits fill the mask from the right: 34
// takes "##", then comes the comma, and the first "#" takes all that is left, giving "12,34". A
// "*" at the end keeps all decimals of the number, but at least two.
INSTANTIATE_TEST_SUITE_P(
    Masks, PlainMaskTest,
    ::testing::Values(FormatCase{"$###,###.##;-$###,###.##", 1234.5, "$1,234.50"},
                      FormatCase{"$###,###.##;-$###,###.##", -1234.5, "-$1,234.50"},
                      FormatCase{"$###,###.##;-$###,###.##", 0.5, "$0.50"},
                      FormatCase{"$###,###.##;-$###,###.##", 1234567890, "$1,234,567,890.00"},
                      FormatCase{"#.;-#.", 1234.4, "1234"}, FormatCase{"#.;-#.", -7, "-7"},
                      FormatCase{"###.###,##", 1234567.891, "1.234.567,89"}, FormatCase{"###.###,-", 12, "12,-"},
                      FormatCase{"###.###,-", 12.5, "12,50"}, FormatCase{"#.#%;-#.#%", 12.34, "12.3%"},
                      FormatCase{"###,###.##*", 3.14159, "3.14159"},
                      // All decimals of numbers that printf would write with an exponent.
                      FormatCase{"###,###.##*", 12345678901.5, "12,345,678,902.00"},
                      FormatCase{"#.##*", 0.0000123, "0.0000123"},
                      // Without a negative part the positive part serves both signs; a negative
                      // number gets its "-" in front of everything the mask writes.
                      FormatCase{"###,###.##", -5, "-5.00"}, FormatCase{"###.###,-", -1234.5, "-1.234,50"},
                      FormatCase{"#.##%", -1234.5, "-1234.50%"}, FormatCase{"$###,###.##", -0.5, "-$0.50"},
                      FormatCase{"###,###.##", 5, "5.00"},
                      // No separator pattern: the whole mask is the integer part, merged from the right.
                      FormatCase{"#,##", 1234.4, "12,34"}, FormatCase{"### ###,##", 1234567.5, "1 234 567,50"},
                      // A ";" at the very start is no split: the whole mask serves both signs.
                      FormatCase{";#.##", -2.5, "-;2.50"},
                      // A mask ending in ";" keeps the whole mask for negative numbers.
                      FormatCase{"#.##;", -2.5, "-2.50;"}));

class AdvancedSetTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(AdvancedSetTest, FormatsTheNumber)
{
    const FormatCase& c = GetParam();
    EXPECT_EQ(Format(c.fMask, c.fNumber), c.fExpected) << c.fMask << " with " << c.fNumber;
}

// A group reads [KEYWORD(condition)=value]. Conditions look at the magnitude: -5000 meets >=1000
// and gets the prefix "L", and the sign follows the prefix, "L-5,000.00". Defaults are two
// decimals, "," and ".". Precision stops at ten decimals, as [PRECISION=12] shows. The digit
// alphabets are indexed by the digit: 1203.5 takes b, c, a, d for the integer part and F for the
// decimal 5, giving "b,cad.F". ZERODECIMAL writes its text in place of decimals that are all zero.
INSTANTIATE_TEST_SUITE_P(
    Sets, AdvancedSetTest,
    ::testing::Values(
        FormatCase{"[THOUSANDS=.][DECIMAL=,][PRECISION=2][PREFIX=EUR]", -1234.567, "EUR-1.234,57"},
        FormatCase{"[PRECISION=3][STRIPTRAILINGZEROS=YES]", 2.5, "2.5"},
        FormatCase{"[PRECISION=3][STRIPTRAILINGZEROES=YES]", 2, "2"},
        FormatCase{"[PRECISION=3][STRIPTRAILINGZEROS=YES][ZERODECIMAL=.-]", 2, "2.-"},
        FormatCase{"[PREFIX(>=1000)=L][PREFIX(<1000)=S]", 5, "S5.00"},
        FormatCase{"[PREFIX(>=1000)=L][PREFIX(<1000)=S]", -5000, "L-5,000.00"},
        FormatCase{"[PRECISION=2][REMOVE=0(<1)]", 0.25, ".25"}, FormatCase{"[PRECISION=2][REMOVE=0(<1)]", 1.5, "1.50"},
        // The condition's span is cut out of the group, the rest of the value stays.
        FormatCase{"[PRECISION=2][REMOVE=0.(<1)]", 0.25, "25"}, FormatCase{"[PRECISION=12]", 1.5, "1.5000000000"},
        FormatCase{"[PRECISION=0][SUFFIX= pcs]", 1234567.6, "1,234,568 pcs"},
        FormatCase{"[THOUSANDS=]", 1234567, "1234567.00"},
        // Later groups of a keyword win; text between groups is ignored.
        FormatCase{"[PREFIX=A]\n[PREFIX=B]", 1, "B1.00"}, FormatCase{"[PREFIX=A][COLOUR=red]", 1, "A1.00"},
        FormatCase{"[PRECISION=1][INTEGERGYPHS=abcdefghij][DECIMALGYPHS=ABCDEFGHIJ]", 1203.5, "b,cad.F"},
        // Meta notation names the thin space as the thousands separator.
        FormatCase{"[THOUSANDS=^<][PRECISION=0]", 12345, "12\u2009345"},
        // A condition without an operator never holds.
        FormatCase{"[PREFIX(1000)=X]", 5000, "5,000.00"},
        // A decimal separator inside the prefix is no decimal point of the number.
        FormatCase{"[PREFIX=Fr. ][THOUSANDS='][PRECISION=0][STRIPTRAILINGZEROS=YES]", 5000, "Fr. 5'000"},
        FormatCase{"[PREFIX=Fr.][PRECISION=0][ZERODECIMAL=-]", 300, "Fr.300"},
        FormatCase{"[PREFIX=No.][PRECISION=1][INTEGERGYPHS=abcdefghij][DECIMALGYPHS=ABCDEFGHIJ]", 12.5, "No.bc.F"}));

// Every mask and number of the grid keeps the text it was written with before the masks were
// read once into their parts: the digits, separators, signs and conditions of both kinds of
// mask, and an advanced set's textual rounding of the field's content and separators from
// other fields.
TEST(TBNumericOptionsTest, MasksWriteTheSameTextsOverAGridOfNumbers)
{
    // The order matters: the n-th text of each mask below belongs to the n-th number here. A
    // number added or moved needs the same change in every row. -0.0, 0.004 and 1e-9 are there for
    // the sign and for values that round to zero, 0.005 and 999.995 for rounding up with a carry.
    const double numbers[] = {0,      -0.0,        0.004, 0.005, -0.5, 1,    7.25,           12.5,      999.995,
                              1234.5, -1234.567, 1000000, -98765.4321, 1e15, 12345678901.5, 0.0000123, 1e-9};
    // Only "#" takes digits. In "$#,##0.00" the zeros are plain text, so 12.5 is rounded to 13 and
    // reads "$130.00". Sets that cannot be read cut the decimals instead of rounding:
    // "[PRECISION=2" writes 12.5 as "12", where "#" writes "13". Precision applies before REMOVE:
    // 0.005 becomes "0.01", then loses its zeros and leaves ".1". Conditions see the number before
    // rounding and compare with a tolerance, so SUFFIX(=0) holds for 1e-9 but not for 0.0000123,
    // though both read "0.0000".
    const struct {
        const char* fMask;
        const char* fTexts;  // one for each number, "|" after each
    } masks[] = {
        {"#.;-#.", "0|0|0|0|-1|1|7|13|1000|1235|-1235|1000000|-98765|1000000000000000|12345678902|0|0|"},
        {"###,###.##", "0.00|0.00|0.00|0.01|-0.50|1.00|7.25|12.50|1,000.00|1,234.50|-1,234.57|1,000,000.00|-98,765.43|1,000,000,000,000,000.00|12,345,678,901.50|0.00|0.00|"},
        {"$###,###.##;-$###,###.##", "$0.00|$0.00|$0.00|$0.01|-$0.50|$1.00|$7.25|$12.50|$1,000.00|$1,234.50|-$1,234.57|$1,000,000.00|-$98,765.43|$1,000,000,000,000,000.00|$12,345,678,901.50|$0.00|$0.00|"},
        {"###.###,##", "0,00|0,00|0,00|0,01|-0,50|1,00|7,25|12,50|1.000,00|1.234,50|-1.234,57|1.000.000,00|-98.765,43|1.000.000.000.000.000,00|12.345.678.901,50|0,00|0,00|"},
        {"### ###,##", "0,00|0,00|0,00|0,01|-0,50|1,00|7,25|12,50|1 000,00|1 234,50|-1 234,57|1 000 000,00|-98 765,43|1 000 000 000 000 000,00|12 345 678 901,50|0,00|0,00|"},
        {"### ###.##", "0.00|0.00|0.00|0.01|-0.50|1.00|7.25|12.50|1 000.00|1 234.50|-1 234.57|1 000 000.00|-98 765.43|1 000 000 000 000 000.00|12 345 678 901.50|0.00|0.00|"},
        {"###.###:##", "0:00|0:00|0:00|0:01|-0:50|1:00|7:25|12:50|1.000:00|1.234:50|-1.234:57|1.000.000:00|-98.765:43|1.000.000.000.000.000:00|12.345.678.901:50|0:00|0:00|"},
        {"###.###,-", "0,-|0,-|0,-|0,01|-0,50|1,-|7,25|12,50|1.000,-|1.234,50|-1.234,57|1.000.000,-|-98.765,43|1.000.000.000.000.000,-|12.345.678.901,50|0,-|0,-|"},
        {"###,-", "0,-|0,-|0,-|0,01|-0,50|1,-|7,25|12,50|1000,-|1234,50|-1234,57|1000000,-|-98765,43|1000000000000000,-|12345678901,50|0,-|0,-|"},
        {"#.#%;-#.#%", "0.0%|0.0%|0.0%|0.0%|-0.5%|1.0%|7.3%|12.5%|1000.0%|1234.5%|-1234.6%|1000000.0%|-98765.4%|1000000000000000.0%|12345678901.5%|0.0%|0.0%|"},
        {"###,###.##*", "0.00|-0.00|0.004|0.005|-0.50|1.00|7.25|12.50|999.995|1,234.50|-1,234.567|1,000,000.00|-98,765.4321|1,000,000,000,000,000.00|12,345,678,902.00|0.0000123|0.000000001|"},
        {"#.##*", "0.00|-0.00|0.004|0.005|-0.50|1.00|7.25|12.50|999.995|1234.50|-1234.567|1000000.00|-98765.4321|1000000000000000.00|12345678902.00|0.0000123|0.000000001|"},
        {"#,##", "0|0|0|0|-1|1|7|13|10,00|12,35|-12,35|10000,00|-987,65|10000000000000,00|123456789,02|0|0|"},
        {";#.##", ";0.00|;0.00|;0.00|;0.01|-;0.50|;1.00|;7.25|;12.50|;1000.00|;1234.50|-;1234.57|;1000000.00|-;98765.43|;1000000000000000.00|;12345678901.50|;0.00|;0.00|"},
        {"#.##;", "0.00|0.00|0.00|0.01|-0.50;|1.00|7.25|12.50|1000.00|1234.50|-1234.57;|1000000.00|-98765.43;|1000000000000000.00|12345678901.50|0.00|0.00|"},
        {"(###,###.##)", "(0.00)|(0.00)|(0.00)|(0.01)|-(0.50)|(1.00)|(7.25)|(12.50)|(1,000.00)|(1,234.50)|-(1,234.57)|(1,000,000.00)|-(98,765.43)|(1,000,000,000,000,000.00)|(12,345,678,901.50)|(0.00)|(0.00)|"},
        {"EUR ###,###.## net;(EUR ###,###.##)", "EUR 0.00 net|EUR 0.00 net|EUR 0.00 net|EUR 0.01 net|(EUR 0.50)|EUR 1.00 net|EUR 7.25 net|EUR 12.50 net|EUR 1,000.00 net|EUR 1,234.50 net|(EUR 1,234.57)|EUR 1,000,000.00 net|(EUR 98,765.43)|EUR 1,000,000,000,000,000.00 net|EUR 12,345,678,901.50 net|EUR 0.00 net|EUR 0.00 net|"},
        {"##-##-##", "0|0|0|0|-1|1|7|13|10-00|12-35|-12-35|100-00-00|-9-87-65|100000000000-00-00|1234567-89-02|0|0|"},
        {"#", "0|0|0|0|-1|1|7|13|1000|1235|-1235|1000000|-98765|1000000000000000|12345678902|0|0|"},
        {"", "0|0|0|0|-1|1|7|13|1000|1235|-1235|1000000|-98765|1000000000000000|12345678902|0|0|"},
        {"$#,##0.00", "$00.00|$00.00|$00.00|$00.00|-$10.00|$10.00|$70.00|$130.00|$10,000.00|$12,350.00|-$12,350.00|$10000,000.00|-$987,650.00|$10000000000000,000.00|$123456789,020.00|$00.00|$00.00|"},
        {"#.###.##", "0.00|0.00|0.00|0.01|-0.50|1.00|7.25|12.50|1.000.00|1.234.50|-1.234.57|1000.000.00|-98.765.43|1000000000000.000.00|12345678.901.50|0.00|0.00|"},
        {"[THOUSANDS=.][DECIMAL=,][PRECISION=2][PREFIX=EUR]", "EUR0,00|EUR0,00|EUR0,00|EUR0,01|EUR-0,50|EUR1,00|EUR7,25|EUR12,50|EUR1.000,00|EUR1.234,50|EUR-1.234,57|EUR1.000.000,00|EUR-98.765,43|EUR1.000.000.000.000.000,00|EUR12.345.678.901,50|EUR0,00|EUR0,00|"},
        {"[PRECISION=3][STRIPTRAILINGZEROS=YES]", "0|0|0.004|0.005|-0.5|1|7.25|12.5|999.995|1,234.5|-1,234.567|1,000,000|-98,765.432|1,000,000,000,000,000|12,345,678,901.5|0|0|"},
        {"[PRECISION=3][STRIPTRAILINGZEROS=YES][ZERODECIMAL=.-]", "0.-|0.-|0.004|0.005|-0.5|1.-|7.25|12.5|999.995|1,234.5|-1,234.567|1,000,000.-|-98,765.432|1,000,000,000,000,000.-|12,345,678,901.5|0.-|0.-|"},
        {"[PREFIX(>=1000)=L][PREFIX(<1000)=S]", "S0.00|S0.00|S0.00|S0.01|S-0.50|S1.00|S7.25|S12.50|S1,000.00|L1,234.50|L-1,234.57|L1,000,000.00|L-98,765.43|L1,000,000,000,000,000.00|L12,345,678,901.50|S0.00|S0.00|"},
        {"[PRECISION=2][REMOVE=0(<1)]", ".|.|.|.1|-.5|1.00|7.25|12.50|1,000.00|1,234.50|-1,234.57|1,000,000.00|-98,765.43|1,000,000,000,000,000.00|12,345,678,901.50|.|.|"},
        {"[PRECISION=0][SUFFIX= pcs]", "0 pcs|0 pcs|0 pcs|0 pcs|-1 pcs|1 pcs|7 pcs|13 pcs|1,000 pcs|1,235 pcs|-1,235 pcs|1,000,000 pcs|-98,765 pcs|1,000,000,000,000,000 pcs|12,345,678,902 pcs|0 pcs|0 pcs|"},
        {"[THOUSANDS=]", "0.00|0.00|0.00|0.01|-0.50|1.00|7.25|12.50|1000.00|1234.50|-1234.57|1000000.00|-98765.43|1000000000000000.00|12345678901.50|0.00|0.00|"},
        {"[PREFIX=A]\n[PREFIX=B]", "B0.00|B0.00|B0.00|B0.01|B-0.50|B1.00|B7.25|B12.50|B1,000.00|B1,234.50|B-1,234.57|B1,000,000.00|B-98,765.43|B1,000,000,000,000,000.00|B12,345,678,901.50|B0.00|B0.00|"},
        {"[PRECISION=1][INTEGERGYPHS=abcdefghij][DECIMALGYPHS=ABCDEFGHIJ]", "a.A|a.A|a.A|a.A|-a.F|b.A|h.D|bc.F|b,aaa.A|b,cde.F|-b,cde.G|b,aaa,aaa.A|-ji,hgf.E|b,aaa,aaa,aaa,aaa,aaa.A|bc,def,ghi,jab.F|a.A|a.A|"},
        {"[THOUSANDS=^<][PRECISION=0]", "0|0|0|0|-1|1|7|13|1\u2009000|1\u2009235|-1\u2009235|1\u2009000\u2009000|-98\u2009765|1\u2009000\u2009000\u2009000\u2009000\u2009000|12\u2009345\u2009678\u2009902|0|0|"},
        {"[PREFIX(1000)=X]", "0.00|0.00|0.00|0.01|-0.50|1.00|7.25|12.50|1,000.00|1,234.50|-1,234.57|1,000,000.00|-98,765.43|1,000,000,000,000,000.00|12,345,678,901.50|0.00|0.00|"},
        {"[PREFIX=Fr. ][THOUSANDS='][PRECISION=0][STRIPTRAILINGZEROS=YES]", "Fr. 0|Fr. 0|Fr. 0|Fr. 0|Fr. -1|Fr. 1|Fr. 7|Fr. 13|Fr. 1'000|Fr. 1'235|Fr. -1'235|Fr. 1'000'000|Fr. -98'765|Fr. 1'000'000'000'000'000|Fr. 12'345'678'902|Fr. 0|Fr. 0|"},
        {"[PRECISION(>10)=0][PRECISION(<=10)=4][SUFFIX(=0)= zero][PREFIX( > 5 )=big ]", "0.0000 zero|0.0000 zero|0.0040|0.0050|-0.5000|1.0000|big 7.2500|big 13|big 1,000|big 1,235|big -1,235|big 1,000,000|big -98,765|big 1,000,000,000,000,000|big 12,345,678,902|0.0000|0.0000 zero|"},
        {"[PRECISION=-3]", "0|0|0|0|-1|1|7|13|1,000|1,235|-1,235|1,000,000|-98,765|1,000,000,000,000,000|12,345,678,902|0|0|"},
        {"[PRECISION=2", "0|0|0|0|-0|1|7|12|1000|1234|-1234|1000000|-98765|1000000000000000|12345678901|0|0|"},
        {"[=2]", "0|0|0|0|-0|1|7|12|1000|1234|-1234|1000000|-98765|1000000000000000|12345678901|0|0|"},
        {"[PRECISION=2][]", "0|0|0|0|-0|1|7|12|1000|1234|-1234|1000000|-98765|1000000000000000|12345678901|0|0|"},
        {"[DECIMAL=][PRECISION=2]", "000|000|000|001|-050|100|725|1250|1,00000|1,23450|-1,23457|1,000,00000|-98,76543|1,000,000,000,000,00000|12,345,678,90150|000|000|"},
        {"[PRECISION=15][THOUSANDS= ]", "0.0000000000|0.0000000000|0.0040000000|0.0050000000|-0.5000000000|1.0000000000|7.2500000000|12.5000000000|999.9950000000|1 234.5000000000|-1 234.5670000000|1 000 000.0000000000|-98 765.4321000000|1 000 000 000 000 000.0000000000|12 345 678 901.5000000000|0.0000123000|0.0000000010|"},
    };
    for (const auto& mask : masks) {
        // One object formats all numbers of the row, so a call that left something behind in the
        // options would show up in the next text.
        TBNumericOptions options("grid", mask.fMask, TBNumericOptions::kFormatCategoryNumber);
        std::string texts;
        for (double number : numbers) {
            // Starts with a text of its own, so that an _Apply that appends, or writes nothing, is
            // noticed.
            PMString result("untouched");
            options._Apply(number, result, nullptr, nullptr);
            texts += result.GetUTF8String() + "|";
        }
        // Comparing the joined texts shows the whole row when one entry differs.
        EXPECT_EQ(texts, mask.fTexts) << mask.fMask;
    }

    // Sep and Dec are the fields that THOUSANDSFIELD and DECIMALFIELD name below. There is no
    // field called Missing, so that name itself becomes the separator: 1234.5650 without decimals
    // reads "1Missing235".
    Held<TBRecord> record = Hold(new TBRecord);
    record->AddField(new TBField("Sep", "'"));
    record->AddField(new TBField("Dec", ":"));
    // "0.995", "1234.5650" and "-2.675" lie halfway between two texts of two decimals and must
    // round away from zero. "1e3" is written from its value, "12,5" is read as 12, and "abc" as 0.
    const char* const contents[] = {"0.995", "1234.5650", "-2.675", "1e3", "12,5", "  7.125 ", "abc"};
    const struct {
        const char* fMask;
        const char* fTexts;
    } fieldMasks[] = {
        {"[PRECISION=2]", "1.00|1,234.57|-2.68|1,000.00|12.00|7.13|0.00|"},
        {"[PRECISION=1][THOUSANDS=.][DECIMAL=,]", "1,0|1.234,6|-2,7|1.000,0|12,0|7,1|0,0|"},
        {"[PRECISION=3][STRIPTRAILINGZEROS=YES]", "0.995|1,234.565|-2.675|1,000|12|7.125|0|"},
        {"[THOUSANDSFIELD=Sep][DECIMALFIELD=Dec][PRECISION=2]", "1:00|1'234:57|-2:68|1'000:00|12:00|7:13|0:00|"},
        {"[THOUSANDSFIELD=Missing][PRECISION=0]", "1|1Missing235|-3|1Missing000|12|7|0|"},
        {"###,###.##", "1.00|1,234.57|-2.68|1,000.00|12.00|7.13|0.00|"},
    };
    for (const auto& mask : fieldMasks) {
        TBNumericOptions options("grid", mask.fMask, TBNumericOptions::kFormatCategoryNumber);
        std::string texts;
        for (const char* content : contents) {
            Held<TBField> field = Hold(new TBField("Price", content));
            bool unreadable = false;
            // The flag is not looked at: content that is no number goes on as 0, which is why the
            // last text of each row is a formatted zero.
            const double number = PMString(content).GetAsDouble(&unreadable);
            PMString result;
            // The number and the field's text are passed together. Digits are taken from the text
            // where it reads as that number, otherwise from the number.
            options._Apply(number, result, record.get(), field.get());
            texts += result.GetUTF8String() + "|";
        }
        EXPECT_EQ(texts, mask.fTexts) << mask.fMask;
    }
}

// Masks write their digits themselves: they are the host's number text of the magnitude with
// the mask's decimals, rounded half up on its shortest decimal form, for numbers of every size.
TEST(TBNumericOptionsTest, MaskDigitsAreTheHostsNumberText)
{
    // Picked for their edges: decimals such as 1.005 and 2.675 that a double cannot hold exactly,
    // the smallest and the largest double, and 4503599627370496.5, which lies at 2^52, where
    // doubles are 1 apart, so that the half is already lost when the literal is stored.
    std::vector<double> numbers = {0,     1,      0.5,    0.125,  0.995, 1.005,   2.675,  9.995,  99999.5,
                                   1e-7,  5e-324, 1e-300, 1e22,   1e300, 1.7976931348623157e308, 4503599627370496.5,
                                   123456789.123456789, 0.045, 0.0449999, 999999999999999.9};
    // The fixed seed gives the same sequence on each run, so a failing number can be met again.
    std::mt19937_64 random(36);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    std::uniform_int_distribution<int> exponent(-12, 20);
    // 400 numbers of random digits, spread from 1e-12 to just under 1e21.
    for (int i = 0; i < 400; ++i) numbers.push_back(mantissa(random) * std::pow(10.0, exponent(random)));
    // Numbers as data writes them: whole numbers of up to 18 digits with up to 17 decimals,
    // and sums that no short decimal reads back as.
    for (int i = 0; i < 3000; ++i) {
        // 1 to 18 digits, as many as the text below gets.
        const int digits = 1 + static_cast<int>(random() % 18);
        std::string text;
        for (int d = 0; d < digits; ++d) text += static_cast<char>('0' + random() % 10);
        // The point goes in at most digits - 1 places from the end, so at least one digit stays in
        // front of it: "407" with 2 becomes "4.07". With 0 it lands at the end, and strtod reads
        // "7." as 7.
        text.insert(text.size() - static_cast<size_t>(random() % std::min(digits, 18)), ".");
        numbers.push_back(std::strtod(text.c_str(), nullptr));
    }
    // 0.1 + 0.2 is 0.30000000000000004, which takes 17 significant digits to write, unlike the 0.3
    // beside it.
    numbers.insert(numbers.end(), {0.1 + 0.2, 1125899906842623.5, 1125899906842624.0, 0.3, 2.5e-17, 123.456e-10});
    // 400 decimals reach past the first digit of 5e-324, which stands at the 324th decimal. With
    // precision 0 the mask is "#.", a separator with nothing after it.
    for (int precision : {0, 1, 2, 3, 5, 9, 12, 17, 30, 400}) {
        const std::string mask = "#." + std::string(static_cast<size_t>(precision), '#');
        TBNumericOptions options("digits", mask.c_str(), TBNumericOptions::kFormatCategoryNumber);
        for (double magnitude : numbers) {
            // Each magnitude is written with both signs. The host's text is made from the
            // magnitude and the "-" is put in front here, so a small number can read "-0": -1e-7
            // without decimals does, while -1e-300 counts as positive and reads "0".
            for (double number : {magnitude, -magnitude}) {
                PMString result("untouched");
                options._Apply(number, result, nullptr, nullptr);
                // Within the real tolerance of 0 a number counts as positive.
                const std::string expected = (number < -1e-8 ? "-" : "") +
                                             PMString::AsNumber(magnitude, precision, kTrue, kTrue).GetUTF8String();
                // ASSERT instead of EXPECT ends the test at the first difference. The loops make
                // more than 68,000 comparisons, and one rounding error could otherwise fill the
                // log.
                ASSERT_EQ(result.GetUTF8String(), expected) << magnitude << " to " << precision;
            }
        }
    }
}

TEST(TBNumericOptionsTest, MalformedSetsFailAndLeaveTheResultAlone)
{
    TBNumericOptions options;
    // In turn: a bracket left open, a group without a keyword, an empty group, a good group
    // followed by an empty one, and a keyword without "=". One bad group fails the whole set, even
    // if those before it are good.
    for (const char* set : {"[PRECISION=2", "[=2]", "[]", "[PRECISION=2][]", "[PRECISION]"}) {
        PMString result("untouched");
        // Called directly because the return value is what counts here. Going through _Apply, as
        // the last check does, still writes a text for such a set.
        EXPECT_FALSE(options._EvaluateAdvancedExpressionSet(set, 12.5, result, nullptr, nullptr)) << set;
        EXPECT_EQ(result.GetUTF8String(), "untouched") << set;
    }
    // A malformed set created as such has no plain part masks: the integer digits alone.
    EXPECT_EQ(Format("[PRECISION=2", 1234.56), "1234");
}

TEST(TBNumericOptionsTest, ConditionsCompareWithTheRealTolerance)
{
    TBNumericOptions options;
    // An empty condition holds for any number, which is how a group without parentheses applies
    // everywhere.
    EXPECT_TRUE(options.Evaluate("", 5));
    // 999.999999999 is 1e-9 short of the limit and counts as equal to it, so >= holds. 999.99 in
    // the next line is 0.01 short and does not.
    EXPECT_TRUE(options.Evaluate(">=1000", 999.999999999));
    EXPECT_FALSE(options.Evaluate(">=1000", 999.99));
    EXPECT_TRUE(options.Evaluate("<=10", 10.000000001));
    // The strict operators use the same tolerance the other way round: a number that counts as
    // equal is neither greater nor less. So <=10 and >10 cannot both hold for one number.
    EXPECT_FALSE(options.Evaluate(">10", 10.000000001));
    EXPECT_TRUE(options.Evaluate(">10", 10.1));
    EXPECT_FALSE(options.Evaluate("<10", 9.999999999));
    EXPECT_TRUE(options.Evaluate("=3", 3.000000001));
    // An operator that is not known makes the condition false, even where the number is the same.
    EXPECT_FALSE(options.Evaluate("~3", 3));

    PMString keyword, condition, value;
    // The "=" inside the parentheses belongs to the condition. The first one after them ends the
    // keyword part, and any later "=" stays in the value, "a=b". Blanks around the condition are
    // dropped, the one inside ">= 10" stays.
    ASSERT_TRUE(options.Tokenize("PREFIX( >= 10 )=a=b", keyword, condition, value));
    EXPECT_EQ(keyword.GetUTF8String(), "PREFIX");
    EXPECT_EQ(condition.GetUTF8String(), ">= 10");
    EXPECT_EQ(value.GetUTF8String(), "a=b");
    // The same three strings are passed again, so this also shows that the condition left from the
    // previous call is emptied. An empty value is allowed: it is how [THOUSANDS=] turns a
    // separator off.
    ASSERT_TRUE(options.Tokenize("SUFFIX=", keyword, condition, value));
    EXPECT_TRUE(value.IsEmpty() && condition.IsEmpty());
}

TEST(TBNumericOptionsTest, SetupFindsSeparatorsPrecisionsAndPartMasks)
{
    struct Case {
        const char* fMask;
        char fDecimal;
        char fThousands;
    };
    // The separators are found by the patterns in the mask. "#,##" has none that is known, so "."
    // and "," remain, and its comma is plain text in the integer part. "###,-" names just the
    // decimal separator and gets "." for thousands.
    const Case cases[] = {
        {"###,###.##", '.', ','},
        {"###.###,##", ',', '.'},
        {"### ###,##", ',', ' '},
        {"### ###.##", '.', ' '},
        {"###.###:##", ':', '.'},
        {"###,-", ',', '.'},
        {"#.##", '.', ','},
        {"#,##", '.', ','},
        // Advanced sets take their separators from their groups.
        {"[THOUSANDS='][DECIMAL=,]", ',', '\''},
    };
    for (const Case& c : cases) {
        // The constructor sets the mask up, so the separators can be read without formatting a
        // number first.
        TBNumericOptions options("x", c.fMask, TBNumericOptions::kFormatCategoryNumber);
        EXPECT_EQ(options.GetDecimalSeparator(), c.fDecimal) << c.fMask;
        EXPECT_EQ(options.GetThousandsSeparator(), c.fThousands) << c.fMask;
    }

    TBNumericOptions options;
    EXPECT_EQ(options.GetPrecision("#.##"), 2);
    // -1 stands for as many decimals as the number has. Code that uses the precision as a count
    // has to handle it first.
    EXPECT_EQ(options.GetPrecision("#.##*"), -1);
    // The dash counts as two decimals, which is what a number with a fraction gets: "###.###,-"
    // writes 12.5 as "12,50".
    EXPECT_EQ(options.GetPrecision("#.-"), 2);
    EXPECT_EQ(options.GetPrecision("#.##%"), 2);
    EXPECT_EQ(options.GetPrecision("###"), 0);
    PMString part;
    // The mask is split at its last decimal separator, here the "." of the default options. The
    // "." before it stays in the integer part.
    options.GetIntegerMask("$#.#.##", part);
    EXPECT_EQ(part.GetUTF8String(), "$#.#");
    options.GetDecimalMask("$#.#.##", part);
    EXPECT_EQ(part.GetUTF8String(), "##");
    // The string still holds "##" from the call before, so a mask without decimals must empty it
    // and not just leave it alone.
    options.GetDecimalMask("###", part);
    EXPECT_TRUE(part.IsEmpty());
}

TEST(TBNumericOptionsTest, SettersMarkChangesOnlyAndCopiesCompareByStateAlone)
{
    TBNumericOptions options;
    EXPECT_FALSE(options.IsDirty());
    EXPECT_EQ(options.GetName().GetUTF8String(), "0x53500kTBWholeNumberFormatStringKey");
    EXPECT_EQ(options.GetMask().GetUTF8String(), "#.;-#.");
    EXPECT_EQ(options.GetCategory(), TBNumericOptions::kFormatCategoryNumber);
    // Kept to compare with, so the test relies on the steps of the revision and not on its first
    // value.
    const int32 revision = options.GetRevisionNumber();

    // Setting the value that is already there counts as no change, neither for the dirty flag nor
    // for the revision.
    options.SetMask("#.;-#.");
    options.SetCategory(TBNumericOptions::kFormatCategoryNumber);
    EXPECT_FALSE(options.IsDirty());
    EXPECT_EQ(options.GetRevisionNumber(), revision);

    options.SetMask("[PRECISION=1]");
    // The second call sets the same mask again, so the two calls together raise the revision by
    // just one.
    options.SetMask("[PRECISION=1]");
    EXPECT_TRUE(options.IsDirty());
    EXPECT_EQ(options.GetRevisionNumber(), revision + 1);
    options.SetDirty(kFalse);
    EXPECT_EQ(options.GetRevisionNumber(), revision + 1) << "the revision is never reset";
    // Decided by the bracketed mask, not by the category, which is still kFormatCategoryNumber
    // here.
    EXPECT_TRUE(options.IsCustom());
    EXPECT_FALSE(options.IsCustomSet());

    // The mask takes effect once set up.
    PMString result;
    // No set-up call comes between SetMask and this one. 2.25 with one decimal rounds half up to
    // "2.3", while the default mask would have written "2".
    options._Apply(2.25, result, nullptr, nullptr);
    EXPECT_EQ(result.GetUTF8String(), "2.3");

    TBNumericOptions copy(options);
    EXPECT_TRUE(copy == options);
    copy.SetDirty(kFalse);
    EXPECT_TRUE(copy == options) << "the change state does not count";
    // The copy must format by the new mask as well, not just compare equal to the options it was
    // made from.
    copy._Apply(2.25, result, nullptr, nullptr);
    EXPECT_EQ(result.GetUTF8String(), "2.3");

    TBNumericOptions other;
    // The right side is a temporary that is gone after this statement, so the target needs part
    // masks of its own and may not refer to those of the source.
    other = TBNumericOptions("Dollar", "$###,###.##;-$###,###.##", TBNumericOptions::kFormatCategoryCurrency);
    EXPECT_FALSE(other == options);
    other._Apply(-1234.5, result, nullptr, nullptr);
    EXPECT_EQ(result.GetUTF8String(), "-$1,234.50") << "assignment sets the part masks up";
    // Here the mask stands in angle brackets. The "[PRECISION=1]" above is custom, but not a
    // custom set.
    EXPECT_TRUE(TBNumericOptions("<a>", "<1>", TBNumericOptions::kFormatCategoryCustom).IsCustomSet());
}

TEST(TBNumericOptionsTest, StreamFormRoundTripsAndSetsTheMaskUp)
{
    TBNumericOptions written("0x53500kTBPoundNumberFormatStringKey", "\u00A3###,###.##;-\u00A3###,###.##",
                             TBNumericOptions::kFormatCategoryCurrency);
    MemoryStream out;
    written.ReadWrite(&out);
    std::vector<uint8> bytes = out.GetBytes();

    MemoryStream in(bytes);
    int16 version = 0;
    in.XferInt16(version);
    EXPECT_EQ(version, 1);

    MemoryStream reader(bytes);
    TBNumericOptions read;
    read.ReadWrite(&reader);
    EXPECT_TRUE(read == written);
    // Everything written was read again and nothing more, which matters because a list stores its
    // formats one after the other in one stream.
    EXPECT_EQ(reader.GetPosition(), static_cast<int64>(bytes.size()));
    PMString result;
    // Formats straight after reading, so ReadWrite itself must have set up the part masks.
    // Comparing the two objects would not show whether it had.
    read._Apply(-1234.5, result, nullptr, nullptr);
    EXPECT_EQ(result.GetUTF8String(),
              "-\u00A3"
              "1,234.50");

    // The version read is ignored.
    bytes[0] ^= 0x7F;
    // Both bytes of the int16 are changed, so the version differs from 1 whichever byte comes
    // first.
    bytes[1] ^= 0x7F;
    MemoryStream other(bytes);
    TBNumericOptions readAgain;
    readAgain.ReadWrite(&other);
    EXPECT_TRUE(readAgain == written);
}

// Advanced sets that read the record and the field's own text.
class FieldBasedSetTest : public ::testing::Test {
protected:
    // These separators say how the field's content is to be read. How the result is written is up
    // to the groups of the mask.
    void SetUp() override
    {
        fDefinition->SetImportThousandsSeparator(",");
        fDefinition->SetImportDecimalSeparator(".");
    }

    // A field of `content` with the test's definition.
    Held<ITBField> Field(const char* content)
    {
        Held<ITBField> field = Hold<ITBField>(new TBField("Price", content));
        // The field is given the fixture's definition, which is a member and so lives longer than
        // the fields held in a test body.
        field->SetFieldDefinition(fDefinition.get());
        return field;
    }

    // gtest makes a new fixture object for each test, so separators changed in one test do not
    // reach another.
    Held<ITBFieldDefinition> fDefinition = Hold<ITBFieldDefinition>(new TBFieldDefinition);
};

TEST_F(FieldBasedSetTest, DigitsComeFromTheRawContentRoundedAsText)
{
    struct Case {
        const char* fContent;
        double fNumber;
        const char* fExpected;
    };
    // Rounding works on the written digits. The double nearest to 0.995 lies slightly below it and
    // would round to 0.99, but the text ends in a 5 and gives "1.00". Carries run through to the
    // front: "99.999" becomes "100.00" and "1,999.995" becomes "2,000.00". Zeros in front, as in
    // "007", are dropped, and a missing one, as in ".5", is added.
    const Case cases[] = {
        {"1234.5678", 1234.5678, "1,234.57"},
        {"0.995", 0.995, "1.00"},
        {"1,999.995", 1999.995, "2,000.00"},
        {".5", 0.5, "0.50"},
        {"007", 7, "7.00"},
        {"99.999", 99.999, "100.00"},
        // The sign comes from the number, the digits from the text.
        {"-12.345", -12.345, "-12.35"},
    };
    for (const Case& c : cases) {
        Held<ITBField> field = Field(c.fContent);
        // There is no record here: the field alone supplies its text and, through its definition,
        // the import separators.
        EXPECT_EQ(Format("[PRECISION=2]", c.fNumber, nullptr, field.get()), c.fExpected) << c.fContent;
    }
    // Text that does not read as the number given (a percentage already multiplied, a
    // content cleansed or written with an exponent) leaves the digits to the number.
    const Case others[] = {
        {"0.125", 12.5, "12.50"},
        {"12,5", 12.5, "12.50"},
        {"1e5", 100000, "100,000.00"},
        {"1.2.3", 1.2, "1.20"},
    };
    // "0.125" reads as 0.125 and not as the 12.5 given, so its digits are not used. With "," as
    // the import thousands separator, "12,5" does not read as 12.5 either.
    for (const Case& c : others) {
        Held<ITBField> field = Field(c.fContent);
        EXPECT_EQ(Format("[PRECISION=2]", c.fNumber, nullptr, field.get()), c.fExpected) << c.fContent;
    }
    // Without a PRECISION group the number itself is converted.
    Held<ITBField> field = Field("0.995");
    // Content and number differ on purpose: rounding the text "0.995" would give "1.00", so "0.99"
    // shows that the number was converted. The empty PREFIX group just makes the mask an advanced
    // set.
    EXPECT_EQ(Format("[PREFIX=]", 0.994, nullptr, field.get()), "0.99");
}

TEST_F(FieldBasedSetTest, ImportSeparatorsOfTheDefinitionAreRead)
{
    // Replaces the separators from SetUp before the field is made. With those, "1.234,565" would
    // not read as 1234.565.
    fDefinition->SetImportThousandsSeparator(".");
    fDefinition->SetImportDecimalSeparator(",");
    Held<ITBField> field = Field("1.234,565");
    // The two pairs of separators are independent: the definition's read the content, the mask's
    // write the result, and they merely happen to be the same here. The text ends in a 5 at the
    // third decimal and rounds up to ",57".
    EXPECT_EQ(Format("[PRECISION=2][THOUSANDS=.][DECIMAL=,]", 1234.565, nullptr, field.get()), "1.234,57");
}

TEST_F(FieldBasedSetTest, SeparatorFieldsNameFieldsOfTheRecord)
{
    Held<ITBRecord> record = Hold<ITBRecord>(new TBRecord);
    Held<ITBField> separator = Hold<ITBField>(new TBField("Sep", "'"));
    separator->SetFormattedContentAsOK("'");
    record->AddField(separator.get());
    // A record is enough for separator fields, no field of the number's own is needed.
    // THOUSANDSFIELD holds the name "Sep", and the content of that field, an apostrophe, goes
    // between the groups of digits.
    EXPECT_EQ(Format("[THOUSANDSFIELD=Sep][PRECISION=0]", 1234567, record.get()), "1'234'567");
    // A name that is no field of the record is itself the separator.
    EXPECT_EQ(Format("[DECIMALFIELD=Missing]", 1.5, record.get()), "1Missing50");
    // Without a record the name cannot be looked up, so it is treated like the unknown name above
    // and written as the separator itself.
    EXPECT_EQ(Format("[DECIMALFIELD=Sep]", 1.5), "1Sep50") << "no record at all";
}

}  // namespace
