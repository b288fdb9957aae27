// Alert and dialog texts with their "^n" and "~n" parameters filled in, as the scripted user
// is then shown them.

#include "drawing/StringUtils.h"
#include "user/CAlert.h"
#include "user/HeadlessUser.h"

#include <gtest/gtest.h>

namespace {

PMString Plain(const char* text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

TEST(StringParametersTest, EachParameterIsFilledInOnePass)
{
    struct Case {
        const char* fText;
        const char* fExpected;
    } cases[] = {
        {"Field '^1' not found", "Field 'Price' not found"},
        {"~2 of ~1 in ~3.", "a^1~3b of Price in ."},  // a parameter not given is empty
        {"^1 and ^1", "Price and Price"},            // every occurrence
        {"^2 holds ^1", "a^1~3b holds Price"},       // what a parameter brings stays as it is
        {"^8, ~0, ^, 100~", "^8, ~0, ^, 100~"},      // not a parameter
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fText);
        PMString text = Plain(c.fText);
        StringUtils::ReplaceStringParameters(&text, Plain("Price"), Plain("a^1~3b"));
        EXPECT_EQ(text.GetUTF8String(), c.fExpected);
        EXPECT_FALSE(text.IsTranslatable());
    }
    StringUtils::ReplaceStringParameters(nullptr, Plain("ignored"));
}

TEST(StringParametersTest, TheUserSeesTheFilledInAlert)
{
    HeadlessUser::Get().Reset();
    PMString text = Plain("Record ^1 of ^2");
    StringUtils::ReplaceStringParameters(&text, Plain("3"), Plain("12"), Plain(""), Plain(""), Plain(""), Plain(""),
                                         Plain("unused"));
    CAlert::InformationAlert(text);
    EXPECT_EQ(HeadlessUser::Get().Dump(), "alert information icon information \"Record 3 of 12\" buttons 1:\"OK\" default 1 -> 1 (default)\n");
    HeadlessUser::Get().Reset();
}

}  // namespace
