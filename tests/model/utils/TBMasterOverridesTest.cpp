// Master items overridden onto document pages through the utility service, singly and in
// lists, hidden on a page, all undoable.

#include "ModelHostTest.h"

#include "ITBUtils.h"
#include "TBPlugIn.h"

#include "base/FileUtils.h"
#include "base/PMRect.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/DocumentManager.h"
#include "layout/IMasterItemUtils.h"
#include "layout/IMasterOverrideList.h"
#include "layout/IPageList.h"
#include "layout/ISpread.h"
#include "layout/ITransform.h"
#include "layout/NewDocumentSettings.h"
#include "layout/PageCommandUtils.h"
#include "layout/PageItemUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "testing/DocumentDumper.h"
#include "testing/HeadlessHost.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

// Appends in the given order without filtering, so a repeated UID or kInvalidUID stays in the
// list; the tests pass both.
UIDList List(IDataBase* db, std::initializer_list<UID> uids)
{
    UIDList list(db);
    for (UID uid : uids) list.Append(uid);
    return list;
}

// Processes and releases the command; answers its item list (empty on failure).
UIDList RunCommand(ICommand* adopted)
{
    InterfacePtr<ICommand> command(adopted);
    if (!command) return UIDList();
    // The code is kept in a local because the next line resets the global one. A failed command
    // must not leave its error behind for the commands that follow.
    const ErrorCode result = CmdUtils::ProcessCommand(command);
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return result == kSuccess ? command->GetItemListReference() : UIDList();
}

}  // namespace

// A document of two pages showing master "A-Master", which holds two frames.
class TBMasterOverridesTest : public ModelHostTest {
protected:
    TBMasterOverridesTest() : ModelHostTest("overrides") {}

    // The order matters: the frames go onto the master before it is applied to the pages, and the
    // history is discarded last so that the tests count undo steps from zero.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());

        NewDocumentSettings settings;
        settings.fPageCount = 2;
        UIDRef document;
        ASSERT_EQ(DocumentManager::Get().NewDocument(settings, &document), kSuccess);
        fDB = document.GetDataBase();
        const UIDList masters = RunCommand(PageCommandUtils::CreateNewMasterSpreadCmd(
            UIDRef(fDB, fDB->GetRootUID()), 1, PMString("A", PMString::kDontTranslateDuringCall),
            PMString("Master", PMString::kDontTranslateDuringCall)));
        // RunCommand answers an empty list on failure, so this length check also stops SetUp when
        // the master could not be made.
        ASSERT_EQ(masters.Length(), 1);
        InterfacePtr<ISpread> master(masters.GetRef(0), IID_ISPREAD);
        const UIDRef masterPage(fDB, master->GetNthPageUID(0));
        fItemA = FrameOn(masterPage, PMRect(36, 36, 200, 100));
        fItemB = FrameOn(masterPage, PMRect(300, 300, 400, 400));
        InterfacePtr<IPageList> pages(fDB, fDB->GetRootUID(), IID_IPAGELIST);
        // Page indexes start at 0, so this is the second page. The first page shows the same
        // master, but no test overrides onto it.
        fPage = UIDRef(fDB, pages->GetNthPageUID(1));
        RunCommand(PageCommandUtils::CreateApplyMasterSpreadCmd(
            List(fDB, {pages->GetNthPageUID(0), fPage.GetUID()}), masters.GetRef(0)));
        CmdUtils::DiscardHistory(fDB);
    }

    // The frame becomes a child of the page's own parent, not of the page. The rectangle comes in
    // page coordinates and is therefore taken through the page's inner-to-parent matrix first.
    static UID FrameOn(const UIDRef& page, const PMRect& onPage)
    {
        InterfacePtr<ITransform> pageTransform(page, IID_ITRANSFORM);
        const UIDRef layer = PageItemUtils::GetPageItemParent(page);
        return PageItemUtils::CreateSplineItem(layer, pageTransform->GetInnerToParentMatrix().Transform(onPage))
            .GetUID();
    }

    // The master item `item` stands for on a page, and that page; kInvalidUID when none.
    UID MasterOf(UID item, UID* page = nullptr) const
    {
        return Utils<IMasterItemUtils>()->GetOverriddenMasterItem(UIDRef(fDB, item), page);
    }

    // Answers -1 for a page without an override list, a value no real count has, so a comparison
    // fails instead of reading through a null pointer.
    int32 PairCount() const
    {
        InterfacePtr<IMasterOverrideList> list(fPage, IID_IMASTEROVERRIDELIST);
        return list ? list->GetOverrideCount() : -1;
    }

    // Goes back and forth by exactly one undo step, so the caller must have made a single step
    // since taking the before dump. It leaves the document in the redone state, and checks after a
    // call can go on from there.
    void ExpectUndoRestores(const std::string& before, const std::string& after) const
    {
        ASSERT_EQ(CmdUtils::Undo(fDB), kSuccess);
        EXPECT_EQ(DocumentDumper::Dump(fDB), before);
        ASSERT_EQ(CmdUtils::Redo(fDB), kSuccess);
        EXPECT_EQ(DocumentDumper::Dump(fDB), after);
    }

    IDataBase* fDB = nullptr;
    UID fItemA;
    UID fItemB;
    UIDRef fPage;
};

TEST_F(TBMasterOverridesTest, OverrideItemMakesALinkedPageItemOnceAndUndoes)
{
    const std::string before = DocumentDumper::Dump(fDB);
    UIDRef local;
    ASSERT_TRUE(Utils<ITBUtils>()->OverrideItem(fPage, UIDRef(fDB, fItemA), local));
    ASSERT_TRUE(local.GetUID().IsValid());
    EXPECT_NE(local.GetUID(), fItemA);
    UID page = kInvalidUID;
    EXPECT_EQ(MasterOf(local.GetUID(), &page), fItemA) << "the page item is linked to its master";
    EXPECT_EQ(page, fPage.GetUID());
    EXPECT_FALSE(Utils<IMasterItemUtils>()->IsMasterItem(local));
    EXPECT_EQ(CmdUtils::GetUndoStepCount(fDB), 1);
    const std::string after = DocumentDumper::Dump(fDB);

    // Asked again, the existing override is answered and nothing is made.
    UIDRef again;
    ASSERT_TRUE(Utils<ITBUtils>()->OverrideItem(fPage, UIDRef(fDB, fItemA), again));
    EXPECT_EQ(again.GetUID(), local.GetUID());
    EXPECT_EQ(CmdUtils::GetUndoStepCount(fDB), 1);
    EXPECT_EQ(DocumentDumper::Dump(fDB), after);

    // One undo reaches the first dump only because the second request added no step.
    ExpectUndoRestores(before, after);
}

TEST_F(TBMasterOverridesTest, OverrideItemsFillsOldAndNewOverridesInInputOrderWithOneCommand)
{
    UIDRef oldA;
    // A is overridden before the dump is taken, so it counts as an old override and the undo at
    // the end removes B's alone.
    ASSERT_TRUE(Utils<ITBUtils>()->OverrideItem(fPage, UIDRef(fDB, fItemA), oldA));
    const std::string before = DocumentDumper::Dump(fDB);
    const int32 steps = CmdUtils::GetUndoStepCount(fDB);

    UIDList overrides;
    // The answer runs parallel to the input: B, A, B gives the new item for B, the old one for A,
    // then the same new item again. Three positions come from two pairs and one more undo step.
    ASSERT_TRUE(Utils<ITBUtils>()->OverrideItems(fPage, List(fDB, {fItemB, fItemA, fItemB}), overrides));
    ASSERT_EQ(overrides.Length(), 3);
    EXPECT_EQ(overrides.GetDataBase(), fDB);
    EXPECT_EQ(MasterOf(overrides[0]), fItemB);
    EXPECT_EQ(overrides[1], oldA.GetUID());
    EXPECT_EQ(overrides[2], overrides[0]) << "an item listed twice is overridden once";
    EXPECT_EQ(PairCount(), 2);
    EXPECT_EQ(CmdUtils::GetUndoStepCount(fDB), steps + 1);
    const std::string after = DocumentDumper::Dump(fDB);

    // All overridden already: the existing overrides, no command.
    UIDList existing;
    ASSERT_TRUE(Utils<ITBUtils>()->OverrideItems(fPage, List(fDB, {fItemA, fItemB}), existing));
    EXPECT_EQ(existing, List(fDB, {oldA.GetUID(), overrides[0]}));
    EXPECT_EQ(CmdUtils::GetUndoStepCount(fDB), steps + 1);

    ExpectUndoRestores(before, after);
}

TEST_F(TBMasterOverridesTest, EmptyListsAndPagesWithoutOverrideList)
{
    // Filled beforehand so that an empty input is seen to clear the list rather than leave it as
    // it was.
    UIDList overrides(fDB);
    overrides.Append(fItemA);
    EXPECT_TRUE(Utils<ITBUtils>()->OverrideItems(fPage, UIDList(fDB), overrides));
    EXPECT_TRUE(overrides.IsEmpty());

    // A master item is no page: nothing is made and the positions stay invalid.
    const std::string before = DocumentDumper::Dump(fDB);
    EXPECT_FALSE(Utils<ITBUtils>()->OverrideItems(UIDRef(fDB, fItemB), List(fDB, {fItemA}), overrides));
    EXPECT_EQ(overrides, List(fDB, {kInvalidUID}));
    UIDRef local(fDB, fItemB);
    EXPECT_FALSE(Utils<ITBUtils>()->OverrideItem(UIDRef(fDB, fItemB), UIDRef(fDB, fItemA), local));
    EXPECT_FALSE(Utils<ITBUtils>()->OverrideAndDeleteItems(UIDRef(fDB, fItemB), List(fDB, {fItemA})));
    EXPECT_EQ(DocumentDumper::Dump(fDB), before);
    // Failure is told through the return value alone; the global error code stays at success.
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);
}

TEST_F(TBMasterOverridesTest, OverrideAndDeleteHidesMasterItemsNotOverriddenYet)
{
    UIDRef localA;
    ASSERT_TRUE(Utils<ITBUtils>()->OverrideItem(fPage, UIDRef(fDB, fItemA), localA));
    const std::string before = DocumentDumper::Dump(fDB);

    ASSERT_TRUE(Utils<ITBUtils>()->OverrideAndDeleteItems(fPage, List(fDB, {fItemA, fItemB, fItemB})));
    InterfacePtr<IMasterOverrideList> list(fPage, IID_IMASTEROVERRIDELIST);
    ASSERT_EQ(list->GetOverrideCount(), 2) << "one entry for B, A's pair untouched";
    EXPECT_EQ(list->GetOverrideItem(fItemA), localA.GetUID());
    // A hidden item counts as overridden but has no local item, which is how the list tells hiding
    // from a real override.
    EXPECT_TRUE(list->IsOverridden(fItemB));
    EXPECT_EQ(list->GetOverrideItem(fItemB), kInvalidUID);
    EXPECT_TRUE(Utils<IMasterItemUtils>()->GetMasterItems(fPage).IsEmpty()) << "no master item shows any more";
    const std::string after = DocumentDumper::Dump(fDB);

    // Hidden already: nothing more is recorded.
    ASSERT_TRUE(Utils<ITBUtils>()->OverrideAndDeleteItems(fPage, List(fDB, {fItemB})));
    EXPECT_EQ(list->GetOverrideCount(), 2);

    // A single undo is enough because hiding B again recorded no step; otherwise it would land on
    // the later dump, not the earlier one.
    ExpectUndoRestores(before, after);

    // A hidden master item asked for an override gets a local item of its own.
    UIDRef localB;
    // The redo has hidden B again, so this request meets its entry without an item. The count
    // below stays at 2 because that entry takes the new item instead of a second one being added.
    ASSERT_TRUE(Utils<ITBUtils>()->OverrideItem(fPage, UIDRef(fDB, fItemB), localB));
    EXPECT_TRUE(localB.GetUID().IsValid());
    EXPECT_EQ(MasterOf(localB.GetUID()), fItemB);
    EXPECT_EQ(list->GetOverrideCount(), 2);
}
