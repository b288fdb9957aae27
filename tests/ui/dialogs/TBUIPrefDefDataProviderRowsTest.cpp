// The scope rows of the default data provider preferences: setting names in display form,
// settings regrouped by category letter case aside, change flags compared exactly.

#include "TBUIPrefDefDataProviderScopeRow.h"
#include "UIHostTest.h"

#include <string>
#include <vector>

namespace preference_rows_test {

// Calls the row classes directly, with no dialog open: first the name formatting, then the
// grouping of settings and the headings found by walking them, last the change test and the
// copying of one scope into another. The walk needs the settings grouped beforehand, since
// StartsNewCategory compares a setting only with the category carried along in its second
// argument.
class TBUIPrefDefDataProviderRowsTest : public UIHostTest {};

TEST_F(TBUIPrefDefDataProviderRowsTest, SettingNamesAreShownAsWords)
{
    // The comparison is exact, so the space that ends "CURL " is part of the result, while
    // "CURLCURL" gets a space only between its halves.
    const struct {
        const char* fName;
        const char* fShown;
    } cases[] = {
        {"maxImageSize", "Max Image Size"}, {"CURLTimeout", "CURL Timeout"}, {"useCURLProxy", "Use CURL Proxy"},
        {"CURL", "CURL "},                  {"CURLCURL", "CURL CURL"},       {"", ""},
    };
    for (const auto& c : cases) {
        PMString name(c.fName);
        TBUIPrefDefDataProviderScopeRow::FormatSettingName(name);
        EXPECT_EQ(name.GetUTF8String(), c.fShown) << c.fName;
    }
}

TEST_F(TBUIPrefDefDataProviderRowsTest, SettingsAreGroupedByCategoryUnderItsFirstSpelling)
{
    TBUIPrefDefDataProviderScopeParentRow scope(WideString("Test"), 2);
    const char* categories[] = {"Images", "Network", "images", "", "Network"};
    for (int32 i = 0; i < 5; ++i)
        scope.AddSetting(i, WideString(("s" + std::to_string(i)).c_str()), WideString(i == 2 ? "changed" : "v"),
                         WideString("v"), 51, WideString(), WideString(), WideString(categories[i]), 50);
    scope.GroupSettingsByCategory();
    std::vector<std::string> order, headings;
    WideString current;
    for (int32 i = 0; i < scope.CountSettings(); ++i) {
        order.push_back(scope.GetSetting(i)->fName.GetUTF8String());
        if (TBUIPrefDefDataProviderScopeParentRow::StartsNewCategory(scope.GetSetting(i), current))
            headings.push_back(current.GetUTF8String());
    }
    // Groups follow the first appearance of their category and keep the order within: 0 and 2,
    // then 1 and 4, then 3.
    EXPECT_EQ(order, (std::vector<std::string>{"s0", "s2", "s1", "s4", "s3"}));
    EXPECT_EQ(headings, (std::vector<std::string>{"Images", "Network", ""})) << "an empty one after another opens one";
    // Grouping ignores letter case but this query does not, so s2 counts only under its own
    // spelling.
    EXPECT_FALSE(scope.CategoryHasChanges(WideString("Images"))) << "the changed one is written \"images\"";
    EXPECT_TRUE(scope.CategoryHasChanges(WideString("images")));
    EXPECT_EQ(scope.CountChangedSettings(), 1);
}

TEST_F(TBUIPrefDefDataProviderRowsTest, ChangeIsAnExactComparisonWithTheDefault)
{
    EXPECT_FALSE(TBUIPrefDefDataProviderSetting().IsChanged());
    // "10" and "10.0" are equal as numbers but differ as text, which makes this a change.
    TBUIPrefDefDataProviderSetting setting(0, WideString("n"), WideString("10"), WideString("10.0"), 50, WideString(),
                                           WideString(), WideString(), 50);
    EXPECT_TRUE(setting.IsChanged());

    TBUIPrefDefDataProviderScopeParentRow into(WideString("Into"), 1), from(WideString("From"), 3);
    into.AddSettingCopy(&setting);
    from.AddSettingCopy(&setting);
    from.SetExpanded(kTrue);
    // Name, index and expanded state are taken over, while the settings add up: one already there
    // plus one copied gives two.
    into.CopyFrom(&from);
    EXPECT_EQ(into.CountSettings(), 2) << "kept and appended";
    EXPECT_EQ(into.GetName().GetUTF8String(), "From");
    EXPECT_EQ(into.GetIndex(), 3);
    EXPECT_TRUE(into.IsExpanded());
}

}  // namespace preference_rows_test
