/*
 * Checks how PMString parses and formats numbers, strips, compares, translates and streams text,
 * and how UnicodeUtils converts between UTF-8 and UTF-16. Most tests walk a table of inputs and
 * expected results, and put the input or a trace into the failure message. The stream tests write
 * a string to a MemoryStream, compare the bytes, and read them back through the same ReadWrite
 * call. The translator is state shared by the whole program, so the tests that need one use a
 * fixture that installs and removes it.
 */
#include "base/MemoryStream.h"
#include "base/PMReal.h"
#include "base/PMString.h"
#include "base/UnicodeUtils.h"

#include "base/WideString.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

struct IntCase {
    const char* text;
    int32 value;
    bool error;
};

TEST(PMStringNumbers, GetAsNumberReadsTheLongestLeadingInteger)
{
    // Reading skips white space, takes one sign directly followed by digits, and stops at the
    // first other character. A number out of range is held at the nearest limit and is no error:
    // 99999999999 gives 2147483647. Only text with no digit in that place is an error, and its
    // value is 0.
    const IntCase cases[] = {
        {"42", 42, false},
        {"  -17abc", -17, false},
        {"+8", 8, false},
        {"\t\r\n 9", 9, false},
        {"\u00A07", 7, false},  // no-break space is white space
        {"12.7", 12, false},
        {"1e3", 1, false},
        {"007", 7, false},
        {"99999999999", std::numeric_limits<int32>::max(), false},
        {"-2147483648", std::numeric_limits<int32>::min(), false},
        {"-99999999999", std::numeric_limits<int32>::min(), false},
        {"", 0, true},
        {"abc", 0, true},
        {"-", 0, true},
        {"- 5", 0, true},
        {".5", 0, true},
        {"\u0663", 0, true},  // only ASCII digits count
    };
    for (const IntCase& c : cases) {
        // Starts as the opposite of what is expected, so a call that leaves the flag unwritten
        // fails.
        bool error = !c.error;
        EXPECT_EQ(PMString(c.text).GetAsNumber(&error), c.value) << '"' << c.text << '"';
        EXPECT_EQ(error, c.error) << '"' << c.text << '"';
    }
}

struct RealCase {
    const char* text;
    double value;
    bool error;
};

TEST(PMStringNumbers, GetAsDoubleReadsTheLongestLeadingReal)
{
    const double inf = std::numeric_limits<double>::infinity();
    // An exponent counts only when it has digits, so "1e" and "1e+" read as 1. A value too large
    // becomes infinity and one too small becomes 0, both without an error. A point needs a digit
    // on at least one side.
    const RealCase cases[] = {
        {"12.5mm", 12.5, false},
        {" +3.25 ", 3.25, false},
        {".5", 0.5, false},
        {"5.", 5.0, false},
        {"-.5", -0.5, false},
        {"1,5", 1.0, false},  // the point is always "."
        {"1e3", 1000.0, false},
        {"2E-2", 0.02, false},
        {"1e", 1.0, false},
        {"1e+", 1.0, false},
        {"1.5.3", 1.5, false},
        {"1e400", inf, false},
        {"-1e400", -inf, false},
        {"1e-400", 0.0, false},
        {"", 0.0, true},
        {".", 0.0, true},
        {"-", 0.0, true},
        {"e5", 0.0, true},
        {"abc", 0.0, true},
    };
    for (const RealCase& c : cases) {
        bool error = !c.error;
        EXPECT_EQ(PMString(c.text).GetAsDouble(&error), c.value) << '"' << c.text << '"';
        EXPECT_EQ(error, c.error) << '"' << c.text << '"';
    }
}

struct FormatCase {
    double value;
    int32 precision;
    bool16 trailingZeros;
    bool16 round;
    // What is appended, without the "x=" that the test puts in front.
    const char* text;
};

TEST(PMStringNumbers, AppendNumberWritesRealsInTheDocumentedForms)
{
    // Precision -1 writes up to 15 significant digits, which turns 0.1 + 0.2 into 0.3. Otherwise
    // precision is the number of decimals: 9.999 at 2 becomes 10.00 when rounded and 9.99 when
    // cut, and without trailing zeros the rounded form is 10. Halves round away from zero, so -2.5
    // at 0 gives -3. A result of zero loses its minus sign, as -0.004 shows.
    const FormatCase cases[] = {
        {6.0, -1, kFalse, kFalse, "6"},
        {0.1 + 0.2, -1, kFalse, kFalse, "0.3"},
        {1.0 / 3.0, -1, kFalse, kFalse, "0.333333333333333"},
        {-2.5, -1, kTrue, kTrue, "-2.5"},
        {1e20, -1, kFalse, kFalse, "1e+20"},
        {-0.0, -1, kFalse, kFalse, "0"},
        {2.345, 2, kTrue, kTrue, "2.35"},  // decimal half-up, not the binary value's 2.3449...
        {2.345, 2, kFalse, kFalse, "2.34"},
        {0.125, 2, kFalse, kTrue, "0.13"},
        {2.5, 3, kTrue, kFalse, "2.500"},
        {2.5, 3, kFalse, kFalse, "2.5"},
        {10.0 / 4.0, 7, kTrue, kFalse, "2.5000000"},
        {9.999, 2, kTrue, kTrue, "10.00"},
        {9.999, 2, kFalse, kTrue, "10"},
        {9.999, 2, kTrue, kFalse, "9.99"},
        {-2.5, 0, kFalse, kTrue, "-3"},
        {0.5, 0, kTrue, kFalse, "0"},
        {-0.004, 2, kTrue, kTrue, "0.00"},
        {3.527777777, 2, kTrue, kTrue, "3.53"},
        {1234567.0, 2, kFalse, kFalse, "1234567"},
    };
    for (const FormatCase& c : cases) {
        // The text already there must survive, since AppendNumber adds to the string.
        PMString text("x=");
        text.AppendNumber(c.value, c.precision, c.trailingZeros, c.round);
        EXPECT_EQ(text.GetUTF8String(), std::string("x=") + c.text)
            << c.value << " precision " << c.precision << " zeros " << c.trailingZeros << " round " << c.round;
    }
}

TEST(PMStringNumbers, IntegersAndAsNumber)
{
    PMString text;
    // The three numbers run together without separators: -5, -2147483648 and 1099511627776. The
    // last needs the 64-bit form, being 2 to the power 40.
    text.AppendNumber(int32{-5}).AppendNumber(std::numeric_limits<int32>::min()).AppendNumber(int64{1} << 40);
    EXPECT_EQ(text.GetUTF8String(), "-5-21474836481099511627776");

    PMString fromReal = PMString::AsNumber(PMReal(2.5), -1, kFalse, kFalse);
    EXPECT_EQ(fromReal.GetUTF8String(), "2.5");
    // Digits are data, so the string must not be offered to the translator.
    EXPECT_FALSE(fromReal.IsTranslatable());
    EXPECT_EQ(PMString::AsNumber(int32{17}).GetUTF8String(), "17");
}

TEST(PMStringEditing, StripWhiteSpaceKinds)
{
    // The no-break space sits between two letters, so trimming the ends leaves it, while
    // kAllWhiteSpace removes it too.
    const PMString source(u" \t a\u00A0b \r\n");
    struct {
        PMString::StripType type;
        const char16_t* expected;
    } cases[] = {
        {PMString::kLeadingWhiteSpace, u"a\u00A0b \r\n"},
        {PMString::kTrailingWhiteSpace, u" \t a\u00A0b"},
        {PMString::kLeadingAndTrailingWhiteSpace, u"a\u00A0b"},
        {PMString::kAllWhiteSpace, u"ab"},
    };
    for (const auto& c : cases) {
        // StripWhiteSpace edits in place, so each kind works on a fresh copy.
        PMString text = source;
        text.StripWhiteSpace(c.type);
        EXPECT_EQ(text, PMString(c.expected)) << "type " << c.type;
    }
    // Callers pass the kinds by number: 1 trailing, 2 both ends, 3 all.
    EXPECT_EQ(PMString::kTrailingWhiteSpace, 1);
    EXPECT_EQ(PMString::kLeadingAndTrailingWhiteSpace, 2);
    EXPECT_EQ(PMString::kAllWhiteSpace, 3);
    PMString blank(" \t ");
    // Without an argument the call must still empty a string made only of white space.
    blank.StripWhiteSpace();
    EXPECT_TRUE(blank.IsEmpty());
}

TEST(PMStringCompare, CaseInsensitiveFoldsUnicodeCase)
{
    // Results are compared as exactly -1, 0 or 1. "B" and "a" change order with the mode: by code
    // 66 is below 97, but with case folded b comes after a.
    struct {
        const char* a;
        const char* b;
        int32 insensitive;
        int32 sensitive;
    } cases[] = {
        {"Price", "pRICE", 0, -1},
        {"\xC3\x84rger", "\xC3\xA4rger", 0, -1},  // Ärger / ärger
        {"\xCE\xA3\xCE\x91\xCE\xA3", "\xCF\x83\xCE\xB1\xCF\x82", 0, -1},  // ΣΑΣ / σας (final sigma)
        {"abc", "abd", -1, -1},
        {"B", "a", 1, -1},
        {"", "", 0, 0},
        {"a", "", 1, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PMString(c.a).Compare(kFalse, PMString(c.b)), c.insensitive) << c.a << " / " << c.b;
        EXPECT_EQ(PMString(c.a).Compare(kTrue, PMString(c.b)), c.sensitive) << c.a << " / " << c.b;
    }
    EXPECT_TRUE(PMString("Name").IsEqual(PMString("NAME"), false));
    EXPECT_FALSE(PMString("Name") == PMString("NAME"));
}

class PMStringTranslation : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Knows a single key. Returning false tells PMString that there is no translation.
        PMString::SetTranslator([](const std::u16string& key, std::u16string& text) {
            if (key != u"kHelloKey") return false;
            text = u"Hello";
            return true;
        });
    }
    // Without this the translator would stay in force for tests that run later in the same
    // program.
    void TearDown() override { PMString::SetTranslator(nullptr); }
};

TEST_F(PMStringTranslation, FlagSurvivesCopiesAndIsReadOnlyWhenShown)
{
    // Text built from a plain literal starts out translatable; data has to be marked otherwise, as
    // `data` is.
    PMString key("kHelloKey");
    EXPECT_TRUE(key.IsTranslatable());
    PMString data("kHelloKey");
    data.SetTranslatable(kFalse);

    // The copy constructor, assignment and Substring each have to carry the cleared flag along.
    PMString copy = data;
    PMString assigned;
    assigned = data;
    PMString part = data.Substring(0, 6);
    EXPECT_FALSE(copy.IsTranslatable());
    EXPECT_FALSE(assigned.IsTranslatable());
    EXPECT_FALSE(part.IsTranslatable());

    copy.Translate();
    EXPECT_EQ(copy.GetUTF8String(), "kHelloKey");  // data is never looked up

    PMString shown = key;
    EXPECT_EQ(shown.GetUTF8String(), "kHelloKey");  // copying does not translate
    shown.Translate();
    EXPECT_EQ(shown.GetUTF8String(), "Hello");
    // The result is now plain text, so a second Translate would not take it for a key.
    EXPECT_FALSE(shown.IsTranslatable());

    PMString unknown("kNoSuchKey");
    unknown.Translate();
    EXPECT_EQ(unknown.GetUTF8String(), "kNoSuchKey");  // an untranslated key shows as itself

    // The constructor can translate at once, which here gives the same text as calling Translate
    // later.
    EXPECT_EQ(PMString("kHelloKey", PMString::kTranslateDuringCall).GetUTF8String(), "Hello");
    EXPECT_EQ(PMString("kHelloKey", PMString::kDontTranslateDuringCall).GetUTF8String(), "kHelloKey");
}

TEST(PMStringStream, ReadWriteIsLengthThenBigEndianUnits)
{
    PMString text(u"A\U0001F600");  // a surrogate pair counts two units
    MemoryStream out;
    text.ReadWrite(&out);
    // The length 3 takes four bytes, then come U+0041 and the pair D83D DE00 for U+1F600, high
    // byte first.
    const std::vector<uint8> expected = {0, 0, 0, 3, 0x00, 0x41, 0xD8, 0x3D, 0xDE, 0x00};
    EXPECT_EQ(out.GetBytes(), expected);

    MemoryStream in(out.GetBytes());
    // Starts with other text to show that reading replaces the contents and does not append.
    PMString back("old");
    back.ReadWrite(&in);
    EXPECT_EQ(back, text);
    EXPECT_EQ(in.GetStreamState(), IPMStream::kStreamStateGood);
}

// Long strings move in blocks: every unit still streams as XferInt16 streams it, in either
// byte order, and a stream that ends inside a later block keeps what came before.
TEST(PMStringStream, LongStringsStreamUnitByUnitInEitherByteOrder)
{
    std::u16string units;
    // The high byte repeats after 200 units and the low byte after 251, so a lost, shifted or
    // swapped unit shows up. The largest possible unit is C7FA, below the surrogates, so no unit
    // depends on its neighbour.
    for (int i = 0; i < 2500; ++i) units.push_back(static_cast<char16_t>(0x0100 * (i % 200) + i % 251));
    PMString text{WideString(units)};
    for (const bool16 swapping : {kFalse, kTrue}) {
        MemoryStream out;
        out.SetSwapping(swapping);
        text.ReadWrite(&out);
        // The reference bytes are made one unit at a time, through the stream's own swapping, and
        // the block writer has to match them.
        MemoryStream expected;
        expected.SetSwapping(swapping);
        int32 length = static_cast<int32>(units.size());
        expected.XferInt32(length);
        for (const char16_t unit : units) {
            int16 value = static_cast<int16>(unit);
            expected.XferInt16(value);
        }
        EXPECT_EQ(out.GetBytes(), expected.GetBytes()) << "swapping " << swapping;

        MemoryStream in(out.GetBytes());
        // The reader must be set to the writer's byte order; otherwise even the length would be
        // read reversed.
        in.SetSwapping(swapping);
        PMString back("old");
        back.ReadWrite(&in);
        EXPECT_EQ(back, text);
        EXPECT_EQ(in.GetStreamState(), IPMStream::kStreamStateGood);

        std::vector<uint8> cut = out.GetBytes();
        // Keeps the 4-byte length, 1500 whole units and one byte of the next, 3005 bytes in all,
        // while the length still promises 2500 units.
        cut.resize(4 + 2 * 1500 + 1);
        MemoryStream shortened(cut);
        shortened.SetSwapping(swapping);
        PMString partial;
        partial.ReadWrite(&shortened);
        // The half unit counts as one character and reads as zero, so 1500 good units are followed
        // by a single null.
        ASSERT_EQ(partial.CharCount(), 1501);
        EXPECT_EQ(partial.Substring(0, 1500), text.Substring(0, 1500));
        EXPECT_EQ(partial.Units().back(), u'\0');
    }
}

TEST(PMStringStream, DamagedLengthStopsAtTheEndOfTheBytes)
{
    // The length claims 2147483647 units but only two follow. The reader must stop with the stream
    // no longer good, keep "AB", and add at most one more character.
    MemoryStream in(std::vector<uint8>{0x7F, 0xFF, 0xFF, 0xFF, 0x00, 0x41, 0x00, 0x42});
    PMString back;
    back.ReadWrite(&in);
    EXPECT_NE(in.GetStreamState(), IPMStream::kStreamStateGood);
    EXPECT_LE(back.CharCount(), 3);
    EXPECT_EQ(back.Substring(0, 2).GetUTF8String(), "AB");
}

}  // namespace

// Runs of ASCII between other sequences, at either end and alone, convert like the others;
// a damaged sequence gives one replacement character where it stands and marks the text.
TEST(UnicodeConversion, ASCIIRunsAroundOtherSequencesAndDamage)
{
    // Bytes that form no character are replaced by U+FFFD: E2 82 before an x gives two, and ED A0
    // 80, an encoded surrogate, gives three. Some literals are split because a letter such as b
    // right after \xFF would be read as another hex digit. The last row passes its length, since a
    // null inside would otherwise end the string.
    const struct {
        std::string fUTF8;
        std::u16string fUTF16;
        bool fValid;
    } cases[] = {
        {"", u"", true},
        {"plain ascii 0123", u"plain ascii 0123", true},
        {"ab\xC3\xA9" "cd\xE2\x82\xAC" "ef", u"ab\u00E9cd\u20ACef", true},
        {"\xF0\x9F\x98\x80z", u"\U0001F600z", true},
        {"a\xFF" "b", u"a\uFFFDb", false},
        {"ab\xC3", u"ab\uFFFD", false},
        {"\xE2\x82" "x", u"\uFFFD\uFFFDx", false},
        {"x\xED\xA0\x80y", u"x\uFFFD\uFFFD\uFFFDy", false},
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3), true},
    };
    for (const auto& c : cases) {
        bool valid = !c.fValid;
        EXPECT_EQ(UnicodeUtils::UTF8ToUTF16(c.fUTF8, &valid), c.fUTF16) << c.fUTF8;
        EXPECT_EQ(valid, c.fValid) << c.fUTF8;
        // Damaged text cannot be turned back, because U+FFFD no longer tells which bytes it
        // replaced.
        if (c.fValid) {
            EXPECT_EQ(UnicodeUtils::UTF16ToUTF8(c.fUTF16), c.fUTF8) << c.fUTF8;
        }
    }
    bool valid = true;
    // A high surrogate with no partner becomes U+FFFD, which is EF BF BD in UTF-8, and the text on
    // both sides is kept.
    EXPECT_EQ(UnicodeUtils::UTF16ToUTF8(std::u16string(u"ab") + char16_t(0xD800) + u"cd", &valid),
              "ab\xEF\xBF\xBD" "cd");
    EXPECT_FALSE(valid);
}
