#include "CommandOutput.h"
#include "TBString.h"
#include "TBStringUtils.h"
#include "base/PMString.h"
#include "base/WideString.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

namespace {

struct ReplaceCase {
    const char* fText;
    const char* fSearch;
    const char* fReplacement;
    const char* fExpected;
};

TEST(TBStringUtilsReplace, ReplacesLeftToRightWithoutSearchingTheReplacement)
{
    const ReplaceCase cases[] = {
        {"aaa", "a", "aa", "aaaaaa"},
        {"a-b-a", "a", "a", "a-b-a"},
        {";;x;;;", ";;", ";", ";x;;"},
        {"==", "=", "", ""},
        {"Abc abc", "abc", "x", "Abc x"},
        {"abc", "zz", "y", "abc"},
        {"abc", "", "y", "abc"},
        {"", "a", "b", ""},
        {"abab", "ab", "b", "bb"},
        {"x~1~1", "~1", "~", "x~~"},
    };
    for (const ReplaceCase& c : cases) {
        SCOPED_TRACE(std::string(c.fText) + " / " + c.fSearch + " / " + c.fReplacement);
        PMString text(c.fText);
        TBStringUtils::Replace(text, PMString(c.fSearch), PMString(c.fReplacement));
        EXPECT_EQ(text.GetUTF8String(), c.fExpected);

        PMString viaBytes(c.fText);
        TBStringUtils::Replace(viaBytes, c.fSearch, c.fReplacement);
        EXPECT_EQ(viaBytes.GetUTF8String(), c.fExpected);
    }
}

// Large enough that moving the rest of the text once per occurrence would take seconds.
TEST(TBStringUtilsReplace, ManyOccurrencesInALongTextAreAllReplaced)
{
    std::u16string units;
    for (int i = 0; i < 400000; ++i) units += u"x&";
    PMString text{std::u16string_view(units)};
    TBStringUtils::Replace(text, "&", "&amp;");
    ASSERT_EQ(text.CharCount(), 400000 * 6);
    EXPECT_EQ(text.Units().substr(0, 12), u"x&amp;x&amp;");
    EXPECT_EQ(text.Units().substr(text.Units().size() - 6), u"x&amp;");
}

TEST(TBStringUtilsReplace, KeepsTheTranslatableFlag)
{
    PMString text("a~1");
    text.SetTranslatable(kFalse);
    TBStringUtils::Replace(text, PMString("~1"), PMString("b"));
    EXPECT_FALSE(text.IsTranslatable());
}

TEST(TBStringUtilsUTF8, ConvertsWellFormedBytesAndRejectsTheRest)
{
    const std::string good = "Gr\xC3\xBC\xC3\x9F" "e \xF0\x9F\x98\x80";  // umlaut, sharp s, an emoji
    std::unique_ptr<PMString> text(
        TBStringUtils::ConvertUTF8ToPMString(reinterpret_cast<const uchar*>(good.data()), good.size()));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->Units(), u"Gr\u00FC\u00DFe \U0001F600");

    const char* bad[] = {"\xC3", "ok\xFF", "\xED\xA0\x80", "\xC0\xAF", "a\xE2\x82"};
    for (const char* bytes : bad) {
        SCOPED_TRACE(bytes);
        EXPECT_EQ(TBStringUtils::ConvertUTF8ToPMString(reinterpret_cast<const uchar*>(bytes), std::strlen(bytes)),
                  nullptr);
    }

    std::unique_ptr<PMString> empty(TBStringUtils::ConvertUTF8ToPMString(nullptr, 0));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->IsEmpty());
}

TEST(TBStringUtilsUTF8, SetUTF8StringEmptiesTheTextOnBadBytes)
{
    PMString text("old");
    TBStringUtils::SetUTF8String(text, "n\xC3\xA9w");
    EXPECT_EQ(text.Units(), u"n\u00E9w");

    TBStringUtils::SetUTF8String(text, "bad\xC3");
    EXPECT_TRUE(text.IsEmpty());

    text = PMString("old");
    TBStringUtils::SetUTF8String(text, nullptr);
    EXPECT_TRUE(text.IsEmpty());
}

TEST(TBStringUtilsUTF8, ConvertStringToUTF8GivesATerminatedArrayOrNil)
{
    std::unique_ptr<char[]> bytes(TBStringUtils::ConvertStringToUTF8(PMString(u"\u00E9\U0001F600")));
    ASSERT_TRUE(bytes);
    EXPECT_STREQ(bytes.get(), "\xC3\xA9\xF0\x9F\x98\x80");

    std::unique_ptr<char[]> wide(TBStringUtils::ConvertStringToUTF8(WideString(std::u16string_view(u"ab"))));
    ASSERT_TRUE(wide);
    EXPECT_STREQ(wide.get(), "ab");

    std::unique_ptr<char[]> empty(TBStringUtils::ConvertStringToUTF8(PMString()));
    ASSERT_TRUE(empty);
    EXPECT_STREQ(empty.get(), "");

    const char16_t unpaired[] = {u'a', 0xD800, u'b', 0};
    EXPECT_EQ(TBStringUtils::ConvertStringToUTF8(PMString(unpaired)), nullptr);
}

}  // namespace

namespace {

std::string Joined(const TBStringUtils::StringList& parts)
{
    std::string out;
    for (const PMString& part : parts) out += "[" + part.GetUTF8String() + "]";
    return out;
}

TEST(TBStringUtilsCompare, FieldNamesIgnoreCaseButNotLength)
{
    EXPECT_TRUE(TBStringUtils::CompareFieldName(PMString("Pr\xC3\x89IS"), PMString("pr\xC3\xA9is")));
    EXPECT_FALSE(TBStringUtils::CompareFieldName(PMString("Price"), PMString("Price ")));
    EXPECT_TRUE(TBStringUtils::CompareFieldName_FirstIsLowerCase(PMString("price"), PMString("PRICE")));
    EXPECT_FALSE(TBStringUtils::CompareFieldName_FirstIsLowerCase(PMString("Price"), PMString("price")))
        << "the first text is taken as already lower-cased";

    const auto equal = [](const char* a, const char* b, int16 caseSensitive, int16 prefix) {
        return TBStringUtils::IsEqual(WideString(PMString(a)), WideString(PMString(b)), caseSensitive, prefix);
    };
    EXPECT_TRUE(equal("", "", 0, 0));
    EXPECT_TRUE(equal("Size", "sIZE", 0, 0));
    EXPECT_FALSE(equal("Size", "Sizes", 0, 0));
    EXPECT_FALSE(equal("Size", "size", 1, 0));
    EXPECT_TRUE(equal("Sizes", "SIZE", 0, 1));
    EXPECT_TRUE(equal("SIZE", "Sizes", 0, 1)) << "either text may be the beginning of the other";
    EXPECT_TRUE(equal("", "abc", 1, 1));
    EXPECT_TRUE(equal("abc", "", 0, 1));
    EXPECT_FALSE(equal("Size", "Sign", 0, 1));
    EXPECT_FALSE(equal("Sizes", "SIZE", 1, 1));

    EXPECT_TRUE(TBStringUtils::StartsWith(PMString("ext_Price"), PMString(""), 1));
    EXPECT_TRUE(TBStringUtils::StartsWith(PMString("EXT_Price"), PMString("ext_"), 0));
    EXPECT_FALSE(TBStringUtils::StartsWith(PMString("EXT_Price"), PMString("ext_"), 1));
    EXPECT_FALSE(TBStringUtils::StartsWith(PMString("ex"), PMString("ext_"), 0));
}

TEST(TBStringUtilsSplit, GetItemKeepsEmptyItemsAndAnswersNilPastTheLast)
{
    struct Case {
        const char* fText;
        int32 fIndex;
        const char* fExpected;  // nullptr: no item
    };
    const Case cases[] = {
        {"a,b,c", 1, "b"}, {"a,,c", 1, ""}, {"a,b,", 2, ""}, {"a,b,", 3, nullptr},
        {"abc", 0, "abc"}, {"abc", 1, nullptr}, {"", 0, nullptr}, {",", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fText) + " #" + std::to_string(c.fIndex));
        std::unique_ptr<PMString> item(TBStringUtils::GetItem(PMString(c.fText), PMString(","), c.fIndex));
        if (!c.fExpected) {
            EXPECT_EQ(item, nullptr);
            continue;
        }
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->GetUTF8String(), c.fExpected);
    }
}

TEST(TBStringUtilsSplit, TheTwoGetPartsDifferOnlyInATrailingEmptyPart)
{
    struct Case {
        const char* fText;
        const char* fByString;
        const char* fByCharacter;
    };
    const Case cases[] = {
        {"", "", ""},
        {"p", "[p]", "[p]"},
        {"\xC2\xA7p\xC2\xA7k\xC2\xA7\xC2\xA7", "[][p][k][][]", "[][p][k][]"},
        {"a\xC2\xA7 b ", "[a][ b ]", "[a][ b ]"},
    };
    const PMString section("\xC2\xA7");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fText);
        TBStringUtils::StringList byString;
        TBStringUtils::GetParts(PMString(c.fText), section, byString);
        EXPECT_EQ(Joined(byString), c.fByString);
        TBStringUtils::StringList byCharacter;
        TBStringUtils::GetParts(PMString(c.fText), UTF32TextChar(0xA7), byCharacter);
        EXPECT_EQ(Joined(byCharacter), c.fByCharacter);
    }
    TBStringUtils::StringList none;
    TBStringUtils::GetParts(PMString("a,b"), PMString(""), none);
    EXPECT_TRUE(none.empty());
}

TEST(TBStringUtilsEdit, ReplaceByCharacterAndLastIndex)
{
    PMString path("{Images}/x/{Images}");
    TBStringUtils::Replace(path, UTF32TextChar('{'), PMString("[$"));
    TBStringUtils::Replace(path, UTF32TextChar('}'), PMString("$]"));
    EXPECT_EQ(path.GetUTF8String(), "[$Images$]/x/[$Images$]");
    EXPECT_EQ(TBStringUtils::LastIndexOfString(path, PMString("[$")), 13);
    EXPECT_EQ(TBStringUtils::LastIndexOfString(path, PMString("zz")), -1);
    EXPECT_EQ(TBStringUtils::LastIndexOfString(path, PMString("")), -1);
}

TEST(TBStringUtilsEdit, RoundStringRoundsHalfUpOnTheLastDigit)
{
    const std::pair<const char*, const char*> cases[] = {
        {"0.995", "1.000"}, {"1.234", "1.230"}, {"1.235", "1.240"}, {"99.95", "100.00"},
        {"-12.5", "-13.0"}, {"9", "10"},        {"4", "0"},         {"1,25", "130"},
    };
    for (const auto& [digits, expected] : cases) {
        PMString text(digits);
        TBStringUtils::RoundString(text);
        EXPECT_EQ(text.GetUTF8String(), expected) << digits;
    }
}

TEST(TBStringUtilsEdit, StripAndNormalise)
{
    PMString text(" \t Ab c\xC2\xA0\n");
    TBStringUtils::StripWhiteSpace(text);
    EXPECT_EQ(text.GetUTF8String(), "Ab c");
    PMString decomposed(u"e\u0301t\u00E9");
    TBStringUtils::NormalizeString(decomposed);
    EXPECT_EQ(decomposed.Units(), u"\u00E9t\u00E9");
}

TEST(TBStringUtilsExtensions, ParseExtensionListStartsEmptyAndAddsDottedForms)
{
    EXPECT_EQ(Joined(TBStringUtils::ParseExtensionList(PMString("jpg;tif"))), "[][jpg][.jpg][tif][.tif]");
    EXPECT_EQ(Joined(TBStringUtils::ParseExtensionList(PMString(".png;png;jpg;"))), "[][.png][png][jpg][.jpg]");
    EXPECT_EQ(Joined(TBStringUtils::ParseExtensionList(PMString(""))), "[]");
    EXPECT_EQ(Joined(TBStringUtils::ParseExtensionList(PMString("jpg;;tif;;"))), "[][jpg][.jpg][tif][.tif]")
        << "an empty entry adds no lone full stop";
    EXPECT_EQ(Joined(TBStringUtils::ParseExtensionList(PMString(" a"))), "[][ a][. a]") << "nothing trimmed";
}

TEST(TBStringUtilsImages, ListsSelectsAndReselectsImages)
{
    PMString selected;
    TBStringUtils::StringList images = TBStringUtils::GetImageList(PMString("  a.jpg\r\n{b.jpg}\r\nc.jpg \n"), selected);
    EXPECT_EQ(Joined(images), "[a.jpg][b.jpg][c.jpg]");
    EXPECT_EQ(selected.GetUTF8String(), "b.jpg");

    images = TBStringUtils::GetImageList(PMString("a.jpg\rb.jpg"), selected);
    EXPECT_EQ(Joined(images), "[a.jpg][b.jpg]");
    EXPECT_EQ(selected.GetUTF8String(), "a.jpg");

    selected = PMString("kept");
    EXPECT_TRUE(TBStringUtils::GetImageList(PMString(" \n "), selected).empty());

    EXPECT_TRUE(TBStringUtils::DoesFieldContainMultipleImages(PMString("a\rb")));
    EXPECT_FALSE(TBStringUtils::DoesFieldContainMultipleImages(PMString("a b")));
    EXPECT_EQ(TBStringUtils::DetermineImageSeparator(PMString("a\rb\r\nc")).GetUTF8String(), "\r\n");
    EXPECT_EQ(TBStringUtils::DetermineImageSeparator(PMString("a\rb\nc")).GetUTF8String(), "\r");
    EXPECT_EQ(TBStringUtils::DetermineImageSeparator(PMString("a")).GetUTF8String(), "\n");

    EXPECT_TRUE(TBStringUtils::HasSelectedImage(PMString("a\n{b}")));
    EXPECT_FALSE(TBStringUtils::HasSelectedImage(PMString("}a\n{b")));
    EXPECT_EQ(TBStringUtils::GetSelectedImage(PMString("a\n{b}\nc")).GetUTF8String(), "b");
    EXPECT_EQ(TBStringUtils::GetSelectedImage(PMString("a\n{}\nc")).GetUTF8String(), "");
    EXPECT_EQ(TBStringUtils::GetSelectedImage(PMString("a\nc")).GetUTF8String(), "a");

    EXPECT_EQ(TBStringUtils::SetSelectedImage(PMString("{a}\r\nb\r\nc"), PMString("c")).GetUTF8String(),
              "a\r\nb\r\n{c}");
}


TEST(TBStringUtilsUTF8, LongInputConvertsInStepsAndIsRejectedWholeByALateFault)
{
    // 300,000 bytes: one- two- three- and four-byte characters, so that step ends fall
    // inside sequences and between the units of surrogate pairs.
    std::string bytes;
    std::u16string expected;
    const std::pair<const char*, std::u16string_view> pieces[] = {
        {"a", u"a"}, {"\xC3\xA9", u"\u00E9"}, {"\xE2\x82\xAC", u"\u20AC"}, {"\xF0\x9F\x98\x80", u"\U0001F600"}};
    for (size_t i = 0; bytes.size() < 300000; ++i) {
        const auto& [utf8, units] = pieces[i % 4];
        bytes += utf8;
        expected += units;
    }
    std::unique_ptr<PMString> text(
        TBStringUtils::ConvertUTF8ToPMString(reinterpret_cast<const uchar*>(bytes.data()), bytes.size()));
    ASSERT_TRUE(text);
    ASSERT_GT(expected.size(), TBStringUtils::kConversionBufferUnits);
    EXPECT_TRUE(text->Units() == expected);
    std::unique_ptr<char[]> back(TBStringUtils::ConvertStringToUTF8(*text));
    ASSERT_TRUE(back);
    EXPECT_TRUE(std::string(back.get()) == bytes);

    for (const char* fault : {"\xC0\x80", "\xF4\x90\x80\x80", "\xE2\x82"}) {
        const std::string spoiled = bytes + fault;
        EXPECT_EQ(TBStringUtils::ConvertUTF8ToPMString(reinterpret_cast<const uchar*>(spoiled.data()), spoiled.size()),
                  nullptr);
    }
}

TEST(TBStringUtilsEdit, RoundStringToPlacesRoundsTheWrittenDigits)
{
    struct Case {
        const char* fNumber;
        int32 fPlaces;
        bool16 fRemoveZeros;
        const char* fExpected;
    };
    const Case cases[] = {
        {"12.345", 2, kFalse, "12.35"}, {"12", 2, kFalse, "12.00"},     {"12", 2, kTrue, "12"},
        {"0.5", 0, kFalse, "1"},        {"-2.5", 0, kFalse, "-3"},      {".5", 1, kFalse, "0.5"},
        {"007.10", 1, kFalse, "7.1"},   {"1,234.56", 1, kFalse, "1234.6"}, {" -1.005 ", 2, kFalse, "-1.01"},
        {"99.96", 1, kFalse, "100.0"},  {"1.50", 2, kTrue, "1.5"},      {"0.001", 2, kTrue, "0"},
    };
    for (const Case& c : cases) {
        PMString number(c.fNumber);
        TBStringUtils::RoundString(number, c.fPlaces, c.fRemoveZeros);
        EXPECT_EQ(number.GetUTF8String(), c.fExpected) << c.fNumber << " to " << c.fPlaces;
    }
    // Places come from data: past the most, the number stays as it was.
    PMString bounded(" 1.5 ");
    EXPECT_FALSE(TBStringUtils::RoundString(bounded, TBStringUtils::kMaxRoundPlaces + 1, kFalse));
    EXPECT_FALSE(TBStringUtils::RoundString(bounded, 2000000000, kFalse));
    EXPECT_EQ(bounded.GetUTF8String(), " 1.5 ");
    EXPECT_TRUE(TBStringUtils::RoundString(bounded, TBStringUtils::kMaxRoundPlaces, kFalse));
    EXPECT_EQ(bounded.GetUTF8String().size(), 2u + TBStringUtils::kMaxRoundPlaces);

    PMString number("1.234.5");
    TBStringUtils::ReplaceDecimalPointWithUserDecimal(number, PMString(","));
    EXPECT_EQ(number.GetUTF8String(), "1.234,5");
}

TEST(TBStringUtilsEdit, ReplaceFormsRemoveAndQuotes)
{
    PMString mixed("AB-aB-ab");
    TBStringUtils::ReplaceIgnoreCase(mixed, PMString("ab"), PMString("x"));
    EXPECT_EQ(mixed.GetUTF8String(), "x-x-x");
    // An upper case longer than its letter must not shift what is replaced.
    PMString sharp(u"\u00DFab-AB");
    TBStringUtils::ReplaceIgnoreCase(sharp, PMString("ab"), PMString("y"));
    EXPECT_EQ(sharp.Units(), u"\u00DFy-y");

    PMString chars("a.b.c");
    EXPECT_TRUE(TBStringUtils::Replace(chars, UTF32TextChar('.'), UTF32TextChar('/')));
    EXPECT_EQ(chars.GetUTF8String(), "a/b/c");
    EXPECT_FALSE(TBStringUtils::Replace(chars, UTF32TextChar('.'), UTF32TextChar('/')));

    WideString wide(std::u16string_view(u"a\U0001F600b\U0001F600"));
    EXPECT_EQ(TBStringUtils::Remove(wide, UTF32TextChar(0x1F600)), 2);
    EXPECT_EQ(wide.Units(), u"ab");

    PMString quotes(u"\u201Cit\u2019s\u201D \u2018x\u2019");
    TBStringUtils::ReplaceSmartQuotes(quotes);
    EXPECT_EQ(quotes.GetUTF8String(), "\"it's\" 'x'");
}

TEST(TBStringUtilsXML, NamesAndContentBecomeXMLSafe)
{
    const std::pair<std::u16string_view, std::u16string_view> names[] = {
        {u"1st item/a&b", u"N_1st_item_ab"}, {u"#%$", u""}, {u"Gr\u00F6\u00DFe:x=y", u"Gr\u00F6\u00DFe_x_y"},
        {u"a\tb\rc", u"abc"},
    };
    for (const auto& [in, out] : names) {
        PMString name(in);
        TBStringUtils::MakeXMLNodeFriendly(name);
        EXPECT_TRUE(name.Units() == out) << name.GetUTF8String();
    }
    std::u16string dirty = u"a\tb\nc\rd";
    for (char16_t c : {char16_t(0), char16_t(8), char16_t(0xB), char16_t(0x1F), char16_t(0xFFFE), char16_t(0xFFFF)})
        dirty.push_back(c);
    dirty += u"\U0001F600";
    EXPECT_TRUE(TBStringUtils::StripIllegalXMLContent(PMString(dirty)).Units() == u"a\tb\nc\rd\U0001F600");
    EXPECT_TRUE(TBStringUtils::ContainsIllegalXMLNodeContent(PMString(u"a\u2022")));
    EXPECT_TRUE(TBStringUtils::ContainsIllegalXMLNodeContent(PMString("a|b")));
    EXPECT_FALSE(TBStringUtils::ContainsIllegalXMLNodeContent(PMString("a-b")));
}

// Field names with units, signs and symbols become names every XML parser takes; what was a
// valid name before keeps the form stylesheets know it by.
TEST(TBStringUtilsXML, EveryNameMadeIsOneXMLLintAccepts)
{
    const std::pair<std::u16string_view, std::u16string_view> names[] = {
        {u"Area m\u00B2", u"Area_m_"},
        {u"Length \u00B5m", u"Length__m"},
        {u"-Discount", u"_-Discount"},
        {u".Net", u"_.Net"},
        {u"\u00BD Price", u"__Price"},
        {u"COUNT(*)", u"COUNT_"},
        {u"Part Name", u"Part_Name"},
        {u"#1abc", u"N_1abc"},
        {u"1st item/a&b", u"N_1st_item_ab"},
        {u"\u0663 items", u"N_\u0663_items"},
        {u"\u216B", u"N_\u216B"},
        {u"\u00AA", u"_"},
        {u"\u00B3\u221Ax", u"_x"},
        {u"x\u00B7y", u"xy"},
        {u"e\u0301", u"e"},
        {u"\U0001F600 Lamp", u"_Lamp"},
        {u"Preis \u20AC", u"Preis_"},
        {u"xml:lang", u"xml_lang"},
        {u"Gr\u00F6\u00DFe", u"Gr\u00F6\u00DFe"},
        {u"\u5BB9\u91CF", u"\u5BB9\u91CF"},
        {u"\U00010400x", u"\U00010400x"},
        {u"-", u"_-"},
        {u"_", u"_"},
        {u"a-b.c_d9", u"a-b.c_d9"},
    };
    std::string folder = (std::filesystem::temp_directory_path() / "tbnames-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(folder.data()));
    const std::filesystem::path file = std::filesystem::path(folder) / "names.xml";
    for (const auto& [in, out] : names) {
        PMString name(in);
        const std::string given = name.GetUTF8String();
        TBStringUtils::MakeXMLNodeFriendly(name);
        EXPECT_TRUE(name.Units() == out) << given << " became " << name.GetUTF8String();
        {
            std::ofstream xml(file, std::ios::binary | std::ios::trunc);
            xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r><" << name.GetUTF8String() << ">v</"
                << name.GetUTF8String() << "></r>\n";
        }
        EXPECT_EQ(CommandOutput("xmllint --noout " + file.string() + " 2>&1"), "") << given;
    }
    std::filesystem::remove_all(folder);
}

TEST(TBStringUtilsParse, IntegersAsWcstolReadsThem)
{
    struct Case {
        const char* fText;
        int32 fValue;
        int32 fError;
        int32 fRest;
    };
    const Case cases[] = {
        {"42", 42, 0, 0}, {"  -7", -7, 0, 0}, {"", 0, 1, 0}, {"abc", 0, 2, 3}, {"12abc", 12, 2, 3},
        {"3.5", 3, 2, 2}, {"5 ", 5, 2, 1},
    };
    for (const Case& c : cases) {
        int32 error = -1;
        int32 rest = -1;
        EXPECT_EQ(TBStringUtils::GetAsNumber(WideString(c.fText), &error, &rest), c.fValue) << c.fText;
        EXPECT_EQ(error, c.fError) << c.fText;
        EXPECT_EQ(rest, c.fRest) << c.fText;
    }
    EXPECT_EQ(TBStringUtils::GetAsNumber(WideString("9"), nullptr, nullptr), 9);

    const auto points = TBStringUtils::GetWChar_TString(PMString(u"a\U0001F600"));
    ASSERT_TRUE(points);
    EXPECT_EQ(points[0], L'a');
    EXPECT_EQ(points[1], static_cast<wchar_t>(0x1F600));
    EXPECT_EQ(points[2], 0);
    EXPECT_FALSE(TBStringUtils::GetWChar_TString(PMString()));
}

TEST(TBStringUtilsLists, CountsJoinsTestsEndsAndStylePaths)
{
    EXPECT_EQ(TBStringUtils::CountParts(PMString("a,b,"), PMString(",")), 3);
    EXPECT_EQ(TBStringUtils::CountParts(PMString(""), PMString(",")), 0);
    const PMString names[] = {PMString("a"), PMString("b"), PMString("c")};
    EXPECT_EQ(TBStringUtils::CreateCommaSeparatedList(names, names + 3).GetUTF8String(), "a, b, c");
    EXPECT_TRUE(TBStringUtils::CreateCommaSeparatedList(names, names).IsEmpty());
    EXPECT_TRUE(TBStringUtils::EndsWith(PMString("file.txt"), PMString(".txt")));
    EXPECT_FALSE(TBStringUtils::EndsWith(PMString("file.txt"), PMString("")));
    EXPECT_FALSE(TBStringUtils::EndsWith(PMString("t"), PMString("txt")));

    PMString style("Group:Sub:Style");
    TBStringUtils::SyleGroupNameFromUI(style);
    EXPECT_EQ(style.Units(), u"Group\uE00BSub\uE00BStyle");
    TBStringUtils::SyleGroupNameToUI(style);
    EXPECT_EQ(style.GetUTF8String(), "Group:Sub:Style");

    PMString token("secret-token");
    TBStringUtils::TokenEncryptDecrypt(token);
    EXPECT_NE(token.GetUTF8String(), "secret-token");
    TBStringUtils::TokenEncryptDecrypt(token);
    EXPECT_EQ(token.GetUTF8String(), "secret-token");
}

}  // namespace

namespace {

TEST(TBStringValue, AppendsParsesAndCompares)
{
    TBString value(PMString("n="));
    value.AppendNumber(std::numeric_limits<int32>::min());
    EXPECT_EQ(value.GetUTF8String(), "n=-2147483648");

    TBString number("12ab", 4);
    TBString::ConversionError error = TBString::kNoError;
    int32 rest = 0;
    EXPECT_EQ(number.GetAsNumber(&error, &rest), 12);
    EXPECT_EQ(error, TBString::kNotJustNumber);
    EXPECT_EQ(rest, 2);

    EXPECT_TRUE(TBString("abc", 3).IsEqual(WideString("AB"), false, true));
    EXPECT_FALSE(TBString("abc", 3).IsEqual(WideString("AB"), true, true));
    EXPECT_TRUE(TBString().IsEqual(WideString(""), true, false));
    EXPECT_TRUE(TBString().IsEqual(WideString("abc"), false, true));
}

}  // namespace
