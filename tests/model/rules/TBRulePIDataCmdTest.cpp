// A placed rule's data carried from one page item onto others and taken off page items:
// record sets, rule name and packaged view, what a target without some of them keeps, the
// workspace's notice and undo.

#include "ModelHostTest.h"
#include "SubjectRecorder.h"

#include "ITBFormattingRulesMgr.h"
#include "ITBRecordSetsPersistData.h"
#include "ITBRuleFacade.h"
#include "ITBRulePersistData.h"
#include "TBID.h"
#include "TBRecordSet.h"
#include "TBRecordSets.h"

#include "commands/CmdUtils.h"
#include "commands/CommandProcessor.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/DocumentManager.h"
#include "layout/IBlackBoxCommands.h"
#include "layout/IBlackBoxData.h"
#include "layout/IDocument.h"
#include "layout/IHierarchy.h"
#include "layout/IPageList.h"
#include "layout/PageItemUtils.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelStartup.h"
#include "objectmodel/Resources.h"
#include "objectmodel/Utils.h"
#include "session/SessionIDs.h"
#include "testing/DocumentBuilder.h"

#include <vector>

namespace {

// An object that keeps record sets and black-box data but no rule data.
constexpr ClassID kRecordsOnlyTestClass{0xFE3F60};

using Bytes = std::vector<uint8>;

// What an item holds of a placed rule's data, comparable as a whole.
struct Held {
    // The defaults describe an item without any of the three interfaces. Tests fill this struct by
    // position, so a field added or moved in the middle changes what their expected values mean.
    int32 records = -1;  // -1: no record sets
    bool level = false;
    WideString name;
    uint64 revision = 0;
    WideString key;
    uint8 flags = 0;
    // Kept apart from the bytes because a missing entry and an entry without bytes both read as an
    // empty vector.
    bool hasBlock = false;
    Bytes block;

    // Compares field by field, so a field added later takes part in each comparison without
    // further work.
    bool operator==(const Held&) const = default;
};

class TBRulePIDataCmdTest : public ModelHostTest {
protected:
    TBRulePIDataCmdTest() : ModelHostTest("rulepidata") {}

    // Registers an object class with record sets and black-box data only. It must be known before
    // RecordsOnly creates an object of it.
    void HostStarted() override
    {
        PlugInResources resources{PluginID{0xFE3F60}, "Records only", {}, {}, {}, {}};
        resources.fClasses.push_back({kRecordsOnlyTestClass,
                                      kInvalidClass,
                                      {{IID_ITBRECORDSETSPERSISTDATA, kTBRecordSetsPersistDataImpl},
                                       {IID_IBLACKBOXDATA, kBlackBoxDataImpl}}});
        RegisterPlugInResources(resources);
    }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        DocumentBuilder builder;
        builder.Pages(1);
        fDocument = builder.Build();
        ASSERT_NE(fDocument, UIDRef::gNull);
        InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST);
        // New frames are hung below this parent on the first page.
        fLayer = PageItemUtils::GetPageItemParent(UIDRef(DB(), pages->GetNthPageUID(0)));
    }

    IDataBase* DB() const { return fDocument.GetDataBase(); }

    UIDRef Frame() { return PageItemUtils::CreateSplineItem(fLayer, PMRect(0, 0, 50, 50)); }
    // Created in the database alone, without a parent or a place on a page, which is enough for
    // commands that address items by UID.
    UIDRef RecordsOnly() { return UIDRef(DB(), DB()->NewUID(kRecordsOnlyTestClass)); }

    // A frame as a placed rule leaves it: records, a pagination level, the rule and a view.
    UIDRef Placed(const char* rule, int32 records, Bytes block)
    {
        // Builds the state in three steps, each through its own command. The fixed revision 7 and
        // key "key" differ from what the targets hold, so a test can see whether they were carried
        // along.
        const UIDRef item = Frame();
        TBRecordSets sets;
        sets.SetNumberOfRecords(records);
        TBRecordSet level;
        EXPECT_EQ(InterfacePtr<ITBRuleFacade>(item, IID_ITBRULEFACADE)->ProcessSetRecordSetsDataCmd(sets, &level),
                  kSuccess);
        SetRule(item, rule, 7, "key", 0);
        SetBlock(item, block);
        return item;
    }

    void SetRule(const UIDRef& item, const char* name, uint64 revision, const char* key, uint8 flags)
    {
        // The command carries a rule data object of its own: the values are set on it first, and
        // processing puts them on the item. Filled after processing they would have no effect.
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kTBSetRulePageItemDataCmdBoss, UIDList(item)));
        InterfacePtr<ITBRulePersistData> data(command, IID_ITBRULEPERSISTDATA);
        data->SetRuleName(WideString(name));
        data->SetRevisionNo(revision);
        data->SetUpdateKey(WideString(key));
        data->SetFlags(flags);
        ASSERT_EQ(CmdUtils::ProcessCommand(command), kSuccess);
    }

    static void SetBlock(const UIDRef& item, const Bytes& block)
    {
        // An empty block still makes an entry, so a caller that wants no entry at all has to
        // remove it.
        ASSERT_EQ(Utils<IBlackBoxCommands>()->AddEntry(item, kTBRuleBlackBoxKey, block), kSuccess);
    }

    static Held HeldBy(const UIDRef& item)
    {
        Held held;
        if (InterfacePtr<ITBRecordSetsPersistData> sets(item, IID_ITBRECORDSETSPERSISTDATA); sets) {
            // Asked first so that an item with the interface but no sets stays at -1 and is not
            // mistaken for one with zero records.
            if (sets->HasRecordSetsData()) held.records = sets->GetNumberOfRecords();
            // Only whether there is a pagination level is recorded, not what it holds.
            held.level = sets->GetPaginationLevel() != nullptr;
        }
        if (InterfacePtr<ITBRulePersistData> rule(item, IID_ITBRULEPERSISTDATA); rule) {
            held.name = rule->GetRuleName();
            held.revision = rule->GetRevisionNo();
            held.key = rule->GetUpdateKey();
            held.flags = rule->GetFlags();
        }
        if (InterfacePtr<IBlackBoxData> box(item, IID_IBLACKBOXDATA); box) {
            held.hasBlock = box->HasEntry(kTBRuleBlackBoxKey);
            held.block = box->GetEntry(kTBRuleBlackBoxKey);
        }
        return held;
    }

    ErrorCode Copy(const UIDRef& source, const UIDList& targets)
    {
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kTBCopyRulePIDataCmdBoss, targets));
        // The source travels in the command's UID data and the targets are its item list. The
        // source is not checked here, so a test can pass a null one and see the command refuse it.
        InterfacePtr<IUIDData>(command, IID_IUIDDATA)->Set(source);
        return CmdUtils::ProcessCommand(command);
    }

    // What the document's workspace announces on the page-item protocol.
    std::unique_ptr<SubjectRecorder> WorkspaceRecorder()
    {
        InterfacePtr<IDocument> document(fDocument, IID_IDOCUMENT);
        // Held in the fixture because the recorder gets only a bare pointer; the subject has to
        // live at least as long as the recorder.
        fWorkspace = InterfacePtr<ISubject>(document->GetDocWorkSpace(), IID_ISUBJECT);
        return std::make_unique<SubjectRecorder>(fWorkspace.get(), IID_IPAGEITEMCHANGE_PROTOCOL);
    }
    static std::vector<MessageID> Messages(const SubjectRecorder& recorder)
    {
        std::vector<MessageID> messages;
        // Takes only what was announced at once. Tests compare the whole vector, so a second or an
        // unexpected message fails them too.
        for (const auto& heard : recorder.Immediate()) messages.push_back(heard.fMessage);
        return messages;
    }

    UIDRef fDocument;
    UIDRef fLayer;
    InterfacePtr<ISubject> fWorkspace;
};

TEST_F(TBRulePIDataCmdTest, TheFacadeCarriesRecordsRuleNameAndViewButTheTargetKeepsItsRevisionAndUndoRestoresIt)
{
    const UIDRef source = Placed("Card", 3, {1, 2, 3});
    const UIDRef target = Frame();
    // The target gets a rule, revision, key and lock of its own, so each field shows whether it
    // was replaced or kept.
    SetRule(target, "Old", 4, "own", ITBRulePersistData::kRulePersistDataLocked);
    SetBlock(target, {9});
    const Held before = HeldBy(target);
    const auto heard = WorkspaceRecorder();

    // True runs the copy at once; false leaves it for the host's idle time.
    ASSERT_EQ(InterfacePtr<ITBRuleFacade>(source, IID_ITBRULEFACADE)->_ProcessOrScheduleCopyRulePIData(target, kTrue),
              kSuccess);
    // The 3 records, the level, the name and the block 1, 2, 3 come from the source. Revision 4,
    // key "own" and the lock are the target's; the source's 7 and "key" do not arrive.
    EXPECT_EQ(HeldBy(target), (Held{3, true, WideString("Card"), 4, WideString("own"),
                                    ITBRulePersistData::kRulePersistDataLocked, true, {1, 2, 3}}));
    EXPECT_EQ(Messages(*heard), std::vector<MessageID>{kTBRulePIDataCopiedMessage});
    EXPECT_EQ(CmdUtils::GetUndoStepName(DB()), PMString("kTBCopyRuleDataStringKey"));

    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    EXPECT_EQ(HeldBy(target), before);
}

TEST_F(TBRulePIDataCmdTest, AScheduledCopyReachesTheTargetOnceTheHostIsIdle)
{
    const UIDRef source = Placed("Card", 3, {1});
    const UIDRef target = Frame();
    const Held before = HeldBy(target);
    ASSERT_EQ(InterfacePtr<ITBRuleFacade>(source, IID_ITBRULEFACADE)->_ProcessOrScheduleCopyRulePIData(target, kFalse),
              kSuccess);
    // The call reports success although nothing has changed yet: it answers for the scheduling,
    // not for the copy.
    EXPECT_EQ(HeldBy(target), before);
    fHost->RunIdle();
    // A fresh frame has revision 0, an empty key and no flags, and it keeps them here as well.
    EXPECT_EQ(HeldBy(target), (Held{3, true, WideString("Card"), 0, WideString(), 0, true, {1}}));
}

// Closing the document before the host is idle takes the scheduled copy with it: it never
// runs on the database that went.
TEST_F(TBRulePIDataCmdTest, AScheduledCopyGoesWithItsClosedDocument)
{
    const UIDRef source = Placed("Card", 3, {1});
    const UIDRef target = Frame();
    // Commands may already be waiting, so the test counts from here and not from zero.
    const int32 queued = CommandProcessor::Get().CountScheduledCommands();
    ASSERT_EQ(InterfacePtr<ITBRuleFacade>(source, IID_ITBRULEFACADE)->_ProcessOrScheduleCopyRulePIData(target, kFalse),
              kSuccess);
    ASSERT_EQ(CommandProcessor::Get().CountScheduledCommands(), queued + 1);
    ASSERT_EQ(DocumentManager::Get().CloseDocument(fDocument), kSuccess);
    // The reference is dead after closing, so it is cleared before anything can use it.
    fDocument = UIDRef::gNull;
    EXPECT_EQ(CommandProcessor::Get().CountScheduledCommands(), queued);
    // Would run the copy now if it were still queued, with a source and a target that no longer
    // exist.
    fHost->RunIdle();
}

TEST_F(TBRulePIDataCmdTest, EachTargetTakesWhatItCanHoldAndAnEmptySourceViewLeavesNone)
{
    // A source without a view block, and one whose block holds no bytes.
    const UIDRef withoutBlock = Placed("Card", 2, {});
    // Placed has added an entry without bytes; removing it gives the first of the two sources,
    // while the second keeps its empty entry.
    ASSERT_EQ(Utils<IBlackBoxCommands>()->RemoveEntry(withoutBlock, kTBRuleBlackBoxKey), kSuccess);
    const UIDRef emptyBlock = Placed("Card", 2, {});

    for (const UIDRef& source : {withoutBlock, emptyBlock}) {
        const UIDRef frame = Frame();
        SetBlock(frame, {9});
        const UIDRef recordsOnly = RecordsOnly();
        SetBlock(recordsOnly, {8});
        UIDList targets(frame);
        targets.Append(recordsOnly.GetUID());

        ASSERT_EQ(Copy(source, targets), kSuccess);
        // Both sources lead to the same result: the frame's old block 9 is taken away and no empty
        // entry is left in its place.
        EXPECT_EQ(HeldBy(frame), (Held{2, true, WideString("Card"), 0, WideString(), 0, false, {}}));
        // Without rule data only the records come over; its own block stays.
        EXPECT_EQ(HeldBy(recordsOnly), (Held{2, true, WideString(), 0, WideString(), 0, true, {8}}));
    }
}

TEST_F(TBRulePIDataCmdTest, ASourceWithoutRuleDataFailsAndChangesNoTarget)
{
    const UIDRef target = Placed("Card", 3, {1});
    const Held before = HeldBy(target);
    // The first source could supply record sets but has no rule data. The command has to fail as a
    // whole and not carry over a part.
    for (const UIDRef& source : {RecordsOnly(), UIDRef::gNull}) {
        EXPECT_NE(Copy(source, UIDList(target)), kSuccess);
        EXPECT_EQ(HeldBy(target), before);
    }
}

TEST_F(TBRulePIDataCmdTest, DetachingTakesEveryPartOfTheRuleDataOffAndUndoBringsItBack)
{
    const UIDRef placed = Placed("Card", 3, {1, 2});
    const UIDRef bare = Frame();
    // Named no rule but stamped: the stamp must come back on undo too.
    const UIDRef stamped = Frame();
    // Revision 5 and the lock without a rule name: code that took an empty name for "nothing to
    // remove" would pass this item by.
    SetRule(stamped, "", 5, "", ITBRulePersistData::kRulePersistDataLocked);
    const UIDRef recordsOnly = RecordsOnly();
    SetBlock(recordsOnly, {8});
    const std::vector<UIDRef> items{placed, bare, stamped, recordsOnly};
    std::vector<Held> before;
    UIDList list(DB());
    for (const UIDRef& item : items) {
        before.push_back(HeldBy(item));
        list.Append(item.GetUID());
    }
    // Attached after the items are built, so the messages of their own commands are not counted.
    const auto heard = WorkspaceRecorder();

    InterfacePtr<ITBFormattingRulesMgr> rules(fDocument, IID_ITBFORMATTINGRULESMGR);
    ASSERT_EQ(rules->ProcessDeleteRulePIData(list), kSuccess);
    // Lock and update key are the item's, not the rule's: they stay.
    EXPECT_EQ(HeldBy(placed), (Held{-1, false, WideString(), 0, WideString("key"), 0, false, {}}));
    EXPECT_EQ(HeldBy(bare), before[1]);
    // Only the revision changes here, from 5 to 0; the lock remains.
    EXPECT_EQ(HeldBy(stamped), (Held{-1, false, WideString(), 0, WideString(), ITBRulePersistData::kRulePersistDataLocked,
                                     false, {}}));
    // Without rule data the block is not treated as a rule's view, so it stays, just as it does
    // when copying.
    EXPECT_EQ(HeldBy(recordsOnly), (Held{-1, false, WideString(), 0, WideString(), 0, true, {8}}));
    // One message for the whole list of four items, not one for each.
    EXPECT_EQ(Messages(*heard), std::vector<MessageID>{kTBRulePIDataDeletedMessage});
    EXPECT_EQ(CmdUtils::GetUndoStepName(DB()), PMString("0x53500kTBDetachRuleMenuStringKey"));

    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    // Checks the items one by one, with the index in the message, because each lost something
    // different.
    for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(HeldBy(items[i]), before[i]) << i;

    // Nothing listed: nothing changes and nothing is announced.
    heard->fHeard.clear();
    EXPECT_EQ(rules->ProcessDeleteRulePIData(UIDList(DB())), kSuccess);
    EXPECT_TRUE(heard->fHeard.empty());
}

TEST_F(TBRulePIDataCmdTest, RemovingAllRuleDataOfItemsAlsoTakesTheirRecordsAndView)
{
    const UIDRef placed = Placed("Card", 3, {1, 2});
    InterfacePtr<ITBFormattingRulesMgr> rules(fDocument, IID_ITBFORMATTINGRULESMGR);
    ASSERT_EQ(rules->DeleteAllRuleData(UIDList(placed)), kSuccess);
    // Unlike detaching, this also clears the update key: "key" is gone here, where
    // ProcessDeleteRulePIData leaves it on the item.
    EXPECT_EQ(HeldBy(placed), (Held{-1, false, WideString(), 0, WideString(), 0, false, {}}));
}

}  // namespace
