// A document's rule set matched against many products gives, product by product, what each
// rule's own filter count gives: the rules a product need not test (their text equality
// names another value) are left out without changing a result, whatever the case of names
// and values, numeric fields, fields of one name twice, other operators, defaults and usages;
// and after a rule's edit and its undo the matches follow the rules as they are.

#include "../text/TextProjectFixture.h"

#include "ITBDSVFilter.h"
#include "ITBFormattingRuleSetMgr.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProductGroupWrapperFactory.h"
#include "ITBRuleData.h"
#include "TBID.h"

#include "commands/CmdUtils.h"
#include "objectmodel/ObjectModel.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct Filter {
    const char* field;
    ITBDSVFilter::eOperand operand;
    const char* value;
};

// The defaults make a snippet rule used once per record, which is a candidate for matching. The
// table in the test names a usage or type just for the rules meant to differ.
struct Rule {
    const char* name;
    std::vector<Filter> filters;
    ITBRuleData::eRuleUsage usage = ITBRuleData::eOncePerRecord;
    ITBRuleData::eRuleType type = ITBRuleData::eSnippet;
};

class TBFormattingRuleSetMgrMatchTest : public TextProjectFixture {
protected:
    TBFormattingRuleSetMgrMatchTest() : TextProjectFixture("rulesetmatch") {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TextProjectFixture::SetUp());
        // "Colour" twice, in two cases: a filter on either name tests both.
        ASSERT_NO_FATAL_FAILURE(MakeProject({"Brand", "Size", "Colour", "COLOUR", "Note"},
                                            {{"K1", "Acme", "2.0", "red", "blue", ""},
                                             {"K2", "ACME", "3", "Red", "red", "new"},
                                             {"K3", "Other", "02", "green", "", "old stock"},
                                             {"K4", "\u00C4cme", "2", "blue", "blue", ""},
                                             {"K5", "", "", "", "", ""},
                                             {"K6", "acme ", "2.5", "RED", "Green", "New"}}));
        // With a numeric Size, values are compared as numbers: K1's "2.0" meets filters for "2" as
        // well as "2.0". A shortcut that compared the texts would lose one of them.
        Definition("Size")->SetType(ITBFieldDefinition::kNumeric);
        // The formatted content is made after the type of Size is set, so that it is built from
        // the field as the rules will see it.
        for (int32 i = 0; i < 6; ++i) Record(i)->CreateRegularFieldsFormattedContent();
        InterfacePtr<ITBProductGroupWrapperFactory> factory(fProject, IID_ITBPRODUCTGROUPWRAPPERFACTORY);
        ASSERT_TRUE(factory);
        // The Query call hands over a reference, which this fixture keeps in a raw pointer and
        // gives back in TearDown.
        fWrapper = factory->QueryWrapperForRecords(InterfacePtr<ITBRecordList>(fProject, IID_ITBRECORDLIST));
        ASSERT_TRUE(fWrapper);
        ASSERT_NO_FATAL_FAILURE(MakeStory(""));
        fRules = InterfacePtr<ITBFormattingRulesMgr>(DB(), DB()->GetRootUID(), IID_ITBFORMATTINGRULESMGR);
        fSets = InterfacePtr<ITBFormattingRuleSetMgr>(DB(), DB()->GetRootUID(), IID_ITBFORMATTINGRULESETMGR);
        ASSERT_TRUE(fRules && fSets);
    }
    void TearDown() override
    {
        // The references are dropped before the base fixture takes down the project and document
        // they belong to. The wrapper is tested first because TearDown also runs when SetUp
        // stopped early.
        fSets = InterfacePtr<ITBFormattingRuleSetMgr>();
        fRules = InterfacePtr<ITBFormattingRulesMgr>();
        if (fWrapper) fWrapper->Release();
        TextProjectFixture::TearDown();
    }

    static InterfacePtr<ITBRuleData> DataOf(const Rule& rule)
    {
        // The rule data is a free object outside any document, used to carry values into the
        // update command. CreateObject returns it with one reference, which the InterfacePtr takes
        // over and releases.
        InterfacePtr<ITBRuleData> data(static_cast<ITBRuleData*>(CreateObject(kTBFreeRuleBoss, IID_ITBRULEDATA)));
        data->SetName(WideString(rule.name));
        data->SetType(rule.type);
        data->SetUsage(rule.usage);
        for (const Filter& filter : rule.filters)
            data->AddFilter(WideString(filter.field), filter.operand, WideString(filter.value));
        return data;
    }
    // Each rule is created by name and then filled by a second command. The set comes last because
    // it lists its members by name. An ASSERT in here ends just this function, so callers wrap it
    // in ASSERT_NO_FATAL_FAILURE.
    void MakeSet(const std::vector<Rule>& rules)
    {
        K2Vector<WideString> members;
        for (const Rule& rule : rules) {
            UIDRef made;
            ASSERT_EQ(fRules->P_ProcessNewRuleCmd(WideString(rule.name), &made), kSuccess);
            ASSERT_EQ(fRules->P_ProcessUpdateRuleDataCmd(made, DataOf(rule), nullptr), kSuccess);
            members.push_back(WideString(rule.name));
        }
        ASSERT_EQ(fSets->P_UpdateRuleSet(-1, WideString("Cards"), members), kSuccess);
    }

    // The set's matches as each rule alone answers for the product, best first.
    std::string Expected(ITBProductGroupWrapper* product) const
    {
        // The expected list is worked out without the set's own matching: each member is asked on
        // its own, with no rule left out beforehand. That makes it a fair measure for any shortcut
        // GetMatchedRuleList takes.
        K2Vector<WideString> names;
        fSets->GetRules(WideString("Cards"), names, nullptr);
        struct Kept {
            int32 count;
            bool16 isDefault;
            std::string name;
        };
        std::vector<Kept> kept;
        for (const WideString& name : names) {
            InterfacePtr<ITBRuleData> rule(fRules->QueryRuleByName(PMString(name), nullptr, nullptr));
            if (!rule) continue;
            // Either the type or the usage is enough. "Any" takes part through its type despite an
            // unknown usage, while "Unused" and "Shelf" stay out even for products whose brand
            // they name.
            const bool candidate =
                rule->GetType() == ITBRuleData::eDidizEdoruri || rule->GetUsage() == ITBRuleData::eOncePerRecord;
            if (!candidate) continue;
            const int32 count = rule->FilterCriteriaMatchCount(product);
            // A count of 0 drops a rule, except a default one, which stays as a fallback for every
            // product.
            if (count == 0 && !rule->IsDefaultRule()) continue;
            kept.push_back({count, rule->IsDefaultRule(), name.GetUTF8String()});
        }
        // Higher counts come first, and at equal counts a default rule goes behind the others. The
        // sort must be stable, since rules still level keep their order in the set, as Plain,
        // Lowered and Later do.
        std::stable_sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) {
            if (a.count != b.count) return a.count > b.count;
            return a.isDefault && !b.isDefault;
        });
        std::string text;
        for (const Kept& k : kept) text += k.name + " ";
        return text;
    }
    // Writes the names in the same form as Expected, trailing space included, so that the two
    // strings can be compared directly.
    std::string Matched(ITBProductGroupWrapper* product) const
    {
        K2Vector<WideString> matched;
        fSets->GetMatchedRuleList(WideString("Cards"), product, matched);
        std::string text;
        for (const WideString& name : matched) text += name.GetUTF8String() + " ";
        return text;
    }
    // Every product, twice over: the second pass finds what the first left kept.
    void ExpectEveryProductMatchedAsItsRulesSay(const char* when) const
    {
        // The pass is the outer loop, so all the products are matched once before the first is
        // asked again. A result kept for one product and handed to another would show.
        for (int pass = 0; pass < 2; ++pass)
            for (int32 i = 0; i < fWrapper->Length(); ++i) {
                ITBProductGroupWrapper* product = fWrapper->GetByIndex(i);
                EXPECT_EQ(Matched(product), Expected(product))
                    << when << ", product "
                    << product->GetRecordForFieldByIndex(0)->GetUniqueIdentifier().GetUTF8String();
            }
    }

    ITBProductGroupWrapper* fWrapper = nullptr;
    InterfacePtr<ITBFormattingRulesMgr> fRules;
    InterfacePtr<ITBFormattingRuleSetMgr> fSets;
};

TEST_F(TBFormattingRuleSetMgrMatchTest, EachProductGetsTheMatchesItsRulesAloneGive)
{
    using F = ITBDSVFilter;
    // Some rules come in pairs that a shortcut could treat differently: AcmeNew and NewAcme hold
    // the same two filters in opposite order, and Blue must find K1 through its second colour
    // field. Umlaut needs case folding beyond ASCII to meet K4, NoBrand looks for an empty value,
    // and Missing names a field the project lacks.
    const std::vector<Rule> rules = {
        {"Plain", {{"Brand", F::kEquals, "Acme"}}},
        {"Lowered", {{"brand", F::kEquals, "ACME"}}},
        {"Other", {{"Brand", F::kEquals, "other"}}},
        {"Spaced", {{"Brand", F::kEquals, "acme "}}},
        {"Umlaut", {{"Brand", F::kEquals, "\u00E4CME"}}},
        {"NoBrand", {{"Brand", F::kEquals, ""}}},
        {"SizeTwo", {{"Size", F::kEquals, "2"}}},
        {"SizeText", {{"Size", F::kEquals, "2.0"}}},
        {"Blue", {{"Colour", F::kEquals, "blue"}}},
        {"RedUpper", {{"COLOUR", F::kEquals, "RED"}}},
        {"Missing", {{"Weight", F::kEquals, "1"}}},
        {"AcmeNew", {{"Brand", F::kEquals, "acme"}, {"Note", F::kContains, "NEW"}}},
        {"NewAcme", {{"Note", F::kContains, "new"}, {"Brand", F::kEquals, "ACME"}}},
        {"NotAcme", {{"Brand", F::kNotEquals, "acme"}}},
        {"Stock", {{"Note", F::kContains, "stock"}}},
        {"BigSize", {{"Size", F::kGreaterThan, "2.2"}}},
        {"Fallback", {}},
        {"Unused", {{"Brand", F::kEquals, "acme"}}, ITBRuleData::eUsageUnknown},
        {"Shelf", {{"Brand", F::kEquals, "acme"}}, ITBRuleData::eOncePerGroup},
        {"Any", {{"Brand", F::kEquals, "Other"}}, ITBRuleData::eUsageUnknown, ITBRuleData::eDidizEdoruri},
        {"Later", {{"Brand", F::kEquals, "acme"}}},
        {"SecondFallback", {}},
    };
    ASSERT_NO_FATAL_FAILURE(MakeSet(rules));
    ExpectEveryProductMatchedAsItsRulesSay("as made");
    // The written-out lists guard against both sides being wrong alike. K1 matches Acme but has no
    // note, and AcmeNew is absent: one failed filter takes the whole rule out, it does not just
    // lower the count.
    EXPECT_EQ(Matched(fWrapper->GetByIndex(0)),
              "Plain Lowered SizeTwo SizeText Blue RedUpper Later Fallback SecondFallback ");
    // K2 has the brand and the note "new", so AcmeNew and NewAcme count two filters and come
    // before Plain, which counts one although it stands earlier in the set.
    EXPECT_EQ(Matched(fWrapper->GetByIndex(1)),
              "AcmeNew NewAcme Plain Lowered RedUpper BigSize Later Fallback SecondFallback ");

    // An edited rule is matched for its new value, and for its old one again after the undo.
    const UIDRef plain = fRules->P_GetRuleUIDRef(WideString("Plain"));
    // The matching above has already run for all products, so anything kept about the old value of
    // Plain has to be given up now.
    ASSERT_EQ(fRules->P_ProcessUpdateRuleDataCmd(plain, DataOf({"Plain", {{"Brand", F::kEquals, "OTHER"}}}), nullptr),
              kSuccess);
    ExpectEveryProductMatchedAsItsRulesSay("after the edit");
    // K3's brand is "Other", which the new value meets in another case. Plain leads the list
    // because it ties with the other single matches and stands first in the set.
    EXPECT_EQ(Matched(fWrapper->GetByIndex(2)).find("Plain"), 0u) << "K3: " << Matched(fWrapper->GetByIndex(2));
    // Undo changes the rule without a new update call, so the matching must notice this way of
    // changing too. The checks after the edit have meanwhile filled in results for "OTHER", which
    // would be stale now.
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    ExpectEveryProductMatchedAsItsRulesSay("after the undo");
    EXPECT_EQ(Matched(fWrapper->GetByIndex(2)).find("Plain"), std::string::npos);
}

}  // namespace
