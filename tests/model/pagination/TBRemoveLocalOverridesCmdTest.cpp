// Removing a page's local overrides of master items: the chosen pairs leave the page's list
// (the master items show again) and their local items are deleted unless kept; a pair
// without a local item only leaves the list; one undo brings everything back.

#include "ModelHostTest.h"

#include "TBID.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/FrameUtils.h"
#include "layout/ILayerList.h"
#include "layout/IMasterOverrideList.h"
#include "layout/IMasterSpreadList.h"
#include "layout/IPageList.h"
#include "layout/ISpread.h"
#include "layout/PageCommandUtils.h"
#include "objectmodel/IBoolData.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/InterfacePtr.h"
#include "testing/DocumentBuilder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each test starts with three pairs in the page's override list: masters 0 and 1 with a local copy
// each, master 2 with none. Remove() runs the command on that page, while Count() and Local()
// query the page's list anew on each call, so they also show the state after an undo or redo.
class TBRemoveLocalOverridesCmdTest : public ModelHostTest {
protected:
    TBRemoveLocalOverridesCmdTest() : ModelHostTest("removelocaloverrides") {}

    void SetUp() override
    {
        ModelHostTest::SetUp();
        DocumentBuilder builder;
        fDocument = builder.Pages(1).Build();
        ASSERT_NE(fDocument, UIDRef::gNull);
        InterfacePtr<ICommand> newMaster(
            PageCommandUtils::CreateNewMasterSpreadCmd(fDocument, 1, PMString("A"), PMString("Master")));
        ASSERT_EQ(CmdUtils::ProcessCommand(newMaster), kSuccess);
        InterfacePtr<IMasterSpreadList> masters(fDocument, IID_IMASTERSPREADLIST);
        // The new master is found as the last one in the list, so nothing may add another master
        // between the command above and this line.
        const UIDRef masterSpread(DB(), masters->GetNthMasterSpreadUID(masters->GetMasterSpreadCount() - 1));
        InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST);
        fPage = pages->GetNthPageUID(0);
        InterfacePtr<ICommand> apply(
            PageCommandUtils::CreateApplyMasterSpreadCmd(UIDList(UIDRef(DB(), fPage)), masterSpread));
        ASSERT_EQ(CmdUtils::ProcessCommand(apply), kSuccess);
        InterfacePtr<ISpread> spread(masterSpread, IID_ISPREAD);
        InterfacePtr<ILayerList> layers(fDocument, IID_ILAYERLIST);
        // Page items hang on the spread's own layer, so the first document layer has to be
        // translated for this master spread before it can serve as a parent.
        const UIDRef layer(DB(), spread->GetSpreadLayerUID(layers->GetNthLayerUID(0)));
        for (int32 i = 0; i < 3; ++i)
            fMasters.push_back(FrameUtils::CreateSpline(layer, PMRect(36, 20 + 40 * i, 336, 50 + 40 * i)).GetUID());
        // The first two overridden with local copies, the third hidden without one.
        UIDList copied(DB());
        copied.Append(fMasters[0]);
        copied.Append(fMasters[1]);
        InterfacePtr<ICommand> override(PageCommandUtils::CreateOverrideMasterPageItemCmd(copied, UIDRef(DB(), fPage)));
        ASSERT_EQ(CmdUtils::ProcessCommand(override), kSuccess);
        // Here the page goes into the command's UID data and the master item into its item list;
        // Remove() passes the page as the item list instead.
        InterfacePtr<ICommand> hide(CmdUtils::CreateCommand(kTBOverrideAndDeleteCmdBoss));
        InterfacePtr<IUIDData> page(hide, IID_IUIDDATA);
        page->Set(UIDRef(DB(), fPage));
        hide->SetItemList(UIDList(UIDRef(DB(), fMasters[2])));
        ASSERT_EQ(CmdUtils::ProcessCommand(hide), kSuccess);
        // Noted while the pairs are still in the list: once a pair is removed, Local() can no
        // longer tell which item belonged to it, and the tests check these UIDs afterwards.
        fLocals = {Local(fMasters[0]), Local(fMasters[1])};
        ASSERT_TRUE(fLocals[0].IsValid() && fLocals[1].IsValid());
        // The set-up commands must not count as undo steps, since a test expects exactly one step
        // after its own command.
        CmdUtils::DiscardHistory(DB());
    }

    IDataBase* DB() const { return fDocument.GetDataBase(); }
    UID Local(UID master) const
    {
        InterfacePtr<IMasterOverrideList> list(DB(), fPage, IID_IMASTEROVERRIDELIST);
        return list->GetOverrideItem(master);
    }
    int32 Count() const
    {
        InterfacePtr<IMasterOverrideList> list(DB(), fPage, IID_IMASTEROVERRIDELIST);
        return list->GetOverrideCount();
    }

    // Pairs (master, local) given by index of fMasters; -1 for no local item.
    ErrorCode Remove(std::initializer_list<std::pair<int32, UID>> pairs, bool16 keepItems)
    {
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kTBRemoveLocalOverridesCmdBoss));
        // The command carries the same kind of list as the page, but this one is input: it names
        // the pairs to take out and is separate from the page's list that Count() reads.
        InterfacePtr<IMasterOverrideList> data(command, IID_IMASTEROVERRIDELIST);
        InterfacePtr<IBoolData> keep(command, IID_IBOOLDATA);
        EXPECT_TRUE(command && data && keep);
        // EXPECT_TRUE only records a failure and goes on, and ASSERT cannot be used in a function
        // that returns a value, so the null case has to leave by hand.
        if (!command || !data || !keep) return kFailure;
        for (const auto& [master, local] : pairs) data->AddOverride(fMasters[static_cast<size_t>(master)], local);
        keep->Set(keepItems);
        command->SetItemList(UIDList(UIDRef(DB(), fPage)));
        const ErrorCode result = CmdUtils::ProcessCommand(command);
        // The result is saved first; the global error code is then cleared so that an expected
        // failure does not carry over into the commands that follow.
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return result;
    }

    UIDRef fDocument;
    UID fPage;
    // Remove() indexes this without a range check. A test may append a UID to name an item that is
    // not one of the three masters.
    std::vector<UID> fMasters;
    std::vector<UID> fLocals;
};

}  // namespace

TEST_F(TBRemoveLocalOverridesCmdTest, OverriddenItemsReturnToTheirMastersAndOneUndoRestoresThem)
{
    ASSERT_EQ(Count(), 3);
    // Two of the three pairs go, and with keepItems off their local items go too.
    EXPECT_EQ(Remove({{0, fLocals[0]}, {1, fLocals[1]}}, kFalse), kSuccess);
    EXPECT_EQ(Count(), 1) << "the hidden one was not asked for";
    EXPECT_FALSE(DB()->IsValidUID(fLocals[0]));
    EXPECT_FALSE(DB()->IsValidUID(fLocals[1]));
    EXPECT_TRUE(DB()->IsValidUID(fMasters[0])) << "the master item stays";

    // Taking out two pairs and deleting two items must be a single step, so the count goes 3, 1, 3
    // with one undo and back to 1 with one redo.
    EXPECT_EQ(CmdUtils::GetUndoStepCount(DB()), 1);
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    EXPECT_EQ(Count(), 3);
    // The undo has to bring back the same UID, not a new copy of the item.
    EXPECT_EQ(Local(fMasters[0]), fLocals[0]);
    EXPECT_TRUE(DB()->IsValidUID(fLocals[1]));
    ASSERT_EQ(CmdUtils::Redo(DB()), kSuccess);
    EXPECT_EQ(Count(), 1);
}

TEST_F(TBRemoveLocalOverridesCmdTest, APairWithoutItsItemOrKeepingItemsDeletesNothing)
{
    EXPECT_EQ(Remove({{2, kInvalidUID}}, kFalse), kSuccess);
    EXPECT_EQ(Count(), 2) << "the hidden master shows again";

    // The pair still leaves the list, 2 becoming 1, although its item stays valid.
    EXPECT_EQ(Remove({{0, fLocals[0]}}, kTrue), kSuccess);
    EXPECT_EQ(Count(), 1);
    EXPECT_TRUE(DB()->IsValidUID(fLocals[0])) << "kept: the item stays on the page";
}

TEST_F(TBRemoveLocalOverridesCmdTest, UnknownMastersAndEmptyDataChangeNothing)
{
    // A pair naming another master's item: that item stays, with its own pair.
    EXPECT_EQ(Remove({{1, fLocals[0]}}, kFalse), kSuccess);
    EXPECT_TRUE(DB()->IsValidUID(fLocals[0]));
    EXPECT_EQ(Local(fMasters[0]), fLocals[0]);
    // Master 1 leaves the list by its own UID, so 3 becomes 2, while the item named with it still
    // belongs to master 0 and is not touched.
    EXPECT_EQ(Count(), 2);
    // A pair of an item the page does not override at all: nothing is deleted for it.
    fMasters.push_back(fLocals[1]);
    // Index 3 is the UID just appended, a local item that is no master in the page's list. No pair
    // matches, so the count stays at 2 and the real local item named with it survives.
    EXPECT_EQ(Remove({{3, fLocals[0]}}, kFalse), kSuccess);
    EXPECT_TRUE(DB()->IsValidUID(fLocals[0]));
    // An empty list of pairs is a success, not an error.
    EXPECT_EQ(Remove({}, kFalse), kSuccess);
    EXPECT_EQ(Count(), 2);
}

TEST_F(TBRemoveLocalOverridesCmdTest, WithoutAPageTheCommandFailsAndChangesNothing)
{
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kTBRemoveLocalOverridesCmdBoss));
    InterfacePtr<IMasterOverrideList> data(command, IID_IMASTEROVERRIDELIST);
    data->AddOverride(fMasters[0], fLocals[0]);
    // The pair itself is a valid one, so the wrong target alone must make the command fail.
    command->SetItemList(UIDList(UIDRef(DB(), fMasters[0])));  // a master item, not a page
    EXPECT_NE(CmdUtils::ProcessCommand(command), kSuccess);
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    EXPECT_EQ(Count(), 3);
    EXPECT_TRUE(DB()->IsValidUID(fLocals[0]));
}
