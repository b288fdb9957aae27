/*
 * Checks three small helpers of the command language: setters that turn a number into a command's
 * text, the digit test, and a byte search that forgives case and blanks. The first test reuses one
 * command object, so each setter must replace the text the previous one left.
 */
#include "TBCommandAndParams.h"
#include "TBCommandRoutines.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

TEST(TBCommandRoutines, IntegerAndFileSizeResultsAreDecimalLiterals)
{
    TBCommandAndParams command(106, PMString("RANDOM"));
    TBCommandRoutines::SetIntegerResult(command, -5);
    EXPECT_FALSE(command.IsPending());
    EXPECT_EQ(command.GetText().GetUTF8String(), "-5");
    TBCommandRoutines::SetFileSizeResult(command, 0);
    EXPECT_EQ(command.GetText().GetUTF8String(), "0");
    // The largest unsigned 64-bit value, 2^64 - 1; a detour through a signed type would print it
    // as -1.
    TBCommandRoutines::SetFileSizeResult(command, std::numeric_limits<uint64>::max());
    EXPECT_EQ(command.GetText().GetUTF8String(), "18446744073709551615");
    EXPECT_TRUE(TBCommandRoutines::IsDecimalDigit(u'0'));
    EXPECT_TRUE(TBCommandRoutines::IsDecimalDigit(u'9'));
    EXPECT_FALSE(TBCommandRoutines::IsDecimalDigit(u'/'));
    EXPECT_FALSE(TBCommandRoutines::IsDecimalDigit(u'\u0663'));  // Arabic-Indic three
}

TEST(TBCommandRoutines, ForgivingSearchIgnoresCaseAndSkipsSpacesInTheBytes)
{
    // One search: the bytes looked through, the text wanted, and the offset at which the match
    // must start.
    struct Case {
        const char* bytes;
        const char* needle;
        int offset;  // -1: no match
    };
    const Case cases[] = {
        {"<</Type /Pages /Count 3>>", "/count", 15},
        {"xx/ Count 3", "/Count", 2},
        {"aaab", "aab", -1},  // the restart at the mismatch cannot back up
        {"ab", "abc", -1},
        {"abxabc", "abc", 3},
        {"a b", "a b", 0},
        {"ab", "a b", -1},  // a space of the needle needs a byte to match it
    };
    for (const Case& c : cases) {
        const char* begin = c.bytes;
        const char* found = TBCommandRoutines::istrstr(begin, begin + std::strlen(begin), c.needle);
        // The search answers with a pointer into the bytes or null, so the distance from begin is
        // the offset.
        EXPECT_EQ(found ? static_cast<int>(found - begin) : -1, c.offset) << c.bytes << " / " << c.needle;
    }
}
