// Rule boxes whose fields of one data source all show gone records: deleted and counted,
// or only counted; mixed boxes kept; master spreads after document spreads; a failed
// deletion is neither counted nor left in the global error code.

#include "ModelHostTest.h"

#include "ITBPageItemData.h"
#include "ITBProject.h"
#include "ITBRuleFacade.h"
#include "ITBRulePersistData.h"
#include "ITBTagBoundsAttrData.h"
#include "TBDeletedRecordItems.h"
#include "TBField.h"
#include "../project/TBTestProjects.h"
#include "TBPageItemIteration.h"
#include "TBProject.h"
#include "TBRecord.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "commands/ICommandHistory.h"
#include "database/IDataBase.h"
#include "layout/FrameUtils.h"
#include "layout/IHierarchy.h"
#include "layout/IMasterSpreadList.h"
#include "layout/IPageItemLock.h"
#include "layout/PageItemCommandUtils.h"
#include "layout/PageItemUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"
#include "testing/DocumentBuilder.h"
#include "user/HeadlessUser.h"

#include "layout/IDeleteCleanup.h"
#include "layout/ISpread.h"
#include "layout/ISpreadList.h"
#include "layout/LayoutIDs.h"
#include "layout/PageCommandUtils.h"
#include "objectmodel/Boss.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Resources.h"

#include <initializer_list>
#include <utility>

namespace {

// A plug-in of the test's own: groups that refuse to be deleted while `gRefuseDeletion` is
// set, through a clean-up command that fails.
bool gRefuseDeletion = false;
// The document the failing clean-up command aims at. SetUp has to set it before a test raises the
// flag, since the clean-up object is handed no document.
UIDRef gDocument;

// The head is a static inside the function, so it is ready on the first call whatever the order in
// which other static objects are initialised.
InterfaceFactory*& RefusingFactoryList()
{
    static InterfaceFactory* head = nullptr;
    return head;
}

constexpr PluginID kRefusingPluginID{0x7E40};
constexpr ImplementationID kRefusingCleanupImpl{0x7E41};

// Hooks into the deletion of a group. The flag is read on each call, so a test can switch refusal
// on and off for a group that already exists.
class RefusingCleanup : public CPMUnknown<IDeleteCleanup> {
public:
    explicit RefusingCleanup(IPMUnknown* boss) : CPMUnknown<IDeleteCleanup>(boss) {}
    // A null result means there is nothing to run first, and the deletion goes ahead. Otherwise
    // the returned command fails, and the group's deletion fails with it.
    ICommand* GetPreDeleteCommand(ICommand*, IScrapItem*) override
    {
        // The document itself refuses to be deleted.
        return gRefuseDeletion ? PageItemCommandUtils::CreateDeleteUIDsCmd(UIDList(gDocument)) : nullptr;
    }
    ICommand* GetPostDeleteCommand(ICommand*) override { return nullptr; }
};

const PlugInResources& RefusingResources()
{
    // The clean-up interface is added to the group boss, so the refusal works on groups, such as
    // those RuleBox makes, and not on single frames. The implementation ID must be the one given
    // to the macro below.
    static const PlugInResources resources{
        kRefusingPluginID, "refusing", {}, {{kGroupItemBoss, {{IID_IDELETECLEANUP, kRefusingCleanupImpl}}}}, {}, {}};
    return resources;
}

PlugIn* RefusingPlugIn()
{
    // Static because callers keep only a pointer. The same plug-in object serves every test in the
    // process.
    static PlugIn plugIn(&RefusingResources, &RefusingFactoryList);
    return &plugIn;
}

}  // namespace

TZ_DEFINE_IMPLEMENTATION_(RefusingFactoryList, RefusingCleanup, kRefusingCleanupImpl, nullptr)

class TBDeletedRecordItemsTest : public ModelHostTest {
protected:
    TBDeletedRecordItemsTest() : ModelHostTest("deleted") {}

    std::vector<PlugIn*> ExtraPlugIns() const override { return {RefusingPlugIn()}; }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        // The flag is global and outlives a test, so one that stopped early with it raised would
        // otherwise make later deletions fail.
        gRefuseDeletion = false;
        // Data source A gets one live record and one marked deleted. The tests also use the key
        // "missing", which is never added, and the sources "B" and "C", which are not opened here.
        InterfacePtr<ITBProject> project(OpenTestProject("A"), IID_ITBPROJECT);
        auto* a = dynamic_cast<TBProject*>(project.get());
        ASSERT_TRUE(a);
        a->AddRecord(new TBRecord("live"));
        auto* gone = new TBRecord("gone");
        gone->SetSynchroniseStatus(ITBRecord::kDeleted);
        a->AddRecord(gone);
        fDocument = fBuilder.Pages(1).Build();
        ASSERT_TRUE(fDocument.GetDataBase());
        gDocument = fDocument;
    }

    IDataBase* DB() const { return fDocument.GetDataBase(); }
    // The first page of the document's first spread, or of a master spread of its own.
    UIDRef FirstPage(bool master)
    {
        UID spread = kInvalidUID;
        if (master) {
            // The master spread is made on first use and shared by later calls in the same test.
            // Each test has a fixture of its own, so the UID starts out invalid again.
            if (fMaster == kInvalidUID) {
                InterfacePtr<ICommand> command(PageCommandUtils::CreateNewMasterSpreadCmd(
                    fDocument, 1, PMString("B", PMString::kDontTranslateDuringCall),
                    PMString("Master", PMString::kDontTranslateDuringCall)));
                EXPECT_EQ(CmdUtils::ProcessCommand(command), kSuccess);
                fMaster =
                    command->GetItemList()->Length() == 1 ? command->GetItemList()->GetRef(0).GetUID() : kInvalidUID;
            }
            spread = fMaster;
        } else {
            InterfacePtr<ISpreadList> spreads(fDocument, IID_ISPREADLIST);
            spread = spreads ? spreads->GetNthSpreadUID(0) : kInvalidUID;
        }
        InterfacePtr<ISpread> pages(DB(), spread, IID_ISPREAD);
        return UIDRef(DB(), pages ? pages->GetNthPageUID(0) : kInvalidUID);
    }
    // A frame showing the field "Name" of record `key` of data source `source`.
    UIDRef Field(const char* source, const char* key, bool master = false)
    {
        // Frames are 20 wide and start 30 apart, at 20, 50, 80 and so on, so they never overlap.
        // They hang on the page's item parent, not on the page itself.
        const UIDRef frame = FrameUtils::CreateSpline(PageItemUtils::GetPageItemParent(FirstPage(master)),
                                                      PMRect(fNext, 40, fNext + 20, 60));
        fNext += 30;
        InterfacePtr<ITBPageItemData> data(frame, IID_ITBPAGEITEMDATA);
        EXPECT_TRUE(data);
        if (!data) return frame;
        data->SetType(ITBPageItemData::kFieldFrame);
        // The source and key are stored as plain text and need not name anything that exists. This
        // is how the tests make fields of unopened sources and absent records.
        data->SetProjectName(source);
        data->SetFieldName("Name");
        data->SetUniqueIdentifier(key);
        return frame;
    }
    // A group of the frames with a formatting rule applied to it.
    UIDRef RuleBox(std::initializer_list<UIDRef> frames)
    {
        UIDList items(DB());
        // The frames must share a spread to be grouped, so a box takes either master fields or
        // page fields. Braced lists are evaluated left to right, so the fields are created in the
        // order written.
        for (const UIDRef& frame : frames) items.Append(frame.GetUID());
        InterfacePtr<ICommand> command(PageItemCommandUtils::CreateGroupCmd(items));
        EXPECT_EQ(CmdUtils::ProcessCommand(command), kSuccess);
        const UIDRef group = command->GetItemList()->GetRef(0);
        // The rule goes on the group and not on its frames, so the group as a whole is what gets
        // judged.
        ApplyRule(group);
        return group;
    }
    // Returns void because ASSERT_TRUE needs that. It also takes a single frame, which makes a
    // rule box without a group.
    static void ApplyRule(const UIDRef& item)
    {
        InterfacePtr<ITBRuleFacade> rules(item, IID_ITBRULEFACADE);
        ASSERT_TRUE(rules);
        InterfacePtr<ITBRulePersistData>(rules, IID_ITBRULEPERSISTDATA)->SetRuleName(WideString(std::u16string_view(u"Product")));
    }
    // Asks the database about the UID, so it can be used on an item that has been deleted.
    bool Exists(const UIDRef& item) const { return DB()->IsValidUID(item.GetUID()); }
    // Runs over the whole document for source A. The count is passed on by reference and added to,
    // so the result is the starting value plus the boxes found.
    int32 Remove(bool16 countOnly, int32 count = 0)
    {
        EXPECT_EQ(TBDeletedRecordItems::RemovePageItemsThatContainOnlyDeletedRecords(fDocument, "A", count, countOnly),
                  kSuccess);
        return count;
    }

    DocumentBuilder fBuilder;
    UIDRef fDocument;
    int32 fNext = 20;
    UID fMaster = kInvalidUID;
};

TEST_F(TBDeletedRecordItemsTest, BoxesOfOnlyGoneRecordsAreDeletedAndCountedMixedOnesKept)
{
    // Dead although it holds a "live" field, because that one belongs to B and only fields of A
    // are weighed. A key without a record counts as gone, just like a deleted record.
    const UIDRef dead = RuleBox({Field("A", "gone"), Field("A", "missing"), Field("B", "live")});
    const UIDRef mixed = RuleBox({Field("A", "gone"), Field("A", "live")});
    // Without a field of A there is nothing to judge the box by, so it stays.
    const UIDRef otherSource = RuleBox({Field("B", "gone")});
    const UIDRef nested = Field("A", "gone");
    ApplyRule(nested);
    // The holder is kept for its live field, but the frame inside it has a rule of its own and is
    // judged separately.
    const UIDRef holder = RuleBox({nested, Field("A", "live"), Field("B", "x")});
    const UIDRef noRule = Field("A", "gone");

    // The two boxes are the dead one and the nested frame: 5 + 2 = 7. Nothing may be deleted yet,
    // which the loop below checks.
    EXPECT_EQ(Remove(kTrue, 5), 7) << "count-only adds to what the caller passed";
    for (const UIDRef& item : {dead, mixed, otherSource, nested, holder, noRule}) EXPECT_TRUE(Exists(item));

    // Starts from zero and must agree with the count-only run. The frame without a rule survives
    // even though its record is gone.
    EXPECT_EQ(Remove(kFalse), 2);
    EXPECT_FALSE(Exists(dead));
    EXPECT_FALSE(Exists(nested)) << "a kept box is looked into";
    EXPECT_TRUE(Exists(mixed));
    EXPECT_TRUE(Exists(otherSource));
    EXPECT_TRUE(Exists(holder));
    EXPECT_TRUE(Exists(noRule));
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);
}

// A damaged document's tree that goes round in a loop is walked once and the user told; one
// deeper than any stack is walked whole.
TEST_F(TBDeletedRecordItemsTest, ALoopIsWalkedOnceAndReportedAndADeepTreeWhole)
{
    const UIDRef dead = RuleBox({Field("A", "gone")});
    const UIDRef layer = PageItemUtils::GetPageItemParent(FirstPage(false));
    // Bare groups made straight in the database and linked by hand. They carry no rule, so they
    // add nothing to the counts.
    const UID outer = DB()->NewUID(kGroupItemBoss);
    const UID inner = DB()->NewUID(kGroupItemBoss);
    InterfacePtr<IHierarchy>(layer, IID_IHIERARCHY)->AddChild(outer);
    InterfacePtr<IHierarchy>(DB(), outer, IID_IHIERARCHY)->AddChild(inner);
    // The outer group inside the inner one, and still on the layer: a loop below the layer.
    InterfacePtr<IHierarchy>(DB(), inner, IID_IHIERARCHY)->AddChild(outer);
    // The parent link is set back by hand: going up from the outer group leads to the layer, while
    // going down leads through the inner group to the outer one again.
    InterfacePtr<IHierarchy>(DB(), outer, IID_IHIERARCHY)->SetParentUID(layer.GetUID());
    InterfacePtr<IHierarchy>(layer, IID_IHIERARCHY)->AddChild(outer);
    // Drops earlier alerts, so that the single one expected below can only come from this walk.
    HeadlessUser::Get().ClearRecord();
    // The dead box is still counted, so the loop neither ends the walk early nor makes it count
    // twice.
    EXPECT_EQ(Remove(kTrue), 1);
    auto alerts = HeadlessUser::Get().GetRecord(UserEventKind::kAlert);
    // Fatal, because the next line reads the first alert.
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts[0].fText.GetUTF8String().find("is damaged: a page item lies inside itself"), std::string::npos)
        << alerts[0].fText.GetUTF8String();

    // Hangs a chain of 200000 groups, each inside the one before, under the inner group. A walk
    // that recursed once per level would run out of stack. The loop is still in place, so both
    // kinds of damage are met in one run.
    UID parent = inner;
    for (int32 i = 0; i < 200000; ++i) {
        const UID group = DB()->NewUID(kGroupItemBoss);
        InterfacePtr<IHierarchy>(DB(), parent, IID_IHIERARCHY)->AddChild(group);
        parent = group;
    }
    EXPECT_EQ(Remove(kFalse), 1);
    EXPECT_FALSE(Exists(dead));
}

TEST_F(TBDeletedRecordItemsTest, MasterSpreadsComeAfterDocumentSpreads)
{
    // The master's box is created first, so order of creation cannot be what puts it last.
    const UIDRef onMaster = RuleBox({Field("A", "gone", true)});
    const UIDRef onPage = RuleBox({Field("A", "missing")});
    ASSERT_TRUE(onMaster.GetDataBase());
    // Clears away the steps that built the boxes, leaving only the deletions to be undone.
    CmdUtils::DiscardHistory(DB());

    EXPECT_EQ(Remove(kFalse), 2);
    EXPECT_FALSE(Exists(onMaster));
    EXPECT_FALSE(Exists(onPage));
    // Undoing the last deletion brings back the master's box: it was deleted last.
    InterfacePtr<ICommandHistory> history(GetExecutionContextSession(), IID_ICOMMANDHISTORY);
    ASSERT_TRUE(history);
    // A single undo takes back a single deletion. If the document spreads came last, the page's
    // box would return instead.
    ASSERT_EQ(history->Undo(fDocument), kSuccess);
    EXPECT_TRUE(Exists(onMaster));
    EXPECT_FALSE(Exists(onPage));
}

TEST_F(TBDeletedRecordItemsTest, NothingHappensWhenTheDataSourceIsNotOpen)
{
    // Source C is not open, so its records cannot be looked up. That must not be taken for their
    // being gone, or closing a data source would cost the user every box that shows it.
    const UIDRef dead = RuleBox({Field("C", "gone")});
    int32 count = 3;
    EXPECT_EQ(TBDeletedRecordItems::RemovePageItemsThatContainOnlyDeletedRecords(fDocument, "C", count, kFalse),
              kSuccess);
    // The caller's count is left as passed, and the call still reports success.
    EXPECT_EQ(count, 3);
    EXPECT_TRUE(Exists(dead));
}

TEST_F(TBDeletedRecordItemsTest, AFailedDeletionIsNotCountedAndLeavesNoErrorCode)
{
    const UIDRef refusing = RuleBox({Field("A", "gone")});
    gRefuseDeletion = true;
    // Called on the one item first, since its result tells directly that the deletion failed. The
    // failed command must not leave its error in the global code, where it would affect commands
    // that follow.
    EXPECT_FALSE(TBDeletedRecordItems::DeletePageItemIfNecessary(refusing, "A", kFalse));
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);
    // The pass over the document reports success as well, which Remove checks, and leaves the
    // refused box out of the count.
    EXPECT_EQ(Remove(kFalse), 0);
    EXPECT_TRUE(Exists(refusing));
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);

    // The same box goes once the flag is down, so the refusal was the only thing that kept it.
    gRefuseDeletion = false;
    EXPECT_EQ(Remove(kFalse), 1);
    EXPECT_FALSE(Exists(refusing));
}

// Fields placed in the text of a rule box count as much as fields on its frames.
TEST_F(TBDeletedRecordItemsTest, FieldsInTheTextOfARuleBoxCount)
{
    // Builds an object holding the data of one field marker. The returned pointer holds its own
    // reference, so the object outlives the local one.
    auto marker = [](int16 type, const char* key) {
        InterfacePtr<ITBTagBoundsAttrData> data(
            static_cast<ITBTagBoundsAttrData*>(CreateObject(kTBTagBoundsAttrBoss, IID_ITBTAGBOUNDSATTRDATA)));
        EXPECT_TRUE(data);
        data->SetType(type);
        data->SetFieldName("Name");
        data->SetUniqueIdentifier(key);
        data->SetProjectName("A");
        return InterfacePtr<IPMUnknown>(data, IID_ITBTAGBOUNDSATTRDATA);
    };
    constexpr textchar kMarker = 0xFEFF;
    // Each marker takes one character, so they stand at 0, 2, 4 and 6, the positions the runs
    // below are given. The first field encloses "a", the second "b".
    const std::u16string text{kMarker, u'a', kMarker, u' ', kMarker, u'b', kMarker};
    DocumentBuilder builder;
    // A document of its own, apart from the fixture's. Runs belong to the text frame named before
    // them: the first frame shows a gone and a missing record, the second a gone and a live one.
    const UIDRef document = builder.Pages(1)
                                .TextFrame(0, PMRect(20, 20, 200, 100), WideString(text))
                                .Run(0, 1, {marker(ITBTagBoundsAttrData::eFieldStart, "gone")})
                                .Run(2, 1, {marker(ITBTagBoundsAttrData::eFieldEnd, "gone")})
                                .Run(4, 1, {marker(ITBTagBoundsAttrData::eFieldStart, "missing")})
                                .Run(6, 1, {marker(ITBTagBoundsAttrData::eFieldEnd, "missing")})
                                .TextFrame(0, PMRect(20, 120, 200, 200), WideString(text))
                                .Run(0, 1, {marker(ITBTagBoundsAttrData::eFieldStart, "gone")})
                                .Run(2, 1, {marker(ITBTagBoundsAttrData::eFieldEnd, "gone")})
                                .Run(4, 1, {marker(ITBTagBoundsAttrData::eFieldStart, "live")})
                                .Run(6, 1, {marker(ITBTagBoundsAttrData::eFieldEnd, "live")})
                                .Build();
    ASSERT_TRUE(document.GetDataBase());
    const UIDRef dead = builder.GetFrame(0);
    const UIDRef mixed = builder.GetFrame(1);
    // The rule sits on the text frame itself, so there is no group here and the fields are found
    // through the text alone.
    ApplyRule(dead);
    ApplyRule(mixed);

    int32 count = 0;
    // Called directly because Remove works on the fixture's document.
    EXPECT_EQ(TBDeletedRecordItems::RemovePageItemsThatContainOnlyDeletedRecords(document, "A", count, kFalse),
              kSuccess);
    EXPECT_EQ(count, 1);
    EXPECT_FALSE(document.GetDataBase()->IsValidUID(dead.GetUID()));
    EXPECT_TRUE(document.GetDataBase()->IsValidUID(mixed.GetUID()));
}

TEST_F(TBDeletedRecordItemsTest, UniqueKeysAreTheReachableRecordsAsMet)
{
    const UIDRef group = RuleBox({Field("A", "live"), Field("A", "missing"), Field("C", "live"), Field("A", "live")});
    // Starts with an entry that must disappear: the search replaces the list and does not append
    // to it.
    K2Vector<PMString> keys{PMString("stale")};
    InterfacePtr<IHierarchy> hierarchy(group, IID_IHIERARCHY);
    EXPECT_TRUE(TBPageItemIteration::FindUniqueKeys(keys, hierarchy.get()));
    // The missing key and the one from unopened C are left out, but "live" appears twice. The list
    // is not freed of duplicates, so a caller that needs each key once has to see to it.
    EXPECT_EQ(keys, (K2Vector<PMString>{PMString("live"), PMString("live")}));
}
