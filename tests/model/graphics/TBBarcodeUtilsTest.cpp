// Barcodes: the module patterns of the symbologies drawn and the EPS text they become.

#include "TBBarcodeSymbols.h"
#include "TBBarcodeUtils.h"
#include "TBError.h"

#include "base/PMString.h"
#include "base/UID.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace {

// Writes a pattern as text, 1 for a dark module and 0 for a light one, so that expected values can
// be pieced together from strings and a mismatch can be read in the test output.
std::string Bits(const TBBarcodeSymbols::Pattern& pattern)
{
    std::string out;
    for (auto module : pattern) out += module ? '1' : '0';
    return out;
}

}  // namespace

TEST(TBBarcodeUtilsTest, EveryCode128SymbolIsElevenModulesOfThreeBarsWithEvenBarWidth)
{
    std::set<std::string> seen;
    // These are the data values and the three start symbols. The stop symbol is left out because
    // it has 13 modules and four bars, and would break each rule checked here.
    for (int value = 0; value <= 105; ++value) {
        SCOPED_TRACE(value);
        const std::string symbol = TBBarcodeSymbols::Code128Symbol(value);
        ASSERT_EQ(symbol.size(), 11u);
        EXPECT_EQ(symbol.front(), '1');
        EXPECT_EQ(symbol.back(), '0');
        int bars = 0, dark = 0;
        for (size_t i = 0; i < symbol.size(); ++i) {
            dark += symbol[i] == '1';
            // A bar begins at a dark module that is first or follows a light one. In 11010011100
            // the bars are 2, 1 and 3 modules wide, which gives bars = 3 and dark = 6.
            bars += symbol[i] == '1' && (i == 0 || symbol[i - 1] == '0');
        }
        EXPECT_EQ(bars, 3);
        EXPECT_EQ(dark % 2, 0);
        // Two values sharing a symbol could not be told apart by a scanner, and the set catches
        // that across the whole table.
        EXPECT_TRUE(seen.insert(symbol).second) << "twice: " << symbol;
    }
}

// Compares whole patterns, built by hand from their parts, then pattern lengths. Where one
// symbology is defined through another, the expected value comes from PatternWithThrow itself, so
// those rows prove the equivalence and not the pattern.
TEST(TBBarcodeUtilsTest, PatternsOfTheSymbologies)
{
    const std::string guard = "101";
    const std::string centre = "01010";
    // 4006381333931: leading 4 takes L G L L G G; check digit 1.
    const std::string ean13 = guard + "0001101" + "0100111" + "0101111" + "0111101" + "0001001" + "0110011" + centre +
                              "1000010" + "1000010" + "1000010" + "1110100" + "1000010" + "1100110" + guard;
    // Longer than the other Code 128 symbols by the two-module bar that closes it.
    const std::string stop = "1100011101011";
    // Six narrow elements of one module and three wide ones of three make 15 modules. One light
    // module separates neighbouring characters, which is the lone "0" in the expected string
    // below.
    const std::string code39Star = "100010111011101";  // * : narrow bar, wide space, ...
    struct Case {
        const char* name;
        eBarcodeType type;
        std::u16string data;
        std::string expected;
    };
    // The Code 128 check symbol is the start value plus each value times its position, mod 103.
    // Set C starts at 105, so 1234 gives 105 + 12 + 2 * 34 = 185, hence 82, and no data gives 105,
    // hence 2. GS1-128 puts FNC1, value 102, first: 105 + 102 = 207, hence 1. Set B starts at 104,
    // and its digit 1 has the value 17.
    const Case cases[] = {
        {"EAN-13 of 12 digits", kBarcodeEAN13, u"400638133393", ean13},
        {"EAN-13 with its check digit", kBarcodeEAN13, u"4006381333931", ean13},
        {"Code 128 set C", kBarcodeCode128, u"1234",
         std::string("11010011100") + "10110011100" + "10001011000" + TBBarcodeSymbols::Code128Symbol(82) + stop},
        {"Code 128 of nothing", kBarcodeCode128, u"",
         std::string("11010011100") + TBBarcodeSymbols::Code128Symbol(2) + stop},
        {"Code 128 of three digits is set B", kBarcodeCode128, u"123",
         std::string("11010010000") + TBBarcodeSymbols::Code128Symbol(17) + TBBarcodeSymbols::Code128Symbol(18) +
             TBBarcodeSymbols::Code128Symbol(19) + TBBarcodeSymbols::Code128Symbol((104 + 17 + 36 + 57) % 103) + stop},
        {"GS1-128 of nothing", kBarcodeGS1128, u"",
         std::string("11010011100") + "11110101110" + TBBarcodeSymbols::Code128Symbol(1) + stop},
        {"EAN-14 is GS1-128 with 01", kBarcodeEAN14, u"10012345000017",
         Bits(TBBarcodeUtils::PatternWithThrow(kBarcodeGS1128, PMString("0110012345000017")))},
        {"EAN-14 of 16 starting 01", kBarcodeEAN14, u"0110012345000017",
         Bits(TBBarcodeUtils::PatternWithThrow(kBarcodeGS1128, PMString("0110012345000017")))},
        // 52495: checksum 3 (5 + 4 + 5) + 9 (2 + 9) = 141, 1: G L G L L.
        {"EAN-5", kBarcodeEAN5, u"52495",
         std::string("01011") + "0111001" + "01" + "0010011" + "01" + "0011101" + "01" + "0001011" + "01" + "0110001"},
        {"I2of5 of an odd number of digits gets a 0 in front", kBarcodeI2of5, u"123",
         Bits(TBBarcodeUtils::PatternWithThrow(kBarcodeI2of5, PMString("0123")))},
        {"I2of5 of nothing is start and stop", kBarcodeI2of5, u"", "10101101"},
        {"Code 39 of a lower-case letter is + and the letter", kBarcodeCode39, u"a",
         code39Star + "0" + "100010100010001" + "0" + "111010100010111" + "0" + code39Star},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Bits(TBBarcodeUtils::PatternWithThrow(c.type, PMString(c.data))), c.expected) << c.name;
    }

    // The lengths add up from the parts. EAN-13 is 3 + 42 + 5 + 42 + 3 = 95 and EAN-8 is 3 + 28 +
    // 5 + 28 + 3 = 67. EAN-5 is 5 + 5 * 7 + 4 * 2 = 48. Empty Code 128 is 11 + 11 + 13 = 35. I2of5
    // pads 123 to two pairs: 4 + 2 * 14 + 4 = 36. Code 39 of AB is 4 * 15 + 3 = 63, and so is that
    // of a, which takes two characters.
    const struct {
        eBarcodeType type;
        const char* data;
        size_t modules;
    } sizes[] = {
        {kBarcodeEAN13, "590123412345", 95}, {kBarcodeEAN8, "9638507", 67},  {kBarcodeEAN8, "96385074", 67},
        {kBarcodeUPCA, "03600029145", 95},   {kBarcodeUPCA, "036000291452", 95}, {kBarcodeEAN5, "52495", 48},
        {kBarcodeCode128, "", 35},           {kBarcodeI2of5, "123", 36},     {kBarcodeCode39, "a", 63},
        {kBarcodeCode39, "AB", 63},
    };
    for (const auto& c : sizes)
        EXPECT_EQ(TBBarcodeUtils::PatternWithThrow(c.type, PMString(c.data)).size(), c.modules) << c.data;
    // A check digit worked out from 12 digits and one supplied as the thirteenth must lead to the
    // same symbol.
    EXPECT_EQ(TBBarcodeUtils::PatternWithThrow(kBarcodeEAN13, PMString("590123412345")),
              TBBarcodeUtils::PatternWithThrow(kBarcodeEAN13, PMString("5901234123457")));
}

TEST(TBBarcodeUtilsTest, EveryEAN5ChecksumTakesTwoDigitsOfSetG)
{
    // "0000x" has the checksum 3x mod 10, so x runs through every checksum; set G of 0 is
    // set L's 0001101 complemented and reversed.
    const std::string zeroL = "0001101", zeroG = "0100111";
    for (int last = 0; last <= 9; ++last) {
        // The last digit has weight 3 and the zeros add nothing. As 3 and 10 share no factor, the
        // ten digits give ten different checksums: 6, for instance, gives 18 and so 8.
        const int checksum = (3 * last) % 10;
        TBBarcodeSymbols::Problem problem;
        const std::u16string data = u"0000" + std::u16string(1, static_cast<char16_t>(u'0' + last));
        const std::string bits = Bits(TBBarcodeSymbols::EAN5(data, problem));
        ASSERT_EQ(bits.size(), 48u);
        std::string parity;
        for (size_t digit = 0; digit < 4; ++digit) {
            // Five start modules come first, then nine per digit: seven of code and two of
            // separator. The digits looked at begin at 5, 14, 23 and 32. All four are 0, so a code
            // that is neither zeroL nor zeroG is a wrong one and shows as '?'.
            const std::string code = bits.substr(5 + digit * 9, 7);
            parity += code == zeroL ? 'L' : code == zeroG ? 'G' : '?';
        }
        const int g = static_cast<int>(std::count(parity.begin(), parity.end(), 'G'));
        // The fifth digit's set is the one that makes two G in all.
        EXPECT_TRUE(g == 1 || g == 2) << checksum << " " << parity;
        // Pins the order of the sets, which the count alone leaves open. For checksum 8 the second
        // G falls on the fifth digit, outside the four that are looked at.
        if (checksum == 8) {
            EXPECT_EQ(parity, "LGLL");
        }
        if (checksum == 0) {
            EXPECT_EQ(parity, "GGLL");
        }
    }
}

TEST(TBBarcodeUtilsTest, OutputBinaryWritesTheLowBitsMostSignificantFirst)
{
    TBBarcodeSymbols::Pattern out;
    TBBarcodeSymbols::OutputBinary(static_cast<int8>(0b1011), 4, out);
    // A length of zero must add nothing, even when all bits of the value are set.
    TBBarcodeSymbols::OutputBinary(static_cast<int8>(-1), 0, out);
    // As an int16 this value is negative. Its sign bit has to come out as the first module, once,
    // without being carried into the modules after it.
    TBBarcodeSymbols::OutputBinary(static_cast<int16>(0x8001), 16, out);
    EXPECT_EQ(Bits(out), "1011" "1000000000000001");
    // The empty string counts as even and all digits, which fits the empty Code 128 above starting
    // in set C.
    EXPECT_TRUE(TBBarcodeSymbols::IsEvenLengthAndAllDigits(u""));
    EXPECT_TRUE(TBBarcodeSymbols::IsEvenLengthAndAllDigits(u"0123"));
    EXPECT_FALSE(TBBarcodeSymbols::IsEvenLengthAndAllDigits(u"012"));
    // These two are Arabic-Indic digits. The length is even, so it is the characters that are
    // turned down: only the ASCII digits count.
    EXPECT_FALSE(TBBarcodeSymbols::IsEvenLengthAndAllDigits(u"\u0661\u0662"));
}

// A symbol that shows other data than the field's is refused, never drawn.
TEST(TBBarcodeUtilsTest, DataASymbologyCannotEncodeIsRefused)
{
    struct Case {
        eBarcodeType type;
        std::u16string data;
        ErrorCode error;
    };
    // The wrong check digits have a valid length and are reported as an invalid character:
    // 96385070 should end in 4, 036000291450 in 2 and 10012345000010 in 7. Sixteen characters are
    // a valid EAN-14 only when they start with 01, so the one starting with 02 fails on its
    // length.
    const Case cases[] = {
        {kBarcodeEAN13, u"59012341234", kTBBarcodeInvalidLengthError},
        {kBarcodeEAN13, u"59012341234570", kTBBarcodeInvalidLengthError},
        {kBarcodeEAN13, u"5901234123450", kTBBarcodeInvalidCharacterError},
        {kBarcodeEAN13, u"59012X412345", kTBBarcodeInvalidCharacterError},
        {kBarcodeEAN8, u"96385070", kTBBarcodeInvalidCharacterError},
        {kBarcodeEAN8, u"123456A", kTBBarcodeInvalidCharacterError},
        {kBarcodeUPCA, u"036000291450", kTBBarcodeInvalidCharacterError},
        {kBarcodeEAN5, u"5249", kTBBarcodeInvalidLengthError},
        {kBarcodeEAN5, u"5249x", kTBBarcodeInvalidCharacterError},
        {kBarcodeEAN14, u"10012345000010", kTBBarcodeInvalidCharacterError},
        {kBarcodeEAN14, u"1001234500001A", kTBBarcodeInvalidCharacterError},
        {kBarcodeEAN14, u"123", kTBBarcodeInvalidLengthError},
        {kBarcodeEAN14, u"0210012345000017", kTBBarcodeInvalidLengthError},
        {kBarcodeCode128, u"A\u00E9B", kTBBarcodeInvalidCharacterError},
        {kBarcodeCode128, u"\u0661\u0662", kTBBarcodeInvalidCharacterError},
        {kBarcodeGS1128, u"\t", kTBBarcodeInvalidCharacterError},
        {kBarcodeI2of5, u"12a4", kTBBarcodeInvalidCharacterError},
        {kBarcodeCode39, u"caf\u00E9", kTBBarcodeInvalidCharacterError},
        {kBarcodeNone, u"abc", kTBBarcodeInvalidTypeError},
        {static_cast<eBarcodeType>(11), u"abc", kTBBarcodeInvalidTypeError},
        // libdmtx places no symbol for these: an empty one would be placed in its stead.
        {kBarcodeDataMatrix, u"", kTBBarcodeInvalidLengthError},
        {kBarcodeDataMatrix, std::u16string(4000, u'x'), kTBBarcodeInvalidLengthError},
    };
    for (const Case& c : cases) {
        // Only the start of the data goes into the trace, so the 4000-character case does not
        // flood the output.
        SCOPED_TRACE(PMString(c.data).GetUTF8String().substr(0, 20));
        try {
            TBBarcodeUtils::GenerateBarcodeEPSWithThrow(c.type, PMString(c.data), UIDRef::gNull);
            // Reached only when nothing was thrown. Without it, data that was wrongly encoded
            // would pass unnoticed, as the error code is checked in the handler alone.
            ADD_FAILURE() << "encoded";
        } catch (const TBError& error) {
            EXPECT_EQ(error.GetErrorCode(), c.error);
        }
    }
}

TEST(TBBarcodeUtilsTest, TheEPSTextHasOneRectangleForEveryBar)
{
    const TBBarcodeSymbols::Pattern pattern = {1, 0, 1, 1, 0, 0, 1};
    // Neighbouring dark modules merge into one rectangle: the seven modules give bars from 0 to 1,
    // 2 to 4 and 6 to 7. Each line pushes four corners and r takes them from the last back, so the
    // first bar is drawn from (1, 0) through (1, 20) and (0, 20) to (0, 0).
    EXPECT_EQ(TBBarcodeUtils::EPSText(pattern, ""),
              "%!PS-Adobe-3.0 EPSF-3.0\r\n%%Creator: Tabrova\r\n%%BoundingBox: 0 0 7 20\r\n"
              "<< /PageSize [7 20] >> setpagedevice\r\n"
              "/r { newpath moveto lineto lineto lineto closepath fill } def\r\n"
              "0 0 0 20 1 20 1 0 r\r\n2 0 2 20 4 20 4 0 r\r\n6 0 6 20 7 20 7 0 r\r\n");
    // An empty pattern still yields a complete header, with a width of 0. The colour line, when
    // there is one, stands between the page size and the definition of r.
    const std::string coloured = TBBarcodeUtils::EPSText({}, "0 0.5 0.5 0 setcmykcolor");
    EXPECT_NE(coloured.find("%%BoundingBox: 0 0 0 20\r\n"), std::string::npos);
    EXPECT_NE(coloured.find("setpagedevice\r\n0 0.5 0.5 0 setcmykcolor\r\n/r {"), std::string::npos);

    const std::string ean8 = TBBarcodeUtils::GenerateBarcodeEPSWithThrow(kBarcodeEAN8, PMString("9638507"), UIDRef::gNull);
    EXPECT_NE(ean8.find("%%BoundingBox: 0 0 67 20\r\n<< /PageSize [67 20] >> setpagedevice\r\n/r {"), std::string::npos);
    EXPECT_NE(ean8.find("def\r\n0 0 0 20 1 20 1 0 r\r\n"), std::string::npos);
    // The closing guard 101 fills the last three of the 67 modules, so its bars stand at 64 and
    // 66.
    const std::string last = "64 0 64 20 65 20 65 0 r\r\n66 0 66 20 67 20 67 0 r\r\n";
    EXPECT_EQ(ean8.substr(ean8.size() - last.size()), last) << "nothing after the last bar";
}

namespace {

// Runs a shell command and returns what it wrote to standard output, without the line ends at the
// close. Spaces are kept, since they may belong to the data read. If the pipe cannot be opened the
// result is empty.
std::string Run(const std::string& command)
{
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
        pclose(pipe);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

// The EPS file drawn by Ghostscript as a printer would, and what a reader takes from it. A
// linear symbol gets 20 units of quiet zone on either side: the page is made 40 units wider,
// the file's own page size is kept from taking over and the symbol is moved right.
std::string RenderAndRead(const std::filesystem::path& eps, bool linear)
{
    const std::filesystem::path png = eps.string() + ".png";
    std::string prologue;
    if (linear) {
        std::ifstream in(eps);
        std::string line;
        int width = 0, height = 0;
        // Takes the page width and height from the first bounding box line. In a scanf format %%
        // stands for one percent sign, so four of them match the two in the file.
        while (std::getline(in, line))
            if (std::sscanf(line.c_str(), "%%%%BoundingBox: 0 0 %d %d", &width, &height) == 2) break;
        // Once the wider page is set, setpagedevice is redefined to drop its argument, which makes
        // the file's own call do nothing. The closing -f ends the -c code, so that the next
        // argument is taken as a file name.
        prologue = "-c '<< /PageSize [" + std::to_string(width + 40) + " " + std::to_string(height) +
                   "] >> setpagedevice /setpagedevice { pop } def 20 0 translate' -f ";
    }
    // At 288 dots per inch each one-unit module of a linear symbol is four pixels wide; at 72 a
    // unit is one pixel. EPSText writes no showpage, so the command adds one, without which no
    // page would come out. Error output is folded in to be caught below.
    const std::string render = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pnggray -r" + std::string(linear ? "288" : "72") +
                               " -o '" + png.string() + "' " + prologue + "'" + eps.string() + "' -c showpage 2>&1";
    const std::string failed = Run(render);
    // With -q a good run prints nothing, so any output counts as failure. It is returned in place
    // of the data, and the comparison in the test then shows the reason.
    if (!failed.empty()) return "<gs: " + failed + ">";
    // The extra options switch on EAN-5 and let I2of5 be as short as two digits. The readers'
    // messages are dropped, so a symbol they cannot read gives an empty string and fails the
    // comparison.
    return linear ? Run("zbarimg --quiet --raw -Sean5.enable -Si25.min-length=2 '" + png.string() + "' 2>/dev/null")
                  : Run("dmtxread '" + png.string() + "' 2>/dev/null");
}

}  // namespace

TEST(TBBarcodeUtilsTest, EverySymbolReadsBackFromItsRenderedEPS)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tz-barcodes-readback";
    // The folder has a fixed name, so leftovers from a run that was cut off are cleared first.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // The text read differs from the data where encoding adds to it: a check digit for EAN-13,
    // EAN-8 and UPC-A, the prefix 01 for EAN-14, a leading 0 for an odd I2of5.
    const struct {
        eBarcodeType type;
        const char* data;
        const char* read;
    } cases[] = {
        {kBarcodeEAN13, "590123412345", "5901234123457"},
        {kBarcodeEAN8, "9638507", "96385074"},
        {kBarcodeEAN5, "52495", "52495"},
        {kBarcodeUPCA, "03600029145", "0036000291452"},  // a reader gives UPC-A as EAN-13
        {kBarcodeCode128, "TB-100 Oak", "TB-100 Oak"},
        {kBarcodeCode128, "1234", "1234"},
        {kBarcodeGS1128, "0110012345000017", "0110012345000017"},
        {kBarcodeEAN14, "10012345000017", "0110012345000017"},
        {kBarcodeI2of5, "123", "0123"},
        // The reader gives Code 39 characters as they stand: each lower-case letter is + and
        // its capital in the full-ASCII table.
        {kBarcodeCode39, "Tabrova a-1", "T+A+B+R+O+V+A +A-1"},
        {kBarcodeDataMatrix, "SKU-42 \xC3\xA9t\xC3\xA9", "SKU-42 \xC3\xA9t\xC3\xA9"},
        // FNC1 in first position is no character of the data: only the digits are read.
        {kBarcodeDataMatrix, "~0110012345000017", "0110012345000017"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        // Files are named by number, because the data holds spaces and other characters that do
        // not belong in a name passed to the shell.
        const std::filesystem::path eps = folder / ("symbol" + std::to_string(n++) + ".eps");
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before Ghostscript opens it. Binary mode keeps the line ends exactly as generated.
        std::ofstream(eps, std::ios::binary)
            << TBBarcodeUtils::GenerateBarcodeEPSWithThrow(c.type, PMString(c.data, PMString::kDontTranslateDuringCall),
                                                           UIDRef::gNull);
        EXPECT_EQ(RenderAndRead(eps, c.type != kBarcodeDataMatrix), c.read);
    }
    // The read-back above cannot show this, as FNC1 is not part of the text a reader returns: a
    // tilde that was simply dropped would give the same digits. Comparing the two drawings settles
    // it.
    EXPECT_NE(TBBarcodeUtils::GenerateBarcodeEPSWithThrow(kBarcodeDataMatrix, PMString("~0110012345000017"), UIDRef::gNull),
              TBBarcodeUtils::GenerateBarcodeEPSWithThrow(kBarcodeDataMatrix, PMString("0110012345000017"), UIDRef::gNull))
        << "the tilde is FNC1, not nothing";
    std::filesystem::remove_all(folder);
}
