// Barcodes: the module patterns of the symbologies drawn and the EPS text they become.

#include "TBBarcodeSymbols.h"
#include "TBBarcodeUtils.h"
#include "TBError.h"

#include "base/PMString.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

std::string Bits(const TBBarcodeSymbols::Pattern& pattern)
{
    std::string out;
    for (auto module : pattern) out += module ? '1' : '0';
    return out;
}

std::u16string U(const char* text)
{
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

}  // namespace

TEST(TBBarcodeUtilsTest, EveryCode128SymbolIsElevenModulesOfThreeBarsWithEvenBarWidth)
{
    std::set<std::string> seen;
    for (int value = 0; value <= 105; ++value) {
        SCOPED_TRACE(value);
        const std::string symbol = TBBarcodeSymbols::Code128Symbol(value);
        ASSERT_EQ(symbol.size(), 11u);
        EXPECT_EQ(symbol.front(), '1');
        EXPECT_EQ(symbol.back(), '0');
        int bars = 0, dark = 0;
        for (size_t i = 0; i < symbol.size(); ++i) {
            dark += symbol[i] == '1';
            bars += symbol[i] == '1' && (i == 0 || symbol[i - 1] == '0');
        }
        EXPECT_EQ(bars, 3);
        EXPECT_EQ(dark % 2, 0);
        EXPECT_TRUE(seen.insert(symbol).second) << "twice: " << symbol;
    }
}

TEST(TBBarcodeUtilsTest, PatternsOfTheDrawnSymbologies)
{
    const std::string guard = "101";
    const std::string centre = "01010";
    // 4006381333931: leading 4 takes L G L L G G; check digit 1.
    const std::string ean13 = guard + "0001101" + "0100111" + "0101111" + "0111101" + "0001001" + "0110011" + centre +
                              "1000010" + "1000010" + "1000010" + "1110100" + "1000010" + "1100110" + guard;
    const std::string stop = "1100011101011";
    struct Case {
        const char* name;
        TBBarcodeSymbols::Pattern pattern;
        std::string expected;
    };
    TBBarcodeSymbols::Problem problem;
    const Case cases[] = {
        {"EAN-13 of 12 digits", TBBarcodeSymbols::EAN13(U("400638133393"), problem), ean13},
        {"EAN-13 with any 13th digit", TBBarcodeSymbols::EAN13(U("4006381333937"), problem), ean13},
        {"Code 128 set C", TBBarcodeSymbols::Code128(U("1234"), false),
         std::string("11010011100") + "10110011100" + "10001011000" + TBBarcodeSymbols::Code128Symbol(82) + stop},
        {"Code 128 of nothing", TBBarcodeSymbols::Code128(U(""), false),
         std::string("11010011100") + TBBarcodeSymbols::Code128Symbol(2) + stop},
        {"GS1-128 of nothing", TBBarcodeSymbols::Code128(U(""), true),
         std::string("11010011100") + "11110101110" + TBBarcodeSymbols::Code128Symbol(1) + stop},
        {"Code 128 set B leaves out what it cannot hold", TBBarcodeSymbols::Code128(std::u16string(u"A\u00E9B"), false),
         Bits(TBBarcodeSymbols::Code128(U("AB"), false))},
        {"EAN-14 is GS1-128 with 01", TBBarcodeSymbols::EAN14(U("12345678901231")),
         Bits(TBBarcodeSymbols::Code128(U("0112345678901231"), true))},
        {"EAN-14 of another length", TBBarcodeSymbols::EAN14(U("123")), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Bits(c.pattern), c.expected) << c.name;
    EXPECT_EQ(TBBarcodeSymbols::EAN8(U("1234567"), problem).size(), 67u);
    EXPECT_EQ(TBBarcodeSymbols::UPCA(U("03600029145"), problem).size(), 95u);
}

TEST(TBBarcodeUtilsTest, DataASymbologyCannotEncodeIsRefused)
{
    struct Case {
        eBarcodeType type;
        const char* data;
        ErrorCode error;
    };
    const Case cases[] = {
        {kBarcodeEAN13, "40063813339", kTBBarcodeInvalidLengthError},
        {kBarcodeEAN13, "40063813339312", kTBBarcodeInvalidLengthError},
        {kBarcodeEAN13, "40063813X393", kTBBarcodeInvalidCharacterError},
        {kBarcodeEAN8, "123456A", kTBBarcodeInvalidCharacterError},
        {kBarcodeDataMatrix, "abc", kTBBarcodeInvalidTypeError},
        {kBarcodeNone, "abc", kTBBarcodeInvalidTypeError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        try {
            TBBarcodeUtils::PatternWithThrow(c.type, PMString(c.data));
            ADD_FAILURE() << "encoded";
        } catch (const TBError& error) {
            EXPECT_EQ(error.GetErrorCode(), c.error);
        }
    }
}

TEST(TBBarcodeUtilsTest, TheEPSTextHasOneRectangleForEveryBar)
{
    const TBBarcodeSymbols::Pattern pattern = {1, 0, 1, 1, 0, 0, 1};
    EXPECT_EQ(TBBarcodeUtils::EPSText(pattern, ""),
              "%!PS-Adobe-3.0 EPSF-3.0\r\n%%Creator: Tabrova\r\n%%BoundingBox: 0 0 7 20\r\n"
              "<< /PageSize [7 20] >> setpagedevice\r\n"
              "/r { newpath moveto lineto lineto lineto closepath fill } def\r\n"
              "0 0 0 20 1 20 1 0 r\r\n2 0 2 20 4 20 4 0 r\r\n6 0 6 20 7 20 7 0 r\r\n");
    const std::string coloured = TBBarcodeUtils::EPSText({}, "0 0.5 0.5 0 setcmykcolor");
    EXPECT_NE(coloured.find("%%BoundingBox: 0 0 0 20\r\n"), std::string::npos);
    EXPECT_NE(coloured.find("setpagedevice\r\n0 0.5 0.5 0 setcmykcolor\r\n/r {"), std::string::npos);
}
