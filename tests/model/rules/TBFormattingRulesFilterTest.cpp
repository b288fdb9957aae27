// Rule filters tested against a real product: text compared in lower case, numbers with the
// host's tolerance, regular expressions lower-cased like their subject; and a rule's match
// count over its filters, kept through its stream.

#include "../text/TextProjectFixture.h"

#include "ITBFormattingRulesFilter.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProductGroupWrapperFactory.h"
#include "ITBRuleData.h"
#include "TBID.h"

#include "base/MemoryStream.h"
#include "objectmodel/ObjectModel.h"

namespace {

class TBFormattingRulesFilterTest : public TextProjectFixture {
protected:
    TBFormattingRulesFilterTest() : TextProjectFixture("rulefilters") {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TextProjectFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(MakeProject({"Brand", "Size", "Note"}, {{"K1", "Acme", "1.000000001", ""}}));
        Definition("Size")->SetType(ITBFieldDefinition::kNumeric);
        Record(0)->CreateRegularFieldsFormattedContent();
        InterfacePtr<ITBProductGroupWrapperFactory> factory(fProject, IID_ITBPRODUCTGROUPWRAPPERFACTORY);
        ASSERT_TRUE(factory);
        fWrapper = factory->QueryWrapperForRecords(InterfacePtr<ITBRecordList>(fProject, IID_ITBRECORDLIST));
        ASSERT_TRUE(fWrapper);
    }
    void TearDown() override
    {
        if (fWrapper) fWrapper->Release();
        TextProjectFixture::TearDown();
    }
    static ITBRuleData* NewRule()
    {
        return static_cast<ITBRuleData*>(CreateObject(kTBFreeRuleBoss, IID_ITBRULEDATA));
    }

    ITBProductGroupWrapper* fWrapper = nullptr;
};

TEST_F(TBFormattingRulesFilterTest, EachOperatorTestsTheNamedFieldOfTheProduct)
{
    const struct {
        const char* field;
        int32 operand;
        const char* value;
        bool applies;
    } cases[] = {
        {"brand", ITBDSVFilter::kEquals, "ACME", true},
        {"Brand", ITBDSVFilter::kNotEquals, "acme", false},
        {"Size", ITBDSVFilter::kEquals, "1", true},
        {"Size", ITBDSVFilter::kNotEquals, "1", false},
        {"Size", ITBDSVFilter::kGreaterThan, "0.5", true},
        {"Size", ITBDSVFilter::kLessThan, "1", false},
        {"Size", ITBDSVFilter::kLessThanEquals, "1", true},
        {"Note", ITBDSVFilter::kIsEmpty, "whatever", true},
        {"Note", ITBDSVFilter::kIsNotEmpty, "", false},
        {"Brand", ITBDSVFilter::kContains, "CM", true},
        {"Brand", ITBDSVFilter::kDoesNotContain, "cm", false},
        {"Brand", ITBDSVFilter::kRegularExpression, "^AC.E$", true},
        // "\D" lowered is "\d": the pattern is lower-cased like the content.
        {"Brand", ITBDSVFilter::kRegularExpression, "^\\D+$", false},
        {"Brand", ITBDSVFilter::kRegularExpression, "(", false},
        {"Colour", ITBDSVFilter::kIsEmpty, "", false},
        {"Brand", -1, "Acme", false},
        {"Brand", 11, "Acme", false},
    };
    for (const auto& c : cases) {
        InterfacePtr<ITBRuleData> rule(NewRule());
        rule->AddFilter(WideString(c.field), static_cast<ITBDSVFilter::eOperand>(c.operand), WideString(c.value));
        EXPECT_EQ(rule->GetNthFilter(0)->GetOperand(), c.operand);
        EXPECT_EQ(const_cast<ITBFormattingRulesFilter*>(rule->GetNthFilter(0))->CanApply(fWrapper), c.applies ? kTrue : kFalse)
            << c.field << " " << c.operand << " " << c.value;
    }
}

TEST_F(TBFormattingRulesFilterTest, ARuleMatchesWithItsFilterCountOnlyWhenAllApplyAndKeepsThemInItsStream)
{
    InterfacePtr<ITBRuleData> rule(NewRule());
    EXPECT_EQ(rule->FilterCriteriaMatchCount(fWrapper), 0);
    rule->AddFilter(WideString("Brand"), ITBDSVFilter::kEquals, WideString("acme"));
    rule->AddFilter(WideString("Size"), ITBDSVFilter::kGreaterThan, WideString("0"));
    EXPECT_EQ(rule->FilterCriteriaMatchCount(fWrapper), 2);

    MemoryStream out;
    rule->ReadWriteToStream(&out);
    InterfacePtr<ITBRuleData> read(NewRule());
    MemoryStream in(out.GetBytes());
    read->ReadWriteToStream(&in);
    ASSERT_EQ(read->GetFilterCount(), 2);
    EXPECT_EQ(read->GetNthFilter(1)->GetField(), WideString("Size"));
    EXPECT_EQ(read->FilterCriteriaMatchCount(fWrapper), 2);

    read->AddFilter(WideString("Size"), ITBDSVFilter::kGreaterThan, WideString("10"));
    EXPECT_EQ(read->FilterCriteriaMatchCount(fWrapper), 0);
    rule->Copy(read);
    EXPECT_EQ(rule->GetFilterCount(), 3);
}

}  // namespace
