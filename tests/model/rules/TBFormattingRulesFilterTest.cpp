// Rule filters tested against a real product: text compared in lower case, numbers with the
// host's tolerance, regular expressions as written matching either case; and a rule's match
// count over its filters, kept through its stream.

#include "../text/TextProjectFixture.h"

#include "ITBFormattingRuleSetMgr.h"
#include "ITBFormattingRulesFilter.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBPreferences.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProductGroupWrapperFactory.h"
#include "ITBRuleData.h"
#include "TBID.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/MemoryStream.h"
#include "objectmodel/Boss.h"
#include "objectmodel/ObjectModel.h"
#include "session/ISession.h"

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Tests filters and rule ranking against one real product with Brand "Acme", Size 1.000000001 and
// an empty Note. The first two tests use free-standing rule data and need no document; the others
// call MakeStory first, since their rules and sets are reached from a document's root. They go
// from a single filter to a rule's count, then to the order a set gives its rules, for rules
// embedded in the document and for rules kept in a storage folder. fWrapper is the group on top,
// and its first record wrapper is the product that rules for one record are matched with.
class TBFormattingRulesFilterTest : public TextProjectFixture {
protected:
    TBFormattingRulesFilterTest() : TextProjectFixture("rulefilters") {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TextProjectFixture::SetUp());
        // Size lies 0.000000001 above 1, close enough for the host's tolerance to take it as
        // equal, while as text it would differ from "1".
        ASSERT_NO_FATAL_FAILURE(MakeProject({"Brand", "Size", "Note"}, {{"K1", "Acme", "1.000000001", ""}}));
        // Makes Size compare as a number; the record's content is created only after the type is
        // set.
        Definition("Size")->SetType(ITBFieldDefinition::kNumeric);
        Record(0)->CreateRegularFieldsFormattedContent();
        InterfacePtr<ITBProductGroupWrapperFactory> factory(fProject, IID_ITBPRODUCTGROUPWRAPPERFACTORY);
        ASSERT_TRUE(factory);
        // The fixture owns this reference and releases it in TearDown; the wrappers obtained
        // through it are borrowed.
        fWrapper = factory->QueryWrapperForRecords(InterfacePtr<ITBRecordList>(fProject, IID_ITBRECORDLIST));
        ASSERT_TRUE(fWrapper);
    }
    void TearDown() override
    {
        if (fWrapper) fWrapper->Release();
        TextProjectFixture::TearDown();
    }
    // Returns a rule that belongs to no document, with a reference the caller must take over, as
    // the tests do by putting it straight into an InterfacePtr.
    static ITBRuleData* NewRule()
    {
        return static_cast<ITBRuleData*>(CreateObject(kTBFreeRuleBoss, IID_ITBRULEDATA));
    }

    ITBProductGroupWrapper* fWrapper = nullptr;
};

TEST_F(TBFormattingRulesFilterTest, EachOperatorTestsTheNamedFieldOfTheProduct)
{
    // With Size 1.000000001 and value "1", equal and less-or-equal hold while not-equal and
    // less-than fail, all through the tolerance. A field the product lacks is not an empty one, so
    // "Colour" fails even kIsEmpty. A pattern that cannot be compiled, such as "(", simply does
    // not apply.
    const struct {
        const char* field;
        // A plain integer rather than the enum, so that the table can also hold the operands -1
        // and 11, which must never apply.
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
        // The pattern as written: "\A" is the letter, not the bell "\a" it would be lowered,
        // and a class of both cases does not repeat itself.
        {"Brand", ITBDSVFilter::kRegularExpression, "^\\ACME$", true},
        {"Brand", ITBDSVFilter::kRegularExpression, "^[A-Za-z]+$", true},
        // The language has no class shorthands: "\D" is the letter D, in either case.
        {"Brand", ITBDSVFilter::kRegularExpression, "^\\D+$", false},
        {"Brand", ITBDSVFilter::kRegularExpression, "(", false},
        {"Colour", ITBDSVFilter::kIsEmpty, "", false},
        {"Brand", -1, "Acme", false},
        {"Brand", 11, "Acme", false},
    };
    for (const auto& c : cases) {
        // A new rule for each row keeps the filter under test at index 0.
        InterfacePtr<ITBRuleData> rule(NewRule());
        rule->AddFilter(WideString(c.field), static_cast<ITBDSVFilter::eOperand>(c.operand), WideString(c.value));
        // The operand is kept as given, even an unknown one; it is CanApply that turns it down.
        EXPECT_EQ((*(rule->begin_filter() + 0))->GetOperand(), c.operand);
        EXPECT_EQ((*(rule->begin_filter() + 0))->CanApply(fWrapper), c.applies ? kTrue : kFalse)
            << c.field << " " << c.operand << " " << c.value;
    }
}

TEST_F(TBFormattingRulesFilterTest, ARuleMatchesWithItsFilterCountOnlyWhenAllApplyAndKeepsThemInItsStream)
{
    InterfacePtr<ITBRuleData> rule(NewRule());
    // A rule without filters counts 0, the same as a rule with a failing filter, so the count
    // alone does not tell the two apart.
    EXPECT_EQ(rule->FilterCriteriaMatchCount(fWrapper), 0);
    rule->AddFilter(WideString("Brand"), ITBDSVFilter::kEquals, WideString("acme"));
    rule->AddFilter(WideString("Size"), ITBDSVFilter::kGreaterThan, WideString("0"));
    // "Acme" equals "acme" in lower case and 1.000000001 is above 0, so both filters count.
    EXPECT_EQ(rule->FilterCriteriaMatchCount(fWrapper), 2);

    MemoryStream out;
    // The same call writes or reads depending on the stream: the empty one takes the rule's bytes,
    // the one built from those bytes gives them back.
    rule->ReadWriteToStream(&out);
    InterfacePtr<ITBRuleData> read(NewRule());
    MemoryStream in(out.GetBytes());
    read->ReadWriteToStream(&in);
    // Must hold before the second filter is reached by its position below.
    ASSERT_EQ(read->GetFilterCount(), 2);
    EXPECT_EQ((*(read->begin_filter() + 1))->GetField(), WideString("Size"));
    // The filters must still work after the round trip, not merely be present.
    EXPECT_EQ(read->FilterCriteriaMatchCount(fWrapper), 2);

    read->AddFilter(WideString("Size"), ITBDSVFilter::kGreaterThan, WideString("10"));
    // Two of the three filters still apply, but 1.000000001 is not above 10, and one failure
    // brings the count to 0 instead of 2.
    EXPECT_EQ(read->FilterCriteriaMatchCount(fWrapper), 0);
    // Copy replaces the filters and does not append: the target had 2 and the source has 3, so 3
    // remain and not 5.
    rule->Copy(read);
    EXPECT_EQ(rule->GetFilterCount(), 3);
}

// A set in the document chooses, for the product (Brand Acme, Size 1.000000001), the rule
// with most applying filters first, then the default; a rule without filters that is no
// default, and a rule for groups, are never chosen.
TEST_F(TBFormattingRulesFilterTest, ARuleSetRanksItsFittingRulesAndRefusesToUpdateASetItDoesNotHold)
{
    ASSERT_NO_FATAL_FAILURE(MakeStory(""));
    InterfacePtr<ITBFormattingRulesMgr> rules(DB(), DB()->GetRootUID(), IID_ITBFORMATTINGRULESMGR);
    InterfacePtr<ITBFormattingRuleSetMgr> sets(DB(), DB()->GetRootUID(), IID_ITBFORMATTINGRULESETMGR);
    ASSERT_TRUE(rules && sets);
    auto make = [&](const char* name, std::vector<std::pair<const char*, const char*>> filters, bool isDefault,
                    ITBRuleData::eRuleUsage usage) {
        UIDRef rule;
        ASSERT_EQ(rules->P_ProcessNewRuleCmd(WideString(name), &rule), kSuccess);
        InterfacePtr<ITBRuleData> data(NewRule());
        data->SetName(WideString(name));
        data->SetUsage(usage);
        // The field decides the operator: Size is tested as greater than the value, every other
        // field as equal to it.
        for (const auto& [field, value] : filters)
            data->AddFilter(WideString(field), std::string(field) == "Size" ? ITBDSVFilter::kGreaterThan : ITBDSVFilter::kEquals,
                            WideString(value));
        ASSERT_EQ(rules->P_ProcessUpdateRuleDataCmd(rule, data, nullptr), kSuccess);
    };
    const auto record = ITBRuleData::eOncePerRecord;
    make("Default", {}, true, record);
    make("Plain", {}, false, record);
    make("One", {{"Brand", "acme"}}, false, record);
    // Both apply, since "Acme" equals "ACME" without case and 1.000000001 is above 0.5, which
    // gives a count of 2 and the first place.
    make("Two", {{"Brand", "ACME"}, {"Size", "0.5"}}, false, record);
    // Brand is "Acme", so this filter fails and the rule is left out altogether, unlike "Plain",
    // which has no filter to fail.
    make("Missed", {{"Brand", "Other"}}, true, record);
    // The filter would fit, but the usage is for groups, so the rule must not turn up for a single
    // record.
    make("Group", {{"Brand", "acme"}}, true, ITBRuleData::eOncePerGroup);
    K2Vector<WideString> members;
    // "one" is spelled unlike the rule "One", and "Gone" names no rule: the first must still be
    // found, the second passed over.
    for (const char* name : {"Default", "Plain", "one", "Two", "Missed", "Group", "Gone"})
        members.push_back(WideString(name));
    ASSERT_EQ(sets->P_UpdateRuleSet(-1, WideString("Cards"), members), kSuccess);
    ASSERT_TRUE(sets->SetExists(WideString("Cards")));
    // The single product below the group; rules used once per record are matched with this
    // wrapper, not with fWrapper.
    ITBProductGroupWrapper* product = fWrapper->GetFirstRecordWrapper();
    ASSERT_TRUE(product);
    ASSERT_EQ(product->GetType(), 0);

    K2Vector<WideString> matched;
    sets->GetMatchedRuleList(WideString("Cards"), product, matched);
    // Counts of 2 and 1 put "Two" before "one", then "Default" and "Plain" follow with 0. The list
    // carries the set's spelling, hence "one".
    std::string order;
    for (const WideString& name : matched) order += name.GetUTF8String() + " ";
    // Rules without filters stand behind the matches, in the order of the set; a rule whose
    // filter fails is no default; a name differing in case finds the rule all the same.
    EXPECT_EQ(order, "Two one Default Plain ");
    InterfacePtr<ITBRuleData> best(sets->QueryBestRule(WideString("Cards"), product));
    ASSERT_TRUE(best);
    EXPECT_EQ(best->GetName(), WideString("Two"));
    // Choosing a rule takes the set's name exactly, so "cards" finds nothing, although reading a
    // set's members further down ignores case.
    EXPECT_FALSE(InterfacePtr<ITBRuleData>(sets->QueryBestRule(WideString("cards"), product)));
    // The top node is a group, and no rule of the set is for that group.
    EXPECT_FALSE(InterfacePtr<ITBRuleData>(sets->QueryBestRule(WideString("Cards"), fWrapper)));

    PMString error;
    EXPECT_EQ(sets->UpdateRuleSet(WideString("Nowhere"), members, error), kFailure);
    EXPECT_NE(error.GetUTF8String().find("rule set not found"), std::string::npos) << error.GetUTF8String();
    // The refused update must not have created the set it could not find.
    EXPECT_EQ(sets->P_GetRuleSetCount(), 1);
    K2Vector<WideString> two;
    two.push_back(WideString("Two"));
    // An update replaces the whole list: seven members become one.
    ASSERT_EQ(sets->UpdateRuleSet(WideString("Cards"), two, error), kSuccess);
    K2Vector<WideString> now;
    ASSERT_EQ(sets->P_GetRuleSetRulesList(WideString("CARDS"), now), kSuccess);
    EXPECT_EQ(now.size(), 1u);
}

// A run over many products keeps what the set's names found from one product to the next:
// a rule edited or renamed (through its command or in place), removed and brought back, or
// a set changed between two matches is matched as it is now.
TEST_F(TBFormattingRulesFilterTest, ARuleSetMatchesItsRulesAsTheyAreNowAfterEditsRemovalsAndUndo)
{
    ASSERT_NO_FATAL_FAILURE(MakeStory(""));
    InterfacePtr<ITBFormattingRulesMgr> rules(DB(), DB()->GetRootUID(), IID_ITBFORMATTINGRULESMGR);
    InterfacePtr<ITBFormattingRuleSetMgr> sets(DB(), DB()->GetRootUID(), IID_ITBFORMATTINGRULESETMGR);
    ASSERT_TRUE(rules && sets);
    // Returns an owning pointer, so the temporary passed to the update command lives until that
    // call is done.
    auto data = [](const char* name, std::vector<const char*> brands, bool isDefault) {
        InterfacePtr<ITBRuleData> made(NewRule());
        made->SetName(WideString(name));
        made->SetUsage(ITBRuleData::eOncePerRecord);
        for (const char* brand : brands) made->AddFilter(WideString("Brand"), ITBDSVFilter::kEquals, WideString(brand));
        return made;
    };
    std::vector<UIDRef> made;
    // "Narrow" has two filters that fit and "Wide" one, so the ranking reverses their order in the
    // set; "Fallback" has none and comes last.
    for (auto [name, brands, isDefault] : {std::tuple{"Wide", std::vector<const char*>{"acme"}, false},
                                           std::tuple{"Narrow", std::vector<const char*>{"acme", "ACME"}, false},
                                           std::tuple{"Fallback", std::vector<const char*>{}, true}}) {
        UIDRef rule;
        ASSERT_EQ(rules->P_ProcessNewRuleCmd(WideString(name), &rule), kSuccess);
        ASSERT_EQ(rules->P_ProcessUpdateRuleDataCmd(rule, data(name, brands, isDefault), nullptr), kSuccess);
        // Kept in order of creation, so made[1] is "Narrow".
        made.push_back(rule);
    }
    K2Vector<WideString> members;
    for (const char* name : {"Wide", "Narrow", "Fallback"}) members.push_back(WideString(name));
    ASSERT_EQ(sets->P_UpdateRuleSet(-1, WideString("Cards"), members), kSuccess);
    ITBProductGroupWrapper* product = fWrapper->GetFirstRecordWrapper();
    ASSERT_TRUE(product);
    // Matches afresh on every call, always with the same product, so any difference between two
    // calls comes from the rules or the set.
    auto order = [&] {
        K2Vector<WideString> matched;
        sets->GetMatchedRuleList(WideString("Cards"), product, matched);
        std::string text;
        for (const WideString& name : matched) text += name.GetUTF8String() + " ";
        return text;
    };
    ASSERT_EQ(order(), "Narrow Wide Fallback ");
    // The second call has the results of the first to build on and must give the same answer; the
    // edits that follow then have something outdated to expose.
    ASSERT_EQ(order(), "Narrow Wide Fallback ");

    // Its second filter now wants "other". All filters must apply, so "Narrow" drops out instead
    // of falling back to a count of 1.
    ASSERT_EQ(rules->P_ProcessUpdateRuleDataCmd(made[1], data("Narrow", {"acme", "other"}, false), nullptr), kSuccess);
    EXPECT_EQ(order(), "Wide Fallback ");
    // Undo changes the rule without a new update command, and the next match must notice that too.
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    EXPECT_EQ(order(), "Narrow Wide Fallback ");

    // Gives the document's own rule, so the edits below act in place and no command announces
    // them.
    InterfacePtr<ITBRuleData> wide(rules->P_QueryRuleByName(WideString("Wide")));
    ASSERT_TRUE(wide);
    wide->RemoveFilterByIndex(0);
    // "Wide" has lost its only fitting filter and stays out of every result from here on.
    wide->AddFilter(WideString("Brand"), ITBDSVFilter::kEquals, WideString("other"));
    EXPECT_EQ(order(), "Narrow Fallback ");
    InterfacePtr<ITBRuleData> narrow(rules->P_QueryRuleByName(WideString("Narrow")));
    ASSERT_TRUE(narrow);
    // Renaming in place leaves the set alone, which goes on naming "Narrow" and no longer finds a
    // rule by that name.
    narrow->SetName(WideString("Slim"));
    EXPECT_EQ(order(), "Fallback ");
    // Back under a name that differs from the set's only in case: found again.
    narrow->SetName(WideString("NARROW"));
    // The result shows the set's "Narrow" and not the rule's "NARROW".
    EXPECT_EQ(order(), "Narrow Fallback ");

    K2Vector<WideString> gone;
    gone.push_back(WideString("Fallback"));
    ASSERT_EQ(rules->P_ProcessDeleteRulesCmd(gone), kSuccess);
    // "Wide" still fails its filter, so with "Fallback" deleted a single name is left.
    EXPECT_EQ(order(), "Narrow ");
    // Undoes the deletion, the last command; the edits made in place were no commands and stay.
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    EXPECT_EQ(order(), "Narrow Fallback ");

    // Only the default is left to choose: the rule chosen is the document's own again.
    K2Vector<WideString> fallback;
    fallback.push_back(WideString("Fallback"));
    // Addresses the set by name instead of by index and leaves "Fallback" as its only member.
    sets->P_UpdateRuleSetRulesList(WideString("Cards"), fallback);
    EXPECT_EQ(order(), "Fallback ");
    InterfacePtr<ITBRuleData> best(sets->QueryBestRule(WideString("Cards"), product));
    ASSERT_TRUE(best);
    // A free-standing copy would have no database; the same reference as the named rule then
    // proves that it is the very object.
    EXPECT_TRUE(best->HasDataBase());
    EXPECT_EQ(::GetUIDRef(best), rules->P_GetRuleUIDRef(WideString("Fallback")));
}

// A document whose rules live in a storage ranks the rules of the storage's set folder the
// same way, reading each rule from its file.
TEST_F(TBFormattingRulesFilterTest, AStorageSetRanksTheRulesOfItsFolder)
{
    ASSERT_NO_FATAL_FAILURE(MakeStory(""));
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    ASSERT_TRUE(preferences);
    // A home that is already set is kept; the path is read back below, so the folder is made in
    // whichever home applies.
    if (preferences->GetProjectHome().IsEmpty())
        preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(fSandbox)));
    IDFile home;
    ASSERT_TRUE(FileUtils::PMStringToIDFile(preferences->GetProjectHome(), home));
    // The storage is a folder named like it under "Formatting Rules" in the project home, created
    // here before the document is pointed to it.
    std::filesystem::create_directories(home.GetPath() / "Formatting Rules" / "Shop");
    InterfacePtr<ITBFormattingRulesMgr> rules(DB(), DB()->GetRootUID(), IID_ITBFORMATTINGRULESMGR);
    InterfacePtr<ITBFormattingRuleSetMgr> sets(DB(), DB()->GetRootUID(), IID_ITBFORMATTINGRULESETMGR);
    ASSERT_TRUE(rules && sets);
    ASSERT_EQ(sets->ProcessSetRuleSetCmd(PMString("Shop")), kSuccess);
    // Guards the test's purpose: with rules still embedded, everything below would go through the
    // document and not the storage.
    ASSERT_FALSE(rules->EmbedInDocument());
    auto make = [&](const char* name, std::vector<const char*> brands, bool isDefault) {
        PMString error;
        // Storage rules are handled through the rule object itself and not a reference into a
        // database, and failures are explained in the error text.
        InterfacePtr<ITBRuleData> rule(rules->QueryNewRule(WideString(name), error));
        ASSERT_TRUE(rule) << error.GetUTF8String();
        InterfacePtr<ITBRuleData> data(NewRule());
        data->SetName(WideString(name));
        data->SetUsage(ITBRuleData::eOncePerRecord);
        for (const char* brand : brands) data->AddFilter(WideString("Brand"), ITBDSVFilter::kEquals, WideString(brand));
        // Stores the content in the rule; matching later reads it from there.
        ASSERT_EQ(rules->UpdateRuleData(rule, data, error), kSuccess) << error.GetUTF8String();
    };
    make("Default", {}, true);
    make("Plain", {}, false);
    make("One", {"acme"}, false);
    make("Two", {"acme", "ACME"}, false);
    K2Vector<WideString> members;
    // "Gone" has no rule behind it and must be passed over, as it is in a document's set.
    for (const char* name : {"Default", "Plain", "One", "Two", "Gone"}) members.push_back(WideString(name));
    PMString error;
    ASSERT_EQ(sets->AddRuleSet(WideString("Cards"), members, error), kSuccess) << error.GetUTF8String();
    // Asking whether a set exists ignores case here too.
    ASSERT_TRUE(sets->SetExists(WideString("cards")));
    ITBProductGroupWrapper* product = fWrapper->GetFirstRecordWrapper();
    ASSERT_TRUE(product);

    K2Vector<WideString> matched;
    sets->GetMatchedRuleList(WideString("Cards"), product, matched);
    std::string order;
    for (const WideString& name : matched) order += name.GetUTF8String() + " ";
    // Two fitting filters, then one, then the rules without filters in the set's order, just as
    // for rules in the document.
    EXPECT_EQ(order, "Two One Default Plain ");
    InterfacePtr<ITBRuleData> best(sets->QueryBestRule(WideString("Cards"), product));
    ASSERT_TRUE(best);
    EXPECT_EQ(best->GetName(), WideString("Two"));
    // A set the storage does not hold gives null and not a rule from some other set.
    EXPECT_FALSE(InterfacePtr<ITBRuleData>(sets->QueryBestRule(WideString("Shelf"), product)));
}

}  // namespace
