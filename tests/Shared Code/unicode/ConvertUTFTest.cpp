/*
 * Checks the conversions between UTF-8, UTF-16 and UTF-32 by their result code, their output and
 * how far they read. Each converter takes the addresses of a source and a target pointer and moves
 * both, so the tests work out the units written and consumed from where the pointers end up.
 * Strict and lenient conversion differ mainly in surrogates and in values above U+10FFFF, while
 * malformed UTF-8 is refused by both. Where a conversion stops, the source pointer must stay at
 * the start of the offending or unfinished character, so that a caller can go on from there.
 */
#include "ConvertUTF.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// fUnits holds just the units written, not the whole buffer, and fConsumed counts source bytes.
struct UTF8Result {
    ConversionResult fResult;
    std::u16string fUnits;
    size_t fConsumed;
};

// room is the size of the output in UTF-16 units; a small one provokes targetExhausted.
UTF8Result FromUTF8(const std::string& bytes, ConversionFlags flags, size_t room = 64)
{
    std::vector<UTF16> out(room);
    const UTF8* source = reinterpret_cast<const UTF8*>(bytes.data());
    UTF16* target = out.data();
    const ConversionResult result =
        ConvertUTF8toUTF16(&source, source + bytes.size(), &target, out.data() + out.size(), flags);
    return {result, std::u16string(out.begin(), out.begin() + (target - out.data())),
            static_cast<size_t>(source - reinterpret_cast<const UTF8*>(bytes.data()))};
}

TEST(ConvertUTF, UTF8ToUTF16AcceptsWellFormedAndRejectsTheRestAtTheSequence)
{
    // fConsumedOnStop is the offset of the sequence that stopped the conversion and is compared
    // only in rows whose strict result is not conversionOK.
    struct Case {
        const char* fName;
        std::string fBytes;
        ConversionResult fStrict;
        ConversionResult fLenient;
        size_t fConsumedOnStop;
    };
    // Only the last row differs between the two modes: ED A0 80 encodes the surrogate D800, which
    // lenient conversion lets through. In the truncated row the a is consumed and the two bytes of
    // the unfinished euro sign are not, hence 1, so a caller can add the missing byte and try
    // again.
    const Case cases[] = {
        {"ascii and euro", "a\xE2\x82\xAC", conversionOK, conversionOK, 4},
        {"supplementary", "\xF0\x9F\x98\x80", conversionOK, conversionOK, 4},
        {"overlong two bytes", "x\xC0\x80", sourceIllegal, sourceIllegal, 1},
        {"overlong three bytes", "\xE0\x80\x80", sourceIllegal, sourceIllegal, 0},
        {"overlong four bytes", "\xF0\x80\x80\x80", sourceIllegal, sourceIllegal, 0},
        {"above U+10FFFF", "\xF4\x90\x80\x80", sourceIllegal, sourceIllegal, 0},
        {"five-byte form", "\xF8\x88\x80\x80\x80", sourceIllegal, sourceIllegal, 0},
        {"lone continuation", "ab\x80", sourceIllegal, sourceIllegal, 2},
        {"truncated", "a\xE2\x82", sourceExhausted, sourceExhausted, 1},
        {"encoded surrogate", "\xED\xA0\x80", sourceIllegal, conversionOK, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fName);
        const UTF8Result strict = FromUTF8(c.fBytes, strictConversion);
        EXPECT_EQ(strict.fResult, c.fStrict);
        if (c.fStrict != conversionOK) {
            EXPECT_EQ(strict.fConsumed, c.fConsumedOnStop);
        }
        EXPECT_EQ(FromUTF8(c.fBytes, lenientConversion).fResult, c.fLenient);
    }
    EXPECT_EQ(FromUTF8("\xF0\x9F\x98\x80", strictConversion).fUnits, u"\U0001F600");
    // The lenient result is the lone surrogate itself, not a replacement character.
    EXPECT_EQ(FromUTF8("\xED\xA0\x80", lenientConversion).fUnits, std::u16string(1, char16_t(0xD800)));
}

TEST(ConvertUTF, AFullOutputStopsBeforeTheCharacterSoTheNextCallContinues)
{
    // The literal is split before the c because a hex escape takes in every hex digit that
    // follows, and c is one.
    const std::string bytes = "ab\xF0\x9F\x98\x80" "c";
    // Three units are room for a and b but leave one, and the supplementary character needs two.
    // The call must write neither half of the pair and leave the source at byte 2.
    const UTF8Result first = FromUTF8(bytes, strictConversion, 3);
    EXPECT_EQ(first.fResult, targetExhausted);
    EXPECT_EQ(first.fUnits, u"ab");
    EXPECT_EQ(first.fConsumed, 2u);
    // The rest needs exactly three units, the pair and the c, so a full buffer at the end of the
    // input still counts as conversionOK.
    const UTF8Result rest = FromUTF8(bytes.substr(first.fConsumed), strictConversion, 3);
    EXPECT_EQ(rest.fResult, conversionOK);
    EXPECT_EQ(first.fUnits + rest.fUnits, u"ab\U0001F600c");
}

TEST(ConvertUTF, UnpairedSurrogatesAreIllegalStrictlyAndNeverBecomeUTF8)
{
    // A low surrogate with nothing before it, and a high one with nothing after it. The second is
    // illegal in strict mode too, not merely sourceExhausted.
    const std::u16string cases[] = {std::u16string(1, char16_t(0xDC00)) + u"x", u"x" + std::u16string(1, char16_t(0xD800))};
    for (const std::u16string& units : cases) {
        std::vector<UTF8> out(16);
        const UTF16* source = reinterpret_cast<const UTF16*>(units.data());
        UTF8* target = out.data();
        EXPECT_EQ(ConvertUTF16toUTF8(&source, source + units.size(), &target, out.data() + out.size(), strictConversion),
                  sourceIllegal);

        // The strict call moves both pointers, so they have to be set back before the second run.
        source = reinterpret_cast<const UTF16*>(units.data());
        target = out.data();
        EXPECT_EQ(ConvertUTF16toUTF8(&source, source + units.size(), &target, out.data() + out.size(), lenientConversion),
                  conversionOK);
        // U+FFFD in place of the surrogate: the output stays well-formed UTF-8.
        EXPECT_NE(std::string(out.begin(), out.begin() + (target - out.data())).find("\xEF\xBF\xBD"), std::string::npos);
    }

    const std::u16string lowAlone(1, char16_t(0xDC01));
    std::vector<UTF32> wide(4);
    const UTF16* source = reinterpret_cast<const UTF16*>(lowAlone.data());
    UTF32* target = wide.data();
    EXPECT_EQ(ConvertUTF16toUTF32(&source, source + 1, &target, wide.data() + wide.size(), lenientConversion),
              conversionOK);
    // UTF-32 differs from UTF-8 here: in lenient mode the lone surrogate is passed on unchanged
    // and not replaced.
    EXPECT_EQ(wide[0], 0xDC01u);
}

TEST(ConvertUTF, UTF32ValuesThatAreNoCharactersAreIllegalInBothDirections)
{
    const std::vector<UTF32> values = {'a', 0x110000, 'b', 0x1FFFFF, 'c'};
    {
        std::vector<UTF16> out(16);
        const UTF32* source = values.data();
        UTF16* target = out.data();
        EXPECT_EQ(ConvertUTF32toUTF16(&source, values.data() + values.size(), &target, out.data() + out.size(),
                                      strictConversion),
                  sourceIllegal);
        // Values above U+10FFFF don't stop the conversion: they are left out, the rest is
        // converted, and sourceIllegal is reported for the whole call.
        EXPECT_EQ(std::u16string(out.begin(), out.begin() + (target - out.data())), u"abc");
    }
    {
        std::vector<UTF8> out(32);
        const UTF32* source = values.data();
        UTF8* target = out.data();
        EXPECT_EQ(ConvertUTF32toUTF8(&source, values.data() + values.size(), &target, out.data() + out.size(),
                                     strictConversion),
                  sourceIllegal);
        EXPECT_EQ(std::string(out.begin(), out.begin() + (target - out.data())), "abc");

        source = values.data();
        target = out.data();
        EXPECT_EQ(ConvertUTF32toUTF8(&source, values.data() + values.size(), &target, out.data() + out.size(),
                                     lenientConversion),
                  conversionOK);
        // Lenient conversion writes U+FFFD for each such value and reports success.
        EXPECT_EQ(std::string(out.begin(), out.begin() + (target - out.data())),
                  "a\xEF\xBF\xBD" "b\xEF\xBF\xBD" "c");
    }
    const std::vector<UTF32> surrogate = {'a', 0xD800, 'b'};
    std::vector<UTF8> out(16);
    const UTF32* source = surrogate.data();
    UTF8* target = out.data();
    EXPECT_EQ(ConvertUTF32toUTF8(&source, surrogate.data() + 3, &target, out.data() + out.size(), strictConversion),
              sourceIllegal);
    // A surrogate does stop strict conversion, unlike the values that are too large. The source
    // stays on it, at index 1, and b is not reached.
    EXPECT_EQ(source, surrogate.data() + 1);

    const UTF8 encodedSurrogate[] = {0xED, 0xA0, 0x80};
    const UTF8 euro[] = {0xE2, 0x82, 0xAC};
    EXPECT_FALSE(isLegalUTF8Sequence(encodedSurrogate, encodedSurrogate + 3));
    EXPECT_TRUE(isLegalUTF8Sequence(euro, euro + 3));
    // Two of the three bytes are not a complete sequence, so the check must respect the end it is
    // given and not read the third.
    EXPECT_FALSE(isLegalUTF8Sequence(euro, euro + 2));
}

TEST(ConvertUTF, RoundTripsEveryPlaneThroughUTF32)
{
    // Five characters from planes 0, 1 and 16 that take one, two, three, four and four bytes in
    // UTF-8, and seven units in UTF-16, as the last two need surrogate pairs.
    const std::u16string text = u"A\u00E9\u20AC\U00010348\U0010FFFD";
    std::vector<UTF32> wide(16);
    const UTF16* source = reinterpret_cast<const UTF16*>(text.data());
    UTF32* target = wide.data();
    // The steps use ASSERT because each one reads up to the end pointer the step before left
    // behind; after a failure that pointer would mean little.
    ASSERT_EQ(ConvertUTF16toUTF32(&source, source + text.size(), &target, wide.data() + wide.size(), strictConversion),
              conversionOK);
    ASSERT_EQ(target - wide.data(), 5);
    std::vector<UTF16> back(16);
    const UTF32* wideSource = wide.data();
    UTF16* backTarget = back.data();
    ASSERT_EQ(ConvertUTF32toUTF16(&wideSource, target, &backTarget, back.data() + back.size(), strictConversion),
              conversionOK);
    EXPECT_EQ(std::u16string(back.begin(), back.begin() + (backTarget - back.data())), text);

    std::vector<UTF8> bytes(32);
    wideSource = wide.data();
    UTF8* byteTarget = bytes.data();
    ASSERT_EQ(ConvertUTF32toUTF8(&wideSource, target, &byteTarget, bytes.data() + bytes.size(), strictConversion),
              conversionOK);
    std::vector<UTF32> again(16);
    const UTF8* byteSource = bytes.data();
    UTF32* againTarget = again.data();
    ASSERT_EQ(ConvertUTF8toUTF32(&byteSource, byteTarget, &againTarget, again.data() + again.size(), strictConversion),
              conversionOK);
    // Compares only the converted parts, as both buffers have unused room at the end.
    EXPECT_EQ(std::vector<UTF32>(again.data(), againTarget), std::vector<UTF32>(wide.data(), target));
}

}  // namespace
