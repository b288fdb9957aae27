// Master spreads applied to pages, master items showing on them, and local overrides: made by
// the override command singly and in lists, reused, deleted, removed, all undoable.

#include "StructureTestFixture.h"

#include "layout/IGraphicFrameData.h"
#include "layout/IHierarchy.h"
#include "layout/IMasterItemUtils.h"
#include "layout/IMasterOverrideList.h"
#include "layout/IMasterPage.h"
#include "layout/IMasterPageTransform.h"
#include "layout/IMasterSpreadList.h"
#include "layout/IMultiColumnTextFrame.h"
#include "layout/IOverrideGeometryUtils.h"
#include "layout/IOverrideMasterPageItemCmdData.h"
#include "layout/ISpread.h"
#include "layout/PageCommandUtils.h"
#include "layout/PageItemCommandUtils.h"
#include "objectmodel/Boss.h"
#include "objectmodel/Utils.h"
#include "text/IStoryList.h"

#include <gmock/gmock.h>

using ::testing::HasSubstr;

namespace {

// Formats a UID the way the dump prints it, so UID 42 gives "uid 42". The fragments built from it
// go on with a space or a line end, because a bare "uid 4" would also be found inside "uid 42".
std::string Uid(UID uid)
{
    return "uid " + std::to_string(uid.Get());
}

// Reaches the story in two steps: the frame's graphic data names its text content, and the text
// content names the text model. A frame without graphic data makes the second lookup run on
// kInvalidUID. The check on the text interface then covers both failures, and the answer is
// kInvalidUID.
UID StoryOf(const UIDRef& frame)
{
    InterfacePtr<IGraphicFrameData> data(frame, IID_IGRAPHICFRAMEDATA);
    InterfacePtr<IMultiColumnTextFrame> text(frame.GetDataBase(), data ? data->GetTextContentUID() : kInvalidUID,
                                             IID_IMULTICOLUMNTEXTFRAME);
    return text ? text->GetTextModelUID() : kInvalidUID;
}

}  // namespace

// Two pages on two spreads, both showing master "A-Master": a text frame and a plain frame.
class MasterOverrideTest : public StructureTest {
protected:
    // The order matters: both items lie on the master page before the master is applied, so the
    // pages show them from the start. Each creation is asserted because everything after it uses
    // the resulting UIDs without checking them again.
    void SetUp() override
    {
        StructureTest::SetUp();
        fDB = NewDocument(2);
        ASSERT_TRUE(fDB);
        fMaster = MakeMaster("A", "Master");
        ASSERT_TRUE(fMaster.IsValid());
        InterfacePtr<ISpread> master(fDB, fMaster, IID_ISPREAD);
        fMasterPage = master->GetNthPageUID(0);
        // The last argument asks for a text frame. The tests of copied stories use this item, and
        // fPlainItem is the one without text.
        fTextItem = Frame(UIDRef(fDB, fMasterPage), PMRect(36, 36, 200, 100), true);
        fPlainItem = Frame(UIDRef(fDB, fMasterPage), PMRect(300, 300, 400, 400));
        fPages = List(fDB, {PageAt(fDB, 0), PageAt(fDB, 1)});
        ASSERT_EQ(Run(PageCommandUtils::CreateApplyMasterSpreadCmd(fPages, UIDRef(fDB, fMaster))), kSuccess);
        // Empties the history, so that an undo in a test cannot reach back into the set-up and
        // step counts cover only the test's own commands.
        CmdUtils::DiscardHistory(fDB);
    }

    // Makes a one-page master spread and answers its UID, or kInvalidUID when the command did not
    // yield exactly one item, so callers check IsValid(). A basedOn of 0 bases the new master on
    // the first master spread, which here is fMaster. The default of -1 is for masters that stand
    // alone.
    UID MakeMaster(const char* prefix, const char* name, int32 basedOn = -1)
    {
        const UIDList made = RunForItems(PageCommandUtils::CreateNewMasterSpreadCmd(
            UIDRef(fDB, fDB->GetRootUID()), 1, PMString(prefix, PMString::kDontTranslateDuringCall),
            PMString(name, PMString::kDontTranslateDuringCall), -1, basedOn));
        return made.Length() == 1 ? made[0] : kInvalidUID;
    }

    // The override command as the plug-ins build it: by class, the data given each master item
    // with the page's transform from the override geometry utility; answers its results.
    std::vector<std::pair<UID, UID>> Override(const UIDList& masterItems, UID page, ErrorCode* error = nullptr)
    {
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kOverrideMasterPageItemCmdBoss));
        InterfacePtr<IOverrideMasterPageItemCmdData> data(command, IID_IOVERRIDEMASTERPAGEITEMCMDDATA);
        Utils<IOverrideGeometryUtils> geometry;
        // Without the data interface or the utility nothing is processed, and *error keeps
        // whatever value the caller gave it.
        if (!data || !geometry) return {};
        // One matrix serves the whole list, because every item of a call goes to the same page.
        const PMMatrix transform = geometry->GetMasterToPageMatrix(UIDRef(fDB, page));
        for (int32 i = 0; i < masterItems.Length(); ++i) data->AddItem(masterItems.GetRef(i), page, transform);
        const ErrorCode result = CmdUtils::ProcessCommand(command);
        // Some tests provoke refusals on purpose. The result is already held in a local, so
        // clearing the global error code here keeps a refusal from reaching the commands that
        // follow.
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        if (error) *error = result;
        std::vector<std::pair<UID, UID>> pairs;
        // The command writes its results into the same data object that carried the request, so
        // they can be read only after processing. A refused list is expected to leave none, which
        // gives the caller an empty vector.
        for (int32 n = 0; n < data->GetResultCount(); ++n) {
            UID master, local, onPage;
            // The out-parameters come as master item, local item, page. The page is the same for
            // the whole call, so it is checked here and left out of the pairs.
            data->GetNthResult(n, &master, &local, &onPage);
            EXPECT_EQ(onPage, page);
            pairs.emplace_back(master, local);
        }
        return pairs;
    }

    // Answers a raw interface pointer, which every caller here hands straight to an InterfacePtr
    // to manage the reference. The cast is right only as long as the IID names the same interface
    // as the return type.
    IMasterOverrideList* QueryOverrides(UID page) const
    {
        return static_cast<IMasterOverrideList*>(fDB->Instantiate(page, IID_IMASTEROVERRIDELIST));
    }

    IDataBase* fDB = nullptr;
    // The UID of the spread, which is what the apply and delete commands take. The page inside it,
    // fMasterPage, is what holds the items and what a page reports as its master page. The two
    // cannot stand in for each other.
    UID fMaster;
    UID fMasterPage;
    UIDRef fTextItem;
    UIDRef fPlainItem;
    // In document order and counted from zero: fPages[0] is page "1" and fPages[1] is page "2",
    // each on its own spread.
    UIDList fPages;
};

// Looks at one state from three sides: the text of the dump, each page's own IMasterPage, and the
// master item utility. Then it takes the master from one page and checks that the other keeps it.
TEST_F(MasterOverrideTest, MasterItemsShowOnThePagesTheMasterIsAppliedTo)
{
    const std::string dump = DocumentDumper::Dump(fDB);
    for (int32 i = 0; i < 2; ++i) {
        // Page names count from one while the index counts from zero, so fPages[0] must appear as
        // "1".
        EXPECT_THAT(dump, HasSubstr(Uid(fPages[i]) + " \"" + std::to_string(i + 1) + "\" bounds"));
        InterfacePtr<IMasterPage> master(fDB, fPages[i], IID_IMASTERPAGE);
        EXPECT_EQ(master->GetMasterPageUID(), fMasterPage);
    }
    // One fragment spans three lines, so it also proves that both items are listed directly below
    // the master line and in the order they were made, the text frame first.
    EXPECT_THAT(dump, HasSubstr(" master " + Uid(fMaster) + " page 0\n      shows " + Uid(fTextItem.GetUID()) +
                                "\n      shows " + Uid(fPlainItem.GetUID()) + "\n"));
    EXPECT_THAT(dump, HasSubstr("master spread " + Uid(fMaster) + " \"A-Master\" pages 1\n"));
    EXPECT_THAT(dump, HasSubstr(Uid(fMasterPage) + " \"A\" bounds")) << "a master page is named by its prefix";

    Utils<IMasterItemUtils> masterItems;
    EXPECT_TRUE(masterItems->IsMasterItem(fTextItem));
    EXPECT_EQ(masterItems->GetMasterItems(UIDRef(fDB, fPages[1])),
              List(fDB, {fTextItem.GetUID(), fPlainItem.GetUID()}));
    // An item on the page itself serves as the counterexample: the utility must not call it a
    // master item, and the filter below must drop it from a mixed list.
    const UIDRef pageItem = Frame(UIDRef(fDB, fPages[0]), PMRect(0, 0, 10, 10));
    EXPECT_FALSE(masterItems->IsMasterItem(pageItem));
    EXPECT_EQ(masterItems->GetOverridableItems(List(fDB, {pageItem.GetUID(), fPlainItem.GetUID()})),
              UIDList(fPlainItem));

    // Applying is one step; so is taking the master away.
    const std::string before = DocumentDumper::Dump(fDB);
    // A null reference in place of a master spread takes the master away from the listed pages.
    ASSERT_EQ(Run(PageCommandUtils::CreateApplyMasterSpreadCmd(UIDList(UIDRef(fDB, fPages[1])), UIDRef::gNull)),
              kSuccess);
    const std::string after = DocumentDumper::Dump(fDB);
    const std::string applied = " master " + Uid(fMaster) + " page 0\n";
    size_t count = 0;
    // HasSubstr could tell only that the line occurs somewhere. Both pages had the master before,
    // so the hits are counted, each search starting one character past the last hit, and exactly
    // one must remain.
    for (size_t at = after.find(applied); at != std::string::npos; at = after.find(applied, at + 1)) ++count;
    EXPECT_EQ(count, 1u) << "only page 1 keeps the master";
    EXPECT_TRUE(masterItems->GetMasterItems(UIDRef(fDB, fPages[1])).IsEmpty());
    ExpectUndoRedo(fDB, before, after);
}

TEST_F(MasterOverrideTest, AnOverrideIsACopyOnThePageLinkedToItsMasterItem)
{
    InterfacePtr<IStoryList> stories(fDB, fDB->GetRootUID(), IID_ISTORYLIST);
    // Counted before the override, so that the copy's story shows as one more afterwards and as
    // none after the undo.
    const int32 storiesBefore = stories->GetAllTextModelCount();
    const std::string before = DocumentDumper::Dump(fDB);

    const auto results = Override(UIDList(fTextItem), fPages[1]);
    ASSERT_EQ(results.size(), 1u);
    // The first of a pair is the master item asked for, the second its local copy.
    EXPECT_EQ(results[0].first, fTextItem.GetUID());
    const UIDRef copy(fDB, results[0].second);
    ASSERT_TRUE(fDB->IsValidUID(copy.GetUID()));
    const std::string after = DocumentDumper::Dump(fDB);

    InterfacePtr<IMasterOverrideList> overrides(QueryOverrides(fPages[1]));
    ASSERT_EQ(overrides->GetOverrideCount(), 1);
    EXPECT_EQ(overrides->GetNthMasterItem(0), fTextItem.GetUID());
    EXPECT_EQ(overrides->GetNthOverrideItem(0), copy.GetUID());
    InterfacePtr<IHierarchy> copyHierarchy(copy, IID_IHIERARCHY);
    EXPECT_EQ(copyHierarchy->GetSpreadUID(), SpreadAt(fDB, 1)) << "on the page's spread";
    // Where the master item lies on its master page, the copy lies on the page.
    Utils<IOverrideGeometryUtils> geometry;
    // The utility's answer is checked twice: against where the copy really lies, and below against
    // plain arithmetic, so that an error shared by utility and command would still show.
    const PMRect onPage = geometry->GetBoundsOnPage(fTextItem, UIDRef(fDB, fPages[1]));
    EXPECT_EQ(PageItemUtils::GetPasteboardBounds(copy), onPage);
    const PMRect page = PageItemUtils::GetPasteboardBounds(UIDRef(fDB, fPages[1]));
    // The item was made at 36, 36, 200, 100, measured from the corner of its master page. For a
    // page whose corner lies at 0, 900 the copy would have to lie at 0 + 36, 900 + 36, 0 + 200,
    // 900 + 100, that is 36, 936, 200, 1000.
    EXPECT_EQ(onPage, PMRect(page.Left() + 36, page.Top() + 36, page.Left() + 200, page.Top() + 100));
    // The copy shows text of its own.
    EXPECT_NE(StoryOf(copy), StoryOf(fTextItem));
    EXPECT_TRUE(StoryOf(copy).IsValid());
    EXPECT_EQ(stories->GetAllTextModelCount(), storiesBefore + 1);
    Utils<IMasterItemUtils> masterItems;
    UID owner;
    // The link read backwards: from the copy to the master item, with the page that holds the
    // entry as an out-parameter.
    EXPECT_EQ(masterItems->GetOverriddenMasterItem(copy, &owner), fTextItem.GetUID());
    EXPECT_EQ(owner, fPages[1]);

    // The master item no longer shows on that page, and only there.
    EXPECT_THAT(after, HasSubstr("      override " + Uid(fTextItem.GetUID()) + " by " + Uid(copy.GetUID()) +
                                 "\n      shows " + Uid(fPlainItem.GetUID()) + "\n"));
    EXPECT_EQ(masterItems->GetMasterItems(UIDRef(fDB, fPages[0])).Length(), 2);
    // ExpectUndoRedo ends with the step undone, and the story count on the next line relies on
    // that.
    ExpectUndoRedo(fDB, before, after);
    EXPECT_EQ(stories->GetAllTextModelCount(), storiesBefore) << "undo takes the copied story too";
}

TEST_F(MasterOverrideTest, OverridesInListsReuseWhatThePageHasInOneStep)
{
    // This override belongs to the starting state, so the dump and the step count are taken after
    // it.
    const auto first = Override(UIDList(fTextItem), fPages[0]);
    ASSERT_EQ(first.size(), 1u);
    const std::string before = DocumentDumper::Dump(fDB);
    const int32 steps = CmdUtils::GetUndoStepCount(fDB);

    // The item that already has an override comes second in the list. Results must follow the
    // order of the request and not the order in which the overrides arose.
    const auto both = Override(List(fDB, {fPlainItem.GetUID(), fTextItem.GetUID()}), fPages[0]);
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0].first, fPlainItem.GetUID());
    EXPECT_TRUE(both[0].second.IsValid());
    EXPECT_NE(both[0].second, first[0].second);
    EXPECT_EQ(both[1], first[0]) << "the existing override, no second copy";
    EXPECT_EQ(CmdUtils::GetUndoStepCount(fDB), steps + 1);
    InterfacePtr<IMasterOverrideList> overrides(QueryOverrides(fPages[0]));
    EXPECT_EQ(overrides->GetOverrideCount(), 2);
    // The dump in the arguments is made before the call begins, so it shows the state with both
    // overrides. The undo then takes back only the second command.
    ExpectUndoRedo(fDB, before, DocumentDumper::Dump(fDB));

    // What is no master item of the page's master page is refused, and nothing changes.
    const UIDRef pageItem = Frame(UIDRef(fDB, fPages[0]), PMRect(0, 0, 10, 10));
    const std::string unchanged = DocumentDumper::Dump(fDB);
    ErrorCode error = kSuccess;
    // The plain item alone would be accepted, since the undo above removed its override. One wrong
    // item next to it makes the whole list fail, and not even the good item gives a result.
    EXPECT_TRUE(Override(List(fDB, {fPlainItem.GetUID(), pageItem.GetUID()}), fPages[0], &error).empty());
    EXPECT_NE(error, kSuccess);
    // With its master gone, page 2 has to refuse an item that it would have accepted before.
    ASSERT_EQ(Run(PageCommandUtils::CreateApplyMasterSpreadCmd(UIDList(UIDRef(fDB, fPages[1])), UIDRef::gNull)),
              kSuccess);
    const std::string noMaster = DocumentDumper::Dump(fDB);
    Override(UIDList(fPlainItem), fPages[1], &error);
    EXPECT_NE(error, kSuccess) << "page 2 has no master any more";
    EXPECT_EQ(DocumentDumper::Dump(fDB), noMaster);
    EXPECT_NE(unchanged, noMaster);
}

TEST_F(MasterOverrideTest, DeletedOverridesKeepTheMasterItemHiddenUntilRemoved)
{
    const auto made = Override(UIDList(fTextItem), fPages[0]);
    ASSERT_EQ(made.size(), 1u);
    const UIDRef copy(fDB, made[0].second);
    const std::string overridden = DocumentDumper::Dump(fDB);

    ASSERT_EQ(Run(PageItemCommandUtils::CreateDeleteCmd(UIDList(copy))), kSuccess);
    const std::string deleted = DocumentDumper::Dump(fDB);
    // Deleting the copy does not drop the entry. It stays without a local item, and for that
    // reason the master item is missing from the "shows" lines.
    EXPECT_THAT(deleted, HasSubstr("      override " + Uid(fTextItem.GetUID()) + " deleted\n      shows " +
                                   Uid(fPlainItem.GetUID()) + "\n"));
    ExpectUndoRedo(fDB, overridden, deleted);
    // The check above left the deletion undone. It is done again here, because the next part needs
    // the emptied entry.
    ASSERT_EQ(CmdUtils::Redo(fDB), kSuccess);

    // Overriding again fills the entry the deletion left.
    const auto again = Override(UIDList(fTextItem), fPages[0]);
    ASSERT_EQ(again.size(), 1u);
    InterfacePtr<IMasterOverrideList> overrides(QueryOverrides(fPages[0]));
    // Still one entry: the emptied one took the new copy, and no second entry for the same master
    // item was added.
    ASSERT_EQ(overrides->GetOverrideCount(), 1);
    EXPECT_EQ(overrides->GetNthOverrideItem(0), again[0].second);

    // Removing the local override deletes it and lets the master item show again.
    const std::string before = DocumentDumper::Dump(fDB);
    // The command takes the local copies, not the master items. The override list queried above is
    // read again after it and must already show the change.
    ASSERT_EQ(Run(PageCommandUtils::CreateRemoveLocalOverridesCmd(UIDList(UIDRef(fDB, again[0].second)))), kSuccess);
    EXPECT_EQ(overrides->GetOverrideCount(), 0);
    EXPECT_FALSE(fDB->IsValidUID(again[0].second));
    Utils<IMasterItemUtils> masterItems;
    EXPECT_EQ(masterItems->GetMasterItems(UIDRef(fDB, fPages[0])).Length(), 2);
    ExpectUndoRedo(fDB, before, DocumentDumper::Dump(fDB));
    // The undo has brought the override back, so this master item's page does hold an entry, yet
    // naming the master item instead of a copy is refused.
    EXPECT_NE(Run(PageCommandUtils::CreateRemoveLocalOverridesCmd(UIDList(fPlainItem))), kSuccess)
        << "a master item is no local override";
}

// The counterpart to deleting a copy: here the entry disappears and the copy stays. The copy must
// no longer lead back to any master item.
TEST_F(MasterOverrideTest, DeletingAMasterItemLeavesItsOverridesAsOrdinaryItems)
{
    const auto made = Override(UIDList(fPlainItem), fPages[1]);
    ASSERT_EQ(made.size(), 1u);
    const std::string before = DocumentDumper::Dump(fDB);
    ASSERT_EQ(Run(PageItemCommandUtils::CreateDeleteCmd(UIDList(fPlainItem))), kSuccess);
    InterfacePtr<IMasterOverrideList> overrides(QueryOverrides(fPages[1]));
    EXPECT_EQ(overrides->GetOverrideCount(), 0);
    EXPECT_TRUE(fDB->IsValidUID(made[0].second));
    Utils<IMasterItemUtils> masterItems;
    EXPECT_FALSE(masterItems->GetOverriddenMasterItem(UIDRef(fDB, made[0].second)).IsValid());
    ExpectUndoRedo(fDB, before, DocumentDumper::Dump(fDB));
}

// One dump, "before", is compared at two points of this test, so every step in between has to be
// undone before the last comparison.
TEST_F(MasterOverrideTest, ChangingOrDeletingMastersKeepsPagesConsistent)
{
    const auto made = Override(UIDList(fTextItem), fPages[0]);
    ASSERT_EQ(made.size(), 1u);
    const UID other = MakeMaster("B", "Other");
    const UID based = MakeMaster("C", "Based", 0);
    ASSERT_TRUE(other.IsValid() && based.IsValid());
    InterfacePtr<ISpread> basedSpread(fDB, based, IID_ISPREAD);
    // A master page keeps the master it is based on in the same interface in which an ordinary
    // page keeps the master applied to it.
    InterfacePtr<IMasterPage> basedPage(fDB, basedSpread->GetNthPageUID(0), IID_IMASTERPAGE);
    EXPECT_EQ(basedPage->GetMasterSpreadUID(), fMaster) << "based on the first master spread";
    CmdUtils::DiscardHistory(fDB);

    // Another master: the overrides of the former master's items go, their local items stay.
    const std::string before = DocumentDumper::Dump(fDB);
    ASSERT_EQ(Run(PageCommandUtils::CreateApplyMasterSpreadCmd(UIDList(UIDRef(fDB, fPages[0])), UIDRef(fDB, other))),
              kSuccess);
    InterfacePtr<IMasterOverrideList> overrides(QueryOverrides(fPages[0]));
    EXPECT_EQ(overrides->GetOverrideCount(), 0);
    EXPECT_TRUE(fDB->IsValidUID(made[0].second));
    ExpectUndoRedo(fDB, before, DocumentDumper::Dump(fDB));

    // A master spread may not be applied to itself, directly or through a master based on it.
    InterfacePtr<ISpread> master(fDB, fMaster, IID_ISPREAD);
    const UIDList masterPages(UIDRef(fDB, master->GetNthPageUID(0)));
    EXPECT_NE(Run(PageCommandUtils::CreateApplyMasterSpreadCmd(masterPages, UIDRef(fDB, fMaster))), kSuccess);
    // Master C is based on A, so giving C to A's page would close a circle: A on C on A.
    EXPECT_NE(Run(PageCommandUtils::CreateApplyMasterSpreadCmd(masterPages, UIDRef(fDB, based))), kSuccess);
    // Master B has no tie to A and is accepted, which shows that the two refusals come from the
    // circle and not from the target being a master page.
    EXPECT_EQ(Run(PageCommandUtils::CreateApplyMasterSpreadCmd(masterPages, UIDRef(fDB, other))), kSuccess);
    // Takes back the one apply that succeeded, so that the document matches "before" again for the
    // final check.
    CmdUtils::Undo(fDB);

    // Deleting the master spread takes its items, their overrides and its application.
    ASSERT_EQ(Run(PageCommandUtils::CreateDeleteSpreadCmd(UIDList(UIDRef(fDB, fMaster)))), kSuccess);
    EXPECT_FALSE(fDB->IsValidUID(fTextItem.GetUID()));
    EXPECT_EQ(overrides->GetOverrideCount(), 0);
    // The two document pages and the page of the master based on it had all taken their master
    // from the deleted spread in different ways, and none may still name it. Page 2 had no
    // override, so it shows that pages without entries are reached too.
    for (UID page : {fPages[0], fPages[1], basedSpread->GetNthPageUID(0)}) {
        InterfacePtr<IMasterPage> applied(fDB, page, IID_IMASTERPAGE);
        EXPECT_FALSE(applied->GetMasterSpreadUID().IsValid());
    }
    InterfacePtr<IMasterSpreadList> masters(fDB, fDB->GetRootUID(), IID_IMASTERSPREADLIST);
    // Three masters existed, A, B and C, and A is gone. C is then found by a lower-case "c", so
    // the prefix is matched without regard to case.
    EXPECT_EQ(masters->GetMasterSpreadCount(), 2);
    EXPECT_EQ(masters->FindMasterSpread(PMString("c"), PMString(), 0, kTrue), based);
    ExpectUndoRedo(fDB, before, DocumentDumper::Dump(fDB));
}

// Deleting spreads and master items reaches every page that holds overrides or is based on the
// master, however the steps since the last deletion changed the pages: a spread put back by undo
// is asked again, and another spread's overrides stay.
TEST_F(MasterOverrideTest, DeletionsReachThePagesEveryEarlierStepLeft)
{
    // A deletion before the pages hold anything of their masters.
    const UIDRef loose = Frame(UIDRef(fDB, fPages[0]), PMRect(0, 0, 10, 10));
    ASSERT_EQ(Run(PageItemCommandUtils::CreateDeleteCmd(UIDList(loose))), kSuccess);

    // Each page overrides a different master item, so that every deletion below can be seen to
    // touch one page and spare the other.
    const auto onFirst = Override(UIDList(fTextItem), fPages[0]);
    const auto onSecond = Override(UIDList(fPlainItem), fPages[1]);
    ASSERT_EQ(onFirst.size(), 1u);
    ASSERT_EQ(onSecond.size(), 1u);
    InterfacePtr<IMasterOverrideList> first(QueryOverrides(fPages[0]));
    // Two later checks start from this dump. That works because ExpectUndoRedo leaves each
    // deletion undone.
    const std::string overridden = DocumentDumper::Dump(fDB);

    ASSERT_EQ(Run(PageCommandUtils::CreateDeleteSpreadCmd(UIDList(UIDRef(fDB, SpreadAt(fDB, 1))))), kSuccess);
    EXPECT_FALSE(fDB->IsValidUID(onSecond[0].second));
    ASSERT_EQ(first->GetOverrideCount(), 1) << "the other spread's override stays";
    EXPECT_EQ(first->GetNthOverrideItem(0), onFirst[0].second);
    ExpectUndoRedo(fDB, overridden, DocumentDumper::Dump(fDB));

    // The page the undo brought back holds its override again: deleting the master item finds it.
    ASSERT_EQ(Run(PageItemCommandUtils::CreateDeleteCmd(UIDList(fPlainItem))), kSuccess);
    InterfacePtr<IMasterOverrideList> second(QueryOverrides(fPages[1]));
    EXPECT_EQ(second->GetOverrideCount(), 0);
    EXPECT_TRUE(fDB->IsValidUID(onSecond[0].second));
    EXPECT_EQ(first->GetOverrideCount(), 1);
    ExpectUndoRedo(fDB, overridden, DocumentDumper::Dump(fDB));

    // A master applied since: deleting it takes it from that page only.
    const UID other = MakeMaster("B", "Other");
    ASSERT_TRUE(other.IsValid());
    // Since the undo, page 2 has the first master again. This replaces it with B, so that the two
    // pages no longer share a master.
    ASSERT_EQ(Run(PageCommandUtils::CreateApplyMasterSpreadCmd(UIDList(UIDRef(fDB, fPages[1])), UIDRef(fDB, other))),
              kSuccess);
    const std::string applied = DocumentDumper::Dump(fDB);
    ASSERT_EQ(Run(PageCommandUtils::CreateDeleteSpreadCmd(UIDList(UIDRef(fDB, other)))), kSuccess);
    InterfacePtr<IMasterPage> firstMaster(fDB, fPages[0], IID_IMASTERPAGE);
    InterfacePtr<IMasterPage> secondMaster(fDB, fPages[1], IID_IMASTERPAGE);
    EXPECT_EQ(firstMaster->GetMasterSpreadUID(), fMaster);
    EXPECT_FALSE(secondMaster->GetMasterSpreadUID().IsValid());
    ExpectUndoRedo(fDB, applied, DocumentDumper::Dump(fDB));
}
