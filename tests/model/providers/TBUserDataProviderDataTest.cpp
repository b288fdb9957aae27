// The parameters a user gives a data source: found in the provider's texts as
// "{{name}}" or "{{name:default}}" placeholders and filled in with their values.

#include "ModelHostTest.h"

#include "ITBUserDataProviderData.h"
#include "../project/TBTestProjects.h"

#include <string>
#include <vector>

namespace {

class TBUserDataProviderDataTest : public ModelHostTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        // OpenTestProject's result is queried for the interface in a temporary pointer. Its
        // forget() gives up the reference without releasing it, and fSettings takes it over.
        fSettings.reset(InterfacePtr<ITBUserDataProviderData>(OpenTestProject("Shop"), IID_ITBUSERDATAPROVIDERDATA)
                            .forget());
        ASSERT_TRUE(fSettings);
    }

    // Lists the parameters in the order found, as "name=value" separated by spaces. An empty value
    // leaves nothing after the sign, as in "region=".
    std::string Found(const char* text) const
    {
        ITBUserDataProviderData::ParameterList found;
        fSettings->GetParametersFromString(PMString(text), found);
        std::string out;
        for (const auto& parameter : found)
            out += (out.empty() ? "" : " ") + parameter.fName.GetUTF8String() + "=" + parameter.fValue.GetUTF8String();
        return out;
    }

    InterfacePtr<ITBUserDataProviderData> fSettings;
};

TEST_F(TBUserDataProviderDataTest, PlaceholdersAreFoundFourAtMostPerText)
{
    // In the third text "{{}}" yields nothing, and the next placeholder runs from "{{open" to the
    // first "}}". Its content "open {{x:1:2" is cut at the colons into the name "open {{x" and the
    // default "1"; the "2" is dropped. In the fourth a leading colon stays in the name, yet the
    // default is still "z".
    const struct {
        const char* fText;
        const char* fFound;
    } cases[] = {
        {"https://shop/{{region}}/{{lang:en}}", "region= lang=en"},
        {"{{a}}{{b}}{{c}}{{d}}{{e}}", "a= b= c= d="},
        {"{{}} {{open {{x:1:2}}", "open {{x=1"},
        {"{{:z}}", ":z=z"},
        {"no placeholders", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Found(c.fText), c.fFound) << c.fText;

    ITBUserDataProviderData::ParameterList merged;
    // The three placeholders make two parameters, because Region and region count as one name
    // across the texts.
    fSettings->GetParametersFromStrings({PMString("{{Region:EU}}"), PMString("{{region:US}} {{lang}}")}, merged);
    ASSERT_EQ(merged.size(), 2u);
    EXPECT_EQ(merged[0].fValue.GetUTF8String(), "EU") << "the first occurrence of a name wins";
}

TEST_F(TBUserDataProviderDataTest, StoredValuesReplaceTheirPlaceholders)
{
    PMString text("{{a}} {{a:1}}");
    EXPECT_FALSE(fSettings->PopulateWithParameters(text)) << "nothing stored";
    fSettings->AddParameter({PMString("a"), PMString("x"), PMString()});
    // The value of b looks like a placeholder for a, which is stored as well. That makes it
    // possible to see whether inserted text is scanned again.
    fSettings->AddParameter({PMString("b"), PMString("{{a}}"), PMString()});
    EXPECT_TRUE(fSettings->PopulateWithParameters(text));
    EXPECT_EQ(text.GetUTF8String(), "{{a}} x") << "the placeholder with a default is the one filled in";

    // Both occurrences are filled in by one call.
    PMString twice("{{b}}-{{b}}");
    fSettings->PopulateWithParameters(twice);
    EXPECT_EQ(twice.GetUTF8String(), "{{a}}-{{a}}") << "inserted values are not filled in again";

    // Lookup by name ignores letter case, so "A" changes the stored "a". An unknown name is
    // answered with false.
    EXPECT_TRUE(fSettings->SetParameterValueByName(PMString("A"), PMString("y")));
    EXPECT_FALSE(fSettings->SetParameterValueByName(PMString("c"), PMString("y")));
    PMString value;
    EXPECT_TRUE(fSettings->GetParameterValueByName(PMString("a"), value));
    EXPECT_EQ(value.GetUTF8String(), "y");
}

TEST_F(TBUserDataProviderDataTest, ParametersFoundAgainKeepTheValuesTheUserGave)
{
    using Parameter = ITBUserDataProviderData::Parameter;
    // The three texts are name, value and original value: the user changed size from 10 to 12 and
    // lang from en to de.
    fSettings->AddParameter({PMString("size"), PMString("12"), PMString("10")});
    fSettings->AddParameter({PMString("lang"), PMString("de"), PMString("en")});

    const ITBUserDataProviderData::ParameterList sameNames = {{PMString("lang"), PMString(), PMString()},
                                                              {PMString("size"), PMString(), PMString()}};
    EXPECT_TRUE(fSettings->CompareParameterNames(sameNames)) << "order does not count";
    EXPECT_FALSE(fSettings->CompareParameterNames({{PMString("SIZE"), PMString(), PMString()},
                                                   {PMString("lang"), PMString(), PMString()}}))
        << "letter case counts";
    // One name against two stored ones is a difference, even though that name is known.
    EXPECT_FALSE(fSettings->CompareParameterNames({{PMString("size"), PMString(), PMString()}}));

    // The provider's texts now name size (with a new default) and region.
    ITBUserDataProviderData::ParameterList found = {{PMString("size"), PMString("8"), PMString("8")},
                                                    {PMString("region"), PMString("EU"), PMString("EU")}};
    // Works on a copy, because the call changes the list it is given and found is needed unchanged
    // for the adoption below.
    ITBUserDataProviderData::ParameterList copied = found;
    fSettings->CopyParameterValues(copied);
    EXPECT_EQ(copied[0].fValue.GetUTF8String(), "12");
    EXPECT_EQ(copied[0].fOriginalValue.GetUTF8String(), "8") << "only values are copied";
    EXPECT_EQ(copied[1].fValue.GetUTF8String(), "EU") << "a parameter of no stored name keeps its value";

    // The new list decides which parameters exist, their order and their original values; a stored
    // parameter of the same name contributes its value. So size keeps 12 while its original value
    // goes from 10 to 8.
    fSettings->AdoptTheseParameters(found);
    std::string adopted;
    for (const Parameter& parameter : fSettings->GetParameters())
        adopted += parameter.fName.GetUTF8String() + "=" + parameter.fValue.GetUTF8String() + "(" +
                   parameter.fOriginalValue.GetUTF8String() + ") ";
    EXPECT_EQ(adopted, "size=12(8) region=EU(EU) ") << "lang is gone, size keeps the user's value";
}

}  // namespace
