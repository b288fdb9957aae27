// The barcode commands: the glyph strings they give, their errors, and every glyph string
// turned back into bars through a model of its font, which must be the encoder's own
// pattern and read back in zbarimg as the data it was made from.

#include "../BarcodeReader.h"
#include "CatalogueFixture.h"

#include "ITBPreferenceManager.h"
#include "TBBarcodeCommands.h"
#include "TBBarcodeSymbols.h"

#include <map>

namespace {

using Pattern = TBBarcodeSymbols::Pattern;

// The standard's digit patterns (ISO/IEC 15420): set L; R is its complement, G R reversed.
const char* const kStandardL[] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                                  "0110001", "0101111", "0111011", "0110111", "0001011"};

void PutModules(Pattern& out, const std::string& modules)
{
    for (char m : modules) out.push_back(m == '1' ? 1 : 0);
}

// `digit` must be 0 to 9, as it indexes the table. R is made first and G is R reversed: digit 1 is
// 0011001 in L, 1100110 in R and 0110011 in G.
std::string DigitModules(int digit, char set)
{
    std::string code = kStandardL[digit];
    if (set == 'L') return code;
    for (char& m : code) m = m == '1' ? '0' : '1';
    if (set == 'G') code.assign(code.rbegin(), code.rend());
    return code;
}

// Where `glyph` stands in the group of `map` starting at `group`: the digit, or -1.
int DigitInGroup(const std::u16string& map, size_t group, char16_t glyph)
{
    // `group` is the offset of a group's first glyph, not its number. Ten glyphs and two braces
    // make 12 characters, so the groups start at 1, 13, 25 and 37.
    for (int d = 0; d < 10; ++d)
        if (map[group + static_cast<size_t>(d)] == glyph) return d;
    return -1;
}

// The fonts as a reader of the printed text sees them: each glyph stands for a digit of a
// set, a guard, or a Code 128 symbol value, and draws that element's bars.
struct FontModel {
    // Reads 16 glyphs: the leading digit, start guard, six left digits, centre, six right digits
    // and end guard. They draw 3 + 42 + 5 + 42 + 3 = 95 modules; the leading digit adds none.
    static Pattern EAN13(const std::u16string& map, const std::u16string& glyphs, std::string& digits)
    {
        Pattern out;
        // A string of the wrong length gives an empty pattern, which the test reports, and the
        // fixed indexes below stay in range.
        if (glyphs.size() != 16) return out;
        // The leading digit has its own group: `'` is the fifth glyph of `#$%&'()*+,` and so means
        // 4.
        digits = std::to_string(DigitInGroup(map, 37, glyphs[0]));
        PutModules(out, "101");
        for (size_t i = 2; i < 8; ++i) {
            // The group that holds the glyph also tells the set. `A` is missing from the first
            // group and stands first in the second, so it is digit 0 drawn in set G.
            const int l = DigitInGroup(map, 1, glyphs[i]);
            const int g = DigitInGroup(map, 13, glyphs[i]);
            digits += std::to_string(l >= 0 ? l : g);
            PutModules(out, DigitModules(l >= 0 ? l : g, l >= 0 ? 'L' : 'G'));
        }
        PutModules(out, "01010");
        for (size_t i = 9; i < 15; ++i) {
            const int r = DigitInGroup(map, 25, glyphs[i]);
            digits += std::to_string(r);
            PutModules(out, DigitModules(r, 'R'));
        }
        PutModules(out, "101");
        return out;
    }

    // The 11 glyphs are a guard, four digits, the centre at index 5, four digits and a guard. In
    // `!9638-fahe!` the right half reads 5, 0, 7, 4.
    static Pattern EAN8(const std::u16string& map, const std::u16string& glyphs, std::string& digits)
    {
        Pattern out;
        if (glyphs.size() != 11) return out;
        PutModules(out, "101");
        for (size_t i = 1; i < 10; ++i) {
            if (i == 5) {
                PutModules(out, "01010");
                continue;
            }
            const int d = DigitInGroup(map, i < 5 ? 1 : 25, glyphs[i]);
            digits += std::to_string(d);
            PutModules(out, DigitModules(d, i < 5 ? 'L' : 'R'));
        }
        PutModules(out, "101");
        return out;
    }

    // The first and the check digit's glyphs carry the outer guards.
    static Pattern UPC(const std::u16string& map, const std::u16string& glyphs, std::string& digits)
    {
        Pattern out;
        if (glyphs.size() != 13) return out;
        for (size_t i = 0; i < 13; ++i) {
            if (i == 6) {
                PutModules(out, "01010");
                continue;
            }
            // The digit's position picks its group: the first digit, the rest of the left half,
            // the right half, then the check digit. In `0EYPPP-SLAFGX`, E is 3 in the second group
            // and the final X is 2 in the fourth.
            const size_t group = i == 0 ? 1 : i < 6 ? 13 : i < 12 ? 25 : 37;
            const int d = DigitInGroup(map, group, glyphs[i]);
            digits += std::to_string(d);
            if (i == 0) PutModules(out, "101");
            // The left half uses set L throughout, as an EAN-13 with a leading 0 does, which is
            // why a reader can report the symbol that way.
            PutModules(out, DigitModules(d, i < 6 ? 'L' : 'R'));
            if (i == 12) PutModules(out, "101");
        }
        return out;
    }

    // Glyphs outside the table stand for their character code less 32, so `,` is 12 and `B` is 34.
    // The table covers value 0 and the values from 95 up.
    static Pattern Code128(const std::u16string& glyphs)
    {
        static const std::map<char16_t, int> kHigh = {
            {u'\u20AC', 0},   {u'\u2018', 95},  {u'\u2019', 96},  {u'\u201C', 97},  {u'\u201D', 98},
            {u'\u2022', 99},  {u'\u2013', 100}, {u'\u2014', 101}, {u'\u02DC', 102}, {u'\u2122', 103},
            {u'\u0161', 104}, {u'\u203A', 105}, {u'\u0153', 106}};
        Pattern out;
        for (char16_t glyph : glyphs) {
            const auto high = kHigh.find(glyph);
            const int value = high != kHigh.end() ? high->second : glyph - 32;
            // The stop symbol, 106, is spelled out because it has 13 modules where the other
            // symbols have 11.
            PutModules(out, value == 106 ? "1100011101011" : TBBarcodeSymbols::Code128Symbol(value));
        }
        return out;
    }

    // Capitals are bars and small letters spaces; a wide element is two modules, a narrow one is
    // one. `NnNn` gives 1010, the start pattern.
    static Pattern Interleaved(const std::u16string& glyphs)
    {
        Pattern out;
        for (char16_t glyph : glyphs)
            PutModules(out, glyph == u'N' ? "1" : glyph == u'W' ? "11" : glyph == u'n' ? "0" : "00");
        return out;
    }
};

// The font models index by character, so they need UTF-16 units: the stop glyph U+0153 is two
// bytes in UTF-8 but one unit here.
std::u16string U(const std::string& text)
{
    return PMString(text).Units();
}

class BarcodeCommandsTest : public CatalogueFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CatalogueFixture::SetUp());
        MakeCatalogue({"Code"}, {{"400638133393"}});
    }

    // The command run over a record whose Code field holds `code`.
    std::string Run(const std::string& code, const std::string& command)
    {
        // The content is replaced on each call, so one record serves all the cases and none
        // depends on the code set before it.
        Record(0)
            ->GetFieldByName(PMString("Code"))
            ->SetContent(PMString(code), ITBField::kContentSourceDefault, Record(0));
        return RunFor(0, command.c_str());
    }

    void SetSetting(const char* key, const char* value)
    {
        InterfacePtr<ITBPreferenceManager> store(QuerySessionPreferences<ITBPreferenceManager>());
        // A failed assertion leaves this helper only; the calling test goes on.
        ASSERT_TRUE(store);
        store->SetKeyValue(PMString(key), PMString(value), PMString("Tabrova"), kFalse);
    }
};

TEST_F(BarcodeCommandsTest, GlyphStringsAndErrors)
{
    // EAN13 takes 12 or 13 digits and works out the check digit itself: 4006381333937 still ends
    // in `b`, which is 1, not 7. With 11 or 14 digits, or a letter, the result is an empty string
    // rather than an error. Rows with an empty code mostly run commands that do not read the
    // field.
    const struct {
        const char* fCode;
        const char* fCommand;
        const char* fExpected;
    } cases[] = {
        // Leading 4 outside the bars, start guard, 0A63IB (L G L L G G), centre, dddjd, check 1, end.
        {"400638133393", "EAN13(Code)", "'!0A63IB-dddjdb!"},
        {"4006381333937", "EAN13(Code)", "'!0A63IB-dddjdb!"},
        {"40063813339", "EAN13(Code)", ""},
        {"40063813339312", "EAN13(Code)", ""},
        {"4006381333X3", "EAN13(Code)", ""},
        {"400638133393", "EAN13(Code,GETBARCODEGLYPHS('eant48l'))", "4:AKGDSL=XXX^XV:"},
        {"9638507", "EAN8(Code)", "!9638-fahe!"},
        {"03600029145", "UPC(Code)", "0EYPPP-SLAFGX"},
        {"1234", "CODE128(FIELDSTR(Code))", "\u203A,Br\u0153"},
        {"a b", "CODE128(FIELDSTR(Code))", "\u0161a\u20ACbZ\u0153"},
        {"123", "I2OF5(FIELDSTR(Code))", "NnNnWnNwNnNnWwWnWwNwNnNnWnN"},
        {"", "I2OF5(FIELDSTR(Code))", "NnNnWnN"},
        {"", "GETBARCODEGLYPHS('CarolinaBarUPC')", "{0123456789}{PQWERTYUIO}{;ASDFGHJKL}{/ZXCVBNM,.}{-}"},
        {"", "GETBARCODEGLYPHS('nope')", "error: No glyph map is known for the barcode font \"NOPE\"."},
        {"400638133393", "EAN13(Code,'{0123}')", "error: \"{0123}\" is not a barcode glyph map of the right form."},
        {"12a", "I2OF5(FIELDSTR(Code))",
         "error: \"12a\" cannot be encoded as Interleaved 2 of 5: it holds characters other than digits."},
        {"caf\u00E9", "CODE128(FIELDSTR(Code))", "error: CODE128 cannot encode the character \u00E9 (U+00E9)"},
        {"", "GOOGLEQRCODEURL(100,100,'a b')",
         "error: No QR-code chart service is set: the setting QRCodeChartServiceAddress (scope Tabrova) is empty"},
    };
    for (const auto& c : cases) EXPECT_EQ(Run(c.fCode, c.fCommand), c.fExpected) << c.fCommand << " of " << c.fCode;
}

TEST_F(BarcodeCommandsTest, QRCodeAddressTakesTheServiceFromItsSetting)
{
    SetSetting(TBBarcodeCommands::kQRCodeServiceSetting, "https://charts.example/");
    // The `&` inside the text has to become %26, or it would start a new query parameter.
    EXPECT_EQ(Run("", "GOOGLEQRCODEURL(150,120,'Tabrova & Co')"),
              "https://charts.example/chart?chs=150x120&cht=qr&chl=Tabrova%20%26%20Co");
}

TEST_F(BarcodeCommandsTest, EveryGlyphStringDrawsTheEncodersPatternAndReadsBackInZbar)
{
    const PMString eanMap("{0123456789}{ABCDEFGHIJ}{abcdefghij}{#$%&'()*+,}{-!!}");
    const std::u16string ean = eanMap.Units();
    const std::u16string upc = U("{0123456789}{PQWERTYUIO}{;ASDFGHJKL}{/ZXCVBNM,.}{-}");
    TBBarcodeSymbols::Problem problem;
    // The EAN13 rows run through all ten leading digits, since that digit is shown only by the mix
    // of L and G sets. The last column is what a reader returns, check digit included.
    const struct {
        const char* fKind;
        const char* fCode;
        const char* fRead;
    } cases[] = {
        {"EAN13", "400638133393", "4006381333931"},
        {"EAN13", "012345678901", "0123456789012"},
        {"EAN13", "112345678901", "1123456789011"},
        {"EAN13", "212345678901", "2123456789010"},
        {"EAN13", "312345678901", "3123456789019"},
        {"EAN13", "412345678901", "4123456789018"},
        {"EAN13", "512345678901", "5123456789017"},
        {"EAN13", "612345678901", "6123456789016"},
        {"EAN13", "712345678901", "7123456789015"},
        {"EAN13", "812345678901", "8123456789014"},
        {"EAN13", "912345678901", "9123456789013"},
        {"EAN8", "9638507", "96385074"},
        {"EAN8", "8901234", "89012345"},
        {"UPC", "03600029145", "0036000291452"},
        {"UPC", "01234567890", "0012345678905"},
        {"CODE128", "1234", "1234"},
        {"CODE128", "TB-100 Oak", "TB-100 Oak"},
        {"CODE128", "123", "123"},
        {"I2OF5", "123", "1236"},
        {"I2OF5", "12345678", "12345678"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.fKind) + " " + c.fCode);
        const std::string kind = c.fKind;
        const std::string command =
            kind == "EAN13" || kind == "EAN8" || kind == "UPC" ? kind + "(Code)" : kind + "(FIELDSTR(Code))";
        const std::u16string glyphs = U(Run(c.fCode, command));
        std::string digits;
        Pattern drawn, encoded;
        if (kind == "EAN13") {
            drawn = FontModel::EAN13(ean, glyphs, digits);
            // The encoder gets the digits recovered from the glyphs, leading digit included, so a
            // wrong L and G mix makes the two patterns differ.
            encoded = TBBarcodeSymbols::EAN13(U(digits), problem);
        } else if (kind == "EAN8") {
            drawn = FontModel::EAN8(ean, glyphs, digits);
            encoded = TBBarcodeSymbols::EAN8(U(digits), problem);
        } else if (kind == "UPC") {
            drawn = FontModel::UPC(upc, glyphs, digits);
            encoded = TBBarcodeSymbols::UPCA(U(digits), problem);
        } else if (kind == "CODE128") {
            drawn = FontModel::Code128(glyphs);
            encoded = TBBarcodeSymbols::Code128(U(c.fCode), false, problem);
        } else {
            drawn = FontModel::Interleaved(glyphs);
            // Encoded from the expected reading, because the command pads an odd count with a
            // check digit: 123 weighs 3*3 + 2*1 + 1*3 = 14, so 6 is added.
            encoded = TBBarcodeSymbols::ITF(U(c.fRead), problem);
        }
        // A reader gives UPC-A as the EAN-13 of a leading 0.
        if (!digits.empty()) {
            EXPECT_EQ(kind == "UPC" ? "0" + digits : digits, c.fRead);
        }
        // Without this, two empty patterns would compare as equal.
        EXPECT_FALSE(drawn.empty());
        EXPECT_EQ(drawn, encoded);
        // The counter gives each symbol an image file of its own.
        EXPECT_EQ(BarcodeReader::ReadBack(drawn, fSandbox / ("symbol" + std::to_string(n++) + ".png")), c.fRead);
    }
}

}  // namespace
