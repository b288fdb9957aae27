// The companion pagination module narrowing a rule set's matches down to the rules its
// pagination rules allow for a product: best first still, the module's own list per product
// before its list for every product, and nothing at all when it allows nothing.

#include "../text/TextProjectFixture.h"
#include "PaginationModuleDouble.h"
#include "PaginationUtilsStandIn.h"

#include "ITBDSVFilter.h"
#include "ITBDebugUtils.h"
#include "ITBFormattingRuleSetMgr.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBPreferences.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProductGroupWrapperFactory.h"
#include "ITBRuleData.h"
#include "TBID.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "commands/CmdUtils.h"
#include "objectmodel/ObjectModel.h"
#include "session/ISession.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

class TBFormattingRuleSetMgrPaginationTest : public TextProjectFixture {
protected:
    TBFormattingRuleSetMgrPaginationTest() : TextProjectFixture("rulesetpagination") {}
    std::vector<PlugIn*> ExtraPlugIns() const override { return {PaginationModuleDouble::GetPlugIn()}; }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TextProjectFixture::SetUp());
        // Cleared before anything is matched, so that a list from elsewhere cannot narrow the
        // first result here.
        PaginationUtilsStandIn::ClearRules();
        ASSERT_NO_FATAL_FAILURE(MakeProject({"Brand"}, {{"K1", "Acme"}, {"K2", "Other"}}));
        InterfacePtr<ITBProductGroupWrapperFactory> factory(fProject, IID_ITBPRODUCTGROUPWRAPPERFACTORY);
        ASSERT_TRUE(factory);
        // The raw pointer carries a reference this fixture owns; TearDown gives it back.
        fWrapper = factory->QueryWrapperForRecords(InterfacePtr<ITBRecordList>(fProject, IID_ITBRECORDLIST));
        ASSERT_TRUE(fWrapper);
        ASSERT_NO_FATAL_FAILURE(MakeStory(""));
        fRules = InterfacePtr<ITBFormattingRulesMgr>(DB(), DB()->GetRootUID(), IID_ITBFORMATTINGRULESMGR);
        fSets = InterfacePtr<ITBFormattingRuleSetMgr>(DB(), DB()->GetRootUID(), IID_ITBFORMATTINGRULESETMGR);
        ASSERT_TRUE(fRules && fSets);
        // Matching K1 "Two" ranks first, then "Acme", then the default; K2 only the default.
        MakeRule("Default", {}, true);
        MakeRule("Acme", {"acme"}, false);
        // Both filters fit "Acme" because text compares without regard to case, so this rule
        // counts two applying filters against one for "Acme". For K2, "Other", both fail and the
        // rule drops out.
        MakeRule("Two", {"acme", "ACME"}, false);
        K2Vector<WideString> members;
        for (const char* name : {"Default", "Acme", "Two"}) members.push_back(WideString(name));
        // Index -1 adds a new set. Its members stand in the reverse of K1's expected ranking, so a
        // result that merely followed the set's order would be noticed.
        ASSERT_EQ(fSets->P_UpdateRuleSet(-1, WideString("Cards"), members), kSuccess);
    }
    void TearDown() override
    {
        PaginationUtilsStandIn::ClearRules();
        // The managers are let go before the base takes its fixture down, so no reference into the
        // document is still held then.
        fSets = InterfacePtr<ITBFormattingRuleSetMgr>();
        fRules = InterfacePtr<ITBFormattingRulesMgr>();
        // Still null when SetUp stopped before the wrapper was made.
        if (fWrapper) fWrapper->Release();
        TextProjectFixture::TearDown();
    }

    // Works in two steps: one command creates the rule under its name, then a free-standing data
    // object is filled and a second command writes its content into that rule.
    void MakeRule(const char* name, const std::vector<const char*>& brands, bool isDefault)
    {
        UIDRef rule;
        ASSERT_EQ(fRules->P_ProcessNewRuleCmd(WideString(name), &rule), kSuccess);
        InterfacePtr<ITBRuleData> data(static_cast<ITBRuleData*>(CreateObject(kTBFreeRuleBoss, IID_ITBRULEDATA)));
        data->SetName(WideString(name));
        // Makes the rule one for single products; a rule for groups would not be considered for
        // them.
        data->SetUsage(ITBRuleData::eOncePerRecord);
        for (const char* brand : brands) data->AddFilter(WideString("Brand"), ITBDSVFilter::kEquals, WideString(brand));
        // A null new name leaves the rule's name as it is.
        ASSERT_EQ(fRules->P_ProcessUpdateRuleDataCmd(rule, data, nullptr), kSuccess);
    }
    // Finds the product whose record for the first field has this key, or null. The pointer is
    // borrowed from fWrapper: callers neither release it nor keep it past TearDown.
    ITBProductGroupWrapper* Product(const char* key) const
    {
        for (int32 i = 0; i < fWrapper->Length(); ++i) {
            ITBProductGroupWrapper* product = fWrapper->GetByIndex(i);
            if (product->GetRecordForFieldByIndex(0)->GetUniqueIdentifier() == PMString(key)) return product;
        }
        return nullptr;
    }
    // Joins the names with a blank after each, so one comparison covers order, number and
    // spelling; an empty string means no rule was left.
    std::string Matched(const char* key) const
    {
        K2Vector<WideString> matched;
        fSets->GetMatchedRuleList(WideString("Cards"), Product(key), matched);
        std::string order;
        for (const WideString& name : matched) order += name.GetUTF8String() + " ";
        return order;
    }
    std::string Best(const char* key) const
    {
        // The query hands over a reference, which the InterfacePtr releases; null means no rule
        // was chosen and is told apart as "(none)".
        InterfacePtr<ITBRuleData> best(fSets->QueryBestRule(WideString("Cards"), Product(key)));
        return best ? best->GetName().GetUTF8String() : "(none)";
    }

    ITBProductGroupWrapper* fWrapper = nullptr;
    InterfacePtr<ITBFormattingRulesMgr> fRules;
    InterfacePtr<ITBFormattingRuleSetMgr> fSets;
};

TEST_F(TBFormattingRuleSetMgrPaginationTest, TheModulesAllowedRulesNarrowTheMatchesBestFirst)
{
    // Matched and Best pass the product on without a null check, so both keys must be found first.
    ASSERT_TRUE(Product("K1") && Product("K2"));
    // Without pagination rules for the set the module allows all it lists.
    EXPECT_EQ(Matched("K1"), "Two Acme Default ");
    EXPECT_EQ(Matched("K2"), "Default ");

    struct Case {
        std::vector<std::string> everyProduct;
        // Empty means that K1 gets no list of its own and falls back to the one for every product.
        std::vector<std::string> forK1;
        const char* k1;
        const char* bestK1;
        const char* k2;
    };
    // The last row shows that K1's own list replaces the general one and is not merged with it: of
    // "Two Acme Default " only "Default" stays. K2 matches "Default" alone, the general list
    // allows only "Acme", and nothing is left.
    const Case cases[] = {
        {{"Default", "Acme"}, {}, "Acme Default ", "Acme", "Default "},
        // Names compare exactly, and a rule the set does not hold is no match.
        {{"acme", "Default", "Extra"}, {}, "Default ", "Default", "Default "},
        {{"Default"}, {"Two"}, "Two ", "Two", "Default "},
        {{"Acme"}, {"Default"}, "Default ", "Default", ""},
    };
    for (const Case& c : cases) {
        // Without this a list for K1 from an earlier row would still decide the later ones.
        PaginationUtilsStandIn::ClearRules();
        PaginationUtilsStandIn::AllowRules("Cards", c.everyProduct);
        // Not called for an empty list, since registering an empty list forbids every rule instead
        // of leaving the choice open.
        if (!c.forK1.empty()) PaginationUtilsStandIn::AllowRules("Cards", c.forK1, "K1");
        EXPECT_EQ(Matched("K1"), c.k1) << c.k1;
        EXPECT_EQ(Best("K1"), c.bestK1) << c.k1;
        EXPECT_EQ(Matched("K2"), c.k2) << c.k1;
    }
}

TEST_F(TBFormattingRuleSetMgrPaginationTest, AnEmptyAllowedListReturnsNothingThoughRulesMatched)
{
    // A registered empty list differs from none at all: none lets every match through, this one
    // lets through not even the rule without filters.
    PaginationUtilsStandIn::AllowRules("Cards", {});
    EXPECT_EQ(Matched("K1"), "");
    EXPECT_EQ(Best("K1"), "(none)");
    // The list of another set does not reach this one.
    PaginationUtilsStandIn::ClearRules();
    PaginationUtilsStandIn::AllowRules("Shelf", {});
    EXPECT_EQ(Best("K1"), "Two");
}

// The module hands its list for a set out again to the next product: a member the set gains,
// by a command or by undoing its removal, is allowed at once.
TEST_F(TBFormattingRuleSetMgrPaginationTest, TheAllowedListFollowsTheSetsMembersThroughUndo)
{
    // Three filters fit K1, so this rule will lead the ranking, but only once the set names it;
    // until then the matches stay as they were.
    MakeRule("New", {"acme", "Acme", "ACME"}, false);
    // Updating by the set's own index replaces its members, where -1 would add another set.
    const int32 cards = fSets->P_GetRuleSetIndex(WideString("Cards"));
    const auto update = [&](const std::vector<const char*>& names) {
        K2Vector<WideString> members;
        for (const char* name : names) members.push_back(WideString(name));
        return fSets->P_UpdateRuleSet(cards, WideString("Cards"), members);
    };
    // This match comes before any change so that the module has already made its list; otherwise
    // the later checks could not catch an outdated one.
    EXPECT_EQ(Matched("K1"), "Two Acme Default ");
    ASSERT_EQ(update({"Default", "Acme", "Two", "New"}), kSuccess);
    EXPECT_EQ(Matched("K1"), "New Two Acme Default ");
    EXPECT_EQ(Matched("K2"), "Default ");
    // Takes back only the change of members; the rule "New" stays in the document.
    CmdUtils::Undo(DB());
    EXPECT_EQ(Matched("K1"), "Two Acme Default ");
    ASSERT_EQ(update({"Default", "Acme"}), kSuccess);
    EXPECT_EQ(Matched("K1"), "Acme Default ");
    CmdUtils::Undo(DB());
    EXPECT_EQ(Matched("K1"), "Two Acme Default ");
    EXPECT_EQ(Best("K1"), "Two");
}

TEST_F(TBFormattingRuleSetMgrPaginationTest, TheDebugLogSaysWhichMatchesThePaginationRulesAllow)
{
    PaginationUtilsStandIn::AllowRules("Cards", {"Default", "Acme"});
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    // The log is written to the project home, so this must point to the sandbox before logging
    // starts; the file is read from there below.
    preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(fSandbox)));
    Utils<ITBDebugUtils> log;
    // Logging is on for a single match only, so the lines looked for come from that one run.
    log->SetLogging(kTrue);
    EXPECT_EQ(Matched("K1"), "Acme Default ");
    log->SetLogging(kFalse);
    std::ostringstream text;
    text << std::ifstream(fSandbox / "Tabrova Zodi Log.txt").rdbuf();
    const std::string logged = text.str();
    // Three rules match K1 and two are allowed, hence the counts 3 and 2; "Two" is the one turned
    // away.
    for (const char* line : {"matchList has 3 items", "paginationRulesMatches has 2 items", "usePaginationRuleMatches",
                             "looking for(Two) NOT FOUND in (Default,Acme,", "looking for(Acme) FOUND"})
        EXPECT_NE(logged.find(line), std::string::npos) << line << "\n" << logged;
}

}  // namespace
