#include "TBStringUtils.h"
#include "base/PMString.h"
#include "base/WideString.h"

#include <gtest/gtest.h>

#include <cstring>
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
        {"-12.5", "13.0"},  {"9", "10"},        {"4", "0"},         {"1,25", "130"},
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

}  // namespace
