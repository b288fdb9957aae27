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
