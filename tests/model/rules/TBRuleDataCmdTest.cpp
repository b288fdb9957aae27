// The rule-data commands: a rule taking page items or one pagination attribute and the usage
// they say, stories naming their rule set, placed items taking rule data, and the choice of
// the rule storage, each with what it announces and undone.

#include "ModelHostTest.h"
#include "PaginationModuleDouble.h"
#include "SubjectRecorder.h"

#include "ITBAppliedRuleSet.h"
#include "ITBFormattingRuleSetMgr.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBRuleData.h"
#include "ITBRulePersistData.h"
#include "TBID.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/IBlackBoxData.h"
#include "layout/IDocument.h"
#include "objectmodel/IPointerData.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/IStringListData.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/IUIDListData.h"
#include "objectmodel/IWideStringData.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "session/ISession.h"
#include "session/ISubject.h"
#include "session/SessionIDs.h"
#include "testing/DocumentBuilder.h"

#include <string>
#include <vector>

namespace {

using Attributes = ITBPaginationPageItemAttributes;

// Drives the rule-data commands against a one-page document with three text frames and one rule
// named "Card". SetUp builds both, so a test starts with fRule in place and no attributes or
// snippet given to it. Tests fill a command's interfaces, process it, then compare the resulting
// state, the return code and the messages kept by SubjectRecorder objects, several of them also
// after an undo. Recorders have to exist before the command runs, since they are what collects its
// messages.
class TBRuleDataCmdTest : public ModelHostTest {
protected:
    TBRuleDataCmdTest() : ModelHostTest("ruledatacmd") {}
    // The double has to be loaded with the host, because the tests read and set pagination
    // attributes through PaginationModuleDouble::Of on frames and on the rule.
    std::vector<PlugIn*> ExtraPlugIns() const override { return {PaginationModuleDouble::GetPlugIn()}; }

    void SetUp() override
    {
        // A fatal assertion returns just from the function it stands in. The wrapper also stops
        // this SetUp, so no document is built on a host that failed to start.
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        fBuilder.Pages(1)
            .TextFrame(0, PMRect(36, 36, 136, 86), "one")
            .TextFrame(0, PMRect(150, 40, 250, 100), "two")
            .TextFrame(0, PMRect(40, 120, 90, 200), "three");
        fDocument = fBuilder.Build();
        ASSERT_NE(fDocument, UIDRef::gNull);
        // Creating the rule is a command of its own. A test that undoes once takes back its own
        // last command and keeps this rule.
        ASSERT_EQ(Rules()->P_ProcessNewRuleCmd(WideString("Card"), &fRule), kSuccess);
    }
    IDataBase* DB() const { return fDocument.GetDataBase(); }
    InterfacePtr<ITBFormattingRulesMgr> Rules() const
    {
        return InterfacePtr<ITBFormattingRulesMgr>(fDocument, IID_ITBFORMATTINGRULESMGR);
    }
    InterfacePtr<ITBRuleData> Rule() const { return InterfacePtr<ITBRuleData>(fRule, IID_ITBRULEDATA); }
    // Joins usage, group usage name, snippet flag, item type and group attribute with bars, as in
    // "2|Category|1|0x92100kTypeValueGroup|Category". The first three come from the rule data and
    // the last two from the pagination attributes, so a command that updates one side without the
    // other shows up.
    std::string Describe() const
    {
        InterfacePtr<ITBRuleData> rule(Rule());
        PaginationModuleDouble* own = PaginationModuleDouble::Of(fRule);
        return std::to_string(rule->GetUsage()) + "|" + rule->GetGroupUsageName().GetUTF8String() + "|" +
               std::to_string(rule->HasSnippet()) + "|" +
               own->GetIndexedAttribute(Attributes::kItemType).GetUTF8String() + "|" +
               own->GetIndexedAttribute(Attributes::kGroupUsageName).GetUTF8String();
    }
    // The set-rule-data command over the rule, with page items or else with strings.
    ErrorCode SetRuleData(const UIDList* items, const std::vector<const char*>& strings = {})
    {
        InterfacePtr<ICommand> command(
            CmdUtils::CreateCommand(kTBFormattingRulesSetRuleDataCmdBoss, UIDList(UIDRef(DB(), DB()->GetRootUID()))));
        // The rule travels as a raw pointer, so the local that holds its reference has to outlive
        // ProcessCommand.
        InterfacePtr<IPointerData> pointer(command, IID_IPOINTERDATA);
        InterfacePtr<ITBRuleData> rule(Rule());
        pointer->Set(rule.get());
        // With null items the command's UID list is left untouched, which is how a test asks for
        // the string form. The string list below is set in both forms, empty if none were given.
        if (items) InterfacePtr<IUIDListData>(command, IID_IUIDLISTDATA)->Set(*items);
        K2Vector<PMString> list;
        for (const char* text : strings) list.push_back(PMString(text));
        InterfacePtr<IStringListData>(command, IID_ISTRINGLISTDATA)->Set(list);
        return CmdUtils::ProcessCommand(command);
    }
    UIDList Frames(int32 count) const
    {
        UIDList items(DB());
        for (int32 i = 0; i < count; ++i) items.Append(fBuilder.GetFrame(i).GetUID());
        return items;
    }
    ISubject* Workspace() const
    {
        InterfacePtr<IDocument> document(fDocument, IID_IDOCUMENT);
        // The caller gets a raw pointer, so the reference is parked in fWorkspace to keep the
        // subject alive after this method returns. A further call replaces it.
        fWorkspace = InterfacePtr<ISubject>(document->GetDocWorkSpace(), IID_ISUBJECT);
        return fWorkspace.get();
    }
    // Message numbers in the order heard, from the recorder's immediate list. Comparing whole
    // vectors also catches a message sent twice.
    static std::vector<uint32> Messages(const SubjectRecorder& heard)
    {
        std::vector<uint32> out;
        for (const auto& h : heard.Immediate()) out.push_back(h.fMessage.Get());
        return out;
    }
    // Model changes reach observers when the command's step ends.
    static std::vector<uint32> ModelChanges(const SubjectRecorder& heard)
    {
        std::vector<uint32> out;
        for (const auto& h : heard.Lazy()) out.push_back(h.fMessage.Get());
        return out;
    }

    DocumentBuilder fBuilder;
    UIDRef fDocument;
    UIDRef fRule;
    // Mutable because the const method Workspace stores its reference here.
    mutable InterfacePtr<ISubject> fWorkspace;
};

TEST_F(TBRuleDataCmdTest, PageItemsGiveTheRuleTheirAttributesAndTheUsageTheirTypeSays)
{
    // The usage follows the item type. The group type gives usage 2 and keeps its group name; the
    // item type gives usage 1 and drops "Category". The third row's type is neither of the two: it
    // ends up stored as the item type, and its group name "Left" is dropped as well.
    const struct {
        const char* type;
        const char* group;
        std::string expected;
    } cases[] = {
        {Attributes::kTypeValueGroup, "Category", "2|Category|1|0x92100kTypeValueGroup|Category"},
        {Attributes::kTypeValueItem, "Category", "1||1|0x92100kTypeValueItem|"},
        {"0x92100kTypeValueFurniture", "Left", "1||1|0x92100kTypeValueItem|"},
    };
    for (const auto& c : cases) {
        // Only the first of the two frames is given attributes, so the expected text shows that
        // the rule takes them from the first item.
        PaginationModuleDouble* first = PaginationModuleDouble::Of(fBuilder.GetFrame(0));
        {
            // Set outside a command here, as a panel would within its own step.
            first->SetIndexedAttribute(Attributes::kItemType, c.type);
            first->SetIndexedAttribute(Attributes::kGroupUsageName, c.group);
            first->SetAttribute(PMString("0x92100kMinimumDepth"), PMString("12"));
        }
        // Taken after the frame's attributes are set but before the command, so it is the state
        // the undo at the end of the case has to bring back.
        const std::string before = Describe();
        // Created anew for each case, so it holds the messages of one command. They are compared
        // before the undo, which keeps whatever the undo announces out of the comparison.
        SubjectRecorder heard(Workspace(), IID_IPAGEITEMCHANGE_PROTOCOL);
        const UIDList items = Frames(2);
        ASSERT_EQ(SetRuleData(&items), kSuccess) << c.type;
        EXPECT_EQ(Describe(), c.expected) << c.type;
        // A key that plays no part in the usage has to be carried over too.
        PMString depth;
        EXPECT_TRUE(PaginationModuleDouble::Of(fRule)->GetAttribute(PMString("0x92100kMinimumDepth"), depth));
        EXPECT_EQ(depth.GetUTF8String(), "12");
        EXPECT_EQ(Messages(heard), std::vector<uint32>{0x535BF});
        ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
        EXPECT_EQ(Describe(), before) << c.type;
    }
}

TEST_F(TBRuleDataCmdTest, WithoutPageItemsOnlyAPairOfStringsSetsAnAttributeByKey)
{
    const std::string before = Describe();
    // One, three and no strings are not a key with a value: the command still succeeds, but the
    // rule must look the same afterwards.
    for (const std::vector<const char*>& strings :
         {std::vector<const char*>{"0x92100kMinimumDepth"}, std::vector<const char*>{"a", "b", "c"},
          std::vector<const char*>{}}) {
        EXPECT_EQ(SetRuleData(nullptr, strings), kSuccess) << strings.size();
        EXPECT_EQ(Describe(), before) << strings.size();
    }
    {
        // Guards the last check of this test: if the usage were already once per group, the final
        // "2" would not show that the command had worked it out.
        InterfacePtr<ITBRuleData> rule(Rule());
        ASSERT_NE(rule->GetUsage(), ITBRuleData::eOncePerGroup);
    }
    // Set directly on the rule, these attributes leave its usage and group name behind. The pair
    // passed next concerns another key, yet the command brings both into line, giving "2|Brand".
    // The snippet flag stays 0 since no page items were captured.
    PaginationModuleDouble::Of(fRule)->SetIndexedAttribute(Attributes::kItemType, Attributes::kTypeValueGroup);
    PaginationModuleDouble::Of(fRule)->SetIndexedAttribute(Attributes::kGroupUsageName, "Brand");
    ASSERT_EQ(SetRuleData(nullptr, {"0x92100kMinimumDepth", "20"}), kSuccess);
    PMString depth;
    EXPECT_TRUE(PaginationModuleDouble::Of(fRule)->GetAttribute(PMString("0x92100kMinimumDepth"), depth));
    EXPECT_EQ(depth.GetUTF8String(), "20");
    EXPECT_EQ(Describe(), "2|Brand|0|0x92100kTypeValueGroup|Brand");
}

TEST_F(TBRuleDataCmdTest, StoriesTakeTheRuleSetNameUpToOneThatCannotTakeIt)
{
    const UIDRef first = fBuilder.GetStory(0), third = fBuilder.GetStory(2);
    auto name = [](const UIDRef& story) {
        return InterfacePtr<ITBAppliedRuleSet>(story, IID_ITBAPPLIEDRULESET)->GetRuleSetName().GetUTF8String();
    };
    auto apply = [&](const UIDList& stories) {
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kTBFormattingRulesSetAppliedRuleSetCmdBoss, stories));
        InterfacePtr<IWideStringData>(command, IID_IWIDESTRINGDATA)->Set(WideString("Cards"));
        return CmdUtils::ProcessCommand(command);
    };
    // The order matters: the frame fails between two stories that could take the name, so an
    // untouched third story shows that the command stopped there.
    UIDList mixed(DB());
    mixed.Append(first.GetUID());
    mixed.Append(fBuilder.GetFrame(1).GetUID());  // a frame: no applied rule set
    mixed.Append(third.GetUID());
    EXPECT_EQ(apply(mixed), kFailure);
    // Clears the error of the expected failure so that it cannot carry over into the next command.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    EXPECT_EQ(name(third), "");

    // A story that is gone is passed over.
    UIDList gone(DB());
    // The missing UID stands between two live stories; both must be named for it to count as
    // passed over rather than as the end of the list.
    gone.Append(first.GetUID());
    gone.Append(UID(0x7ffffff0));
    gone.Append(third.GetUID());
    EXPECT_EQ(apply(gone), kSuccess);
    EXPECT_EQ(name(first), "Cards");
    EXPECT_EQ(name(third), "Cards");
}

TEST_F(TBRuleDataCmdTest, PlacedItemsWithoutRuleDataArePassedOverAndTheChangeIsAnnounced)
{
    // The unsuitable item comes first, so the frame after it is reached only if the command goes
    // on.
    UIDList items(DB());
    items.Append(DB()->GetRootUID());  // the document: no rule data of a page item
    items.Append(fBuilder.GetFrame(0).GetUID());
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kTBSetRulePageItemDataCmdBoss, items));
    InterfacePtr<ITBRulePersistData> data(command, IID_ITBRULEPERSISTDATA);
    data->SetRuleName(WideString("Card"));
    // One change is heard in two ways: lazily at the document under the rule-set protocol, and
    // immediately at the workspace under the page-item protocol, with the same message number.
    SubjectRecorder document(InterfacePtr<ISubject>(fDocument, IID_ISUBJECT).get(), IID_ITBFORMATTINGRULESETMGR);
    SubjectRecorder workspace(Workspace(), IID_IPAGEITEMCHANGE_PROTOCOL);
    ASSERT_EQ(CmdUtils::ProcessCommand(command), kSuccess);
    InterfacePtr<ITBRulePersistData> placed(fBuilder.GetFrame(0), IID_ITBRULEPERSISTDATA);
    EXPECT_EQ(placed->GetRuleName(), WideString("Card"));
    EXPECT_EQ(ModelChanges(document), std::vector<uint32>{0x535D0});
    EXPECT_EQ(Messages(workspace), std::vector<uint32>{0x535D0});
    // The interface fetched before the undo is read again after it, so the empty name is the
    // frame's restored value.
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    EXPECT_TRUE(placed->GetRuleName().empty());
}

TEST_F(TBRuleDataCmdTest, ChoosingTheStorageIsAnnouncedToTheSessionAndTheDocument)
{
    // Three listeners with three different messages: the session hears at once, while the document
    // hears lazily under the rules protocol and under the rule-set protocol.
    InterfacePtr<ISubject> session(GetExecutionContextSession(), IID_ISUBJECT);
    SubjectRecorder heardSession(session.get(), IID_ITBFORMATTINGRULESETMGR);
    SubjectRecorder rules(InterfacePtr<ISubject>(fDocument, IID_ISUBJECT).get(), IID_ITBFORMATTINGRULESMGR);
    SubjectRecorder sets(InterfacePtr<ISubject>(fDocument, IID_ISUBJECT).get(), IID_ITBFORMATTINGRULESETMGR);
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kTBFormattingRulesSetStoreInDocumentCmdBoss,
                                                           UIDList(UIDRef(DB(), DB()->GetRootUID()))));
    InterfacePtr<IStringData>(command, IID_ISTRINGDATA)->Set(PMString(""));
    ASSERT_EQ(CmdUtils::ProcessCommand(command), kSuccess);
    EXPECT_EQ(Messages(heardSession), std::vector<uint32>{0x535F4});
    EXPECT_EQ(ModelChanges(rules), std::vector<uint32>{0x535B6});
    EXPECT_EQ(ModelChanges(sets), std::vector<uint32>{0x535BC});
    EXPECT_TRUE(Rules()->EmbedInDocument());
}

TEST_F(TBRuleDataCmdTest, RenamingARuleReachesItsSetsAndPlacedItemsAsOneStep)
{
    K2Vector<WideString> members;
    members.push_back(WideString("Card"));
    InterfacePtr<ITBFormattingRuleSetMgr> sets(fDocument, IID_ITBFORMATTINGRULESETMGR);
    // No set exists yet, and with -1 the call adds one, as the first check of state() confirms.
    ASSERT_EQ(sets->P_UpdateRuleSet(-1, WideString("Cards"), members), kSuccess);
    {
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kTBSetRulePageItemDataCmdBoss, Frames(1)));
        InterfacePtr<ITBRulePersistData>(command, IID_ITBRULEPERSISTDATA)->SetRuleName(WideString("Card"));
        ASSERT_EQ(CmdUtils::ProcessCommand(command), kSuccess);
    }
    // Reads the rule's name from its three places: the rule, the first entry of the set and the
    // first frame. An empty set gives an empty middle part instead of an access past its end.
    auto state = [&] {
        K2Vector<WideString> listed;
        sets->P_GetRuleSetRulesList(WideString("Cards"), listed);
        InterfacePtr<ITBRulePersistData> placed(fBuilder.GetFrame(0), IID_ITBRULEPERSISTDATA);
        return Rule()->GetName().GetUTF8String() + "|" + (listed.empty() ? "" : listed[0].GetUTF8String()) + "|" +
               placed->GetRuleName().GetUTF8String();
    };
    ASSERT_EQ(state(), "Card|Card|Card");
    // Without a new name the sets hear nothing; with "Cost" they hear the same message as the
    // rules, and all three places change.
    const struct {
        const char* newName;
        std::vector<uint32> onSets;
        std::string after;
    } cases[] = {{nullptr, {}, "Card|Card|Card"}, {"Cost", {0x535B9}, "Cost|Cost|Cost"}};
    for (const auto& c : cases) {
        SubjectRecorder rules(InterfacePtr<ISubject>(fDocument, IID_ISUBJECT).get(), IID_ITBFORMATTINGRULESMGR);
        SubjectRecorder setsHeard(InterfacePtr<ISubject>(fDocument, IID_ISUBJECT).get(), IID_ITBFORMATTINGRULESETMGR);
        SubjectRecorder workspace(Workspace(), IID_IPAGEITEMCHANGE_PROTOCOL);
        // The edit is made on a free copy, so the document's rule changes through the command
        // alone.
        InterfacePtr<ITBRuleData> data(static_cast<ITBRuleData*>(CreateObject(kTBFreeRuleBoss, IID_ITBRULEDATA)));
        data->Copy(Rule());
        data->SetFunction(WideString("post()"));
        const WideString name(c.newName ? c.newName : "");
        // A null name pointer means no renaming, so the first case passes null and not its empty
        // string.
        ASSERT_EQ(Rules()->P_ProcessUpdateRuleDataCmd(fRule, data, c.newName ? &name : nullptr), kSuccess);
        EXPECT_EQ(state(), c.after);
        EXPECT_EQ(ModelChanges(rules), std::vector<uint32>{0x535B9});
        EXPECT_EQ(ModelChanges(setsHeard), c.onSets);
        EXPECT_EQ(Messages(workspace), std::vector<uint32>{0x535B9});
    }
    // One undo takes the new name back in all three places. The function stays "post()" because
    // the first case's command had already stored it.
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    EXPECT_EQ(state(), "Card|Card|Card");
    EXPECT_EQ(Rule()->GetFunction(), WideString("post()"));
}

TEST_F(TBRuleDataCmdTest, BlackBoxDataOfAStoryIsCopiedOntoFramesUnlessTheSourceIsGone)
{
    constexpr uint32 kKey = 0x53500;
    const UIDRef story = fBuilder.GetStory(0);
    InterfacePtr<IBlackBoxData> source(story, IID_IBLACKBOXDATA);
    ASSERT_TRUE(source);
    // Holds a zero and a 255, so a copy that treated the bytes as text would not match.
    const std::vector<uint8> packed{1, 2, 0, 255, 7};
    source->SetEntry(kKey, packed);
    // The targets are the command's own item list; the source goes in separately through IUIDData.
    auto copy = [&](const UIDRef& from, const UIDList& to) {
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kTBFormattingRulesCopyBlackBoxDataCmdBoss, to));
        InterfacePtr<IUIDData>(command, IID_IUIDDATA)->Set(from);
        return CmdUtils::ProcessCommand(command);
    };
    UIDList frames(DB());
    frames.Append(fBuilder.GetFrame(1).GetUID());
    frames.Append(fBuilder.GetFrame(2).GetUID());
    ASSERT_EQ(copy(story, frames), kSuccess);
    for (int32 i = 0; i < frames.Length(); ++i)
        EXPECT_EQ(InterfacePtr<IBlackBoxData>(frames.GetRef(i), IID_IBLACKBOXDATA)->GetEntry(kKey), packed);

    // A source that is gone changes nothing; one without data clears the targets'.
    EXPECT_EQ(copy(UIDRef(DB(), UID(0x7ffffff0)), frames), kSuccess);
    EXPECT_EQ(InterfacePtr<IBlackBoxData>(frames.GetRef(0), IID_IBLACKBOXDATA)->GetEntry(kKey), packed);
    ASSERT_EQ(copy(fBuilder.GetFrame(0), frames), kSuccess);
    EXPECT_FALSE(InterfacePtr<IBlackBoxData>(frames.GetRef(0), IID_IBLACKBOXDATA)->HasEntry(kKey));
    // The undo is checked on the second target and the clearing on the first, so both are looked
    // at.
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    EXPECT_EQ(InterfacePtr<IBlackBoxData>(frames.GetRef(1), IID_IBLACKBOXDATA)->GetEntry(kKey), packed);
    // A source without a database is an error, unlike a UID that is merely gone from a database.
    EXPECT_EQ(copy(UIDRef(nullptr, UID(5)), frames), kFailure);
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}

}  // namespace
