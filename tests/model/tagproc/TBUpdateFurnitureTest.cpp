// Furniture frames show the first or last product of their page, spread or document.

#include "../PaginationModuleDouble.h"
#include "../text/MarkerData.h"
#include "../text/TextProjectFixture.h"

#include "ITBCommands.h"
#include "ITBPageItemData.h"
#include "ITBPlaceFieldCmdData.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProductGroupWrapperUtils.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTextMarkers.h"
#include "ITBTagUtils.h"
#include "TBFrameProcessorManager.h"
#include "TBPreferences.h"
#include "TBProject.h"
#include "TBRefCountedPtr.h"
#include "TBTextUtils.h"
#include "TBUpdateFurnitureTagProcessor.h"
#include "TBUpdateFurnitureTagProcessorWrapper.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "layout/FrameUtils.h"
#include "layout/ILayerList.h"
#include "layout/IDocument.h"
#include "layout/ISpread.h"
#include "layout/ISpreadList.h"
#include "layout/IMasterOverrideList.h"
#include "layout/IMasterSpreadList.h"
#include "layout/IPageList.h"
#include "links/IBook.h"
#include "links/IBookContentMgr.h"
#include "objectmodel/Utils.h"
#include "layout/LayerCommandUtils.h"
#include "layout/PageCommandUtils.h"
#include "tables/ITableModel.h"
#include "tables/TableAnchorUtils.h"
#include "text/ConditionUtils.h"
#include "user/HeadlessUser.h"
#include "layout/DocumentManager.h"
#include "session/IdlePump.h"
#include "testing/BookBuilder.h"

#include <filesystem>

#include <gtest/gtest.h>

using A = ITBPaginationPageItemAttributes;

// Three pages, each with a frame of its own story: K1 and K2 on the first page (K1 to the
// left), nothing on the second, K3 on the third.
class TBUpdateFurnitureTest : public TextProjectFixture {
protected:
    TBUpdateFurnitureTest() : TextProjectFixture("furniture") {}
    std::vector<PlugIn*> ExtraPlugIns() const override { return {PaginationModuleDouble::GetPlugIn()}; }

    // Sets up what the tests share: a project of three records, a document of three pages, and
    // refs to its stories and frames. Record index 0 is K1 "Lamp", 1 is K2 "Desk" and 2 is K3
    // "Rug".
    void HostStarted() override
    {
        MakeProject({"Name"}, {{"K1", "Lamp"}, {"K2", "Desk"}, {"K3", "Rug"}});
        dynamic_cast<TBProject*>(fProject.get())->BuildIndex();
        // The preferences are static and outlive the fixture, so their values are kept here for
        // TearDown to put back.
        fTagging = TBPreferences::fIsTagging;
        fTracking = TBPreferences::fIsTracking;
        TBPreferences::fIsTagging = kTrue;
        // Tracking starts off, so that placed counts stay as a test sets them; the test about
        // tracking switches it on itself.
        TBPreferences::fIsTracking = kFalse;
        DocumentBuilder builder;
        builder.Pages(3);
        // The builder numbers frames and stories in the order they are added. The body frames must
        // come first, as 0 to 2, and the heads second, as 3 to 5, because the lookups after Build
        // count on it.
        for (int32 page = 0; page < 3; ++page) builder.TextFrame(page, PMRect(36, 72, 336, 372), "ab");
        // A running head on each page.
        for (int32 page = 0; page < 3; ++page) builder.TextFrame(page, PMRect(36, 20, 336, 50), "");
        fDocument = builder.Build();
        ASSERT_NE(fDocument, UIDRef::gNull);
        for (int32 page = 0; page < 3; ++page) fStories.push_back(builder.GetStory(page));
        for (int32 page = 0; page < 3; ++page) {
            // The head of page 1, for example, is frame 4 of the builder.
            fHeads.push_back(builder.GetFrame(3 + page));
            fHeadStories.push_back(builder.GetStory(3 + page));
        }
    }
    void TearDown() override
    {
        // Without this, a test that changes the preferences would affect the tests that run after
        // it.
        TBPreferences::fIsTagging = fTagging;
        TBPreferences::fIsTracking = fTracking;
        fStories.clear();
        TextProjectFixture::TearDown();
    }
    void PlaceProducts()
    {
        // K2 goes in first, and K1 is then inserted at the same index 0, which pushes K2 to the
        // right. The first story then reads "[Lamp][Desk]ab", brackets standing for the markers,
        // with K1 at 0 to 5 and K2 at 6 to 11.
        Place(0, 1);
        Place(0, 0);
        Place(2, 2);
    }
    // Inserts the Name field of a record into the body story of a page. `at` is a text index in
    // that story, so anything already standing there moves behind the new field.
    void Place(int32 page, int32 record, int32 at = 0)
    {
        InterfacePtr<ITextModel> story(fStories[static_cast<size_t>(page)], IID_ITEXTMODEL);
        InterfacePtr<ICommand> command(Utils<ITBCommands>()->QueryTBPlaceFieldCmd(
            story, at, fProject.get(), Record(record), Record(record)->GetFieldByName(PMString("Name")),
            ITBPlaceFieldCmdData::kPlacedFlagNone));
        ASSERT_EQ(CmdUtils::ProcessCommand(command), kSuccess);
    }
    // Gives the spread layer on which a test can create a frame. `page` is used as a spread index,
    // which holds only while each page is a spread of its own, as in the document HostStarted
    // builds.
    UIDRef Layer(int32 page, bool locked = false)
    {
        InterfacePtr<ISpreadList> spreads(fDocument, IID_ISPREADLIST);
        InterfacePtr<ISpread> spread(DB(), spreads->GetNthSpreadUID(page), IID_ISPREAD);
        if (!locked) {
            InterfacePtr<ILayerList> layers(fDocument, IID_ILAYERLIST);
            return UIDRef(DB(), spread->GetSpreadLayerUID(layers->GetNthLayerUID(0)));
        }
        // A locked request adds a new document layer instead of locking the first one, so the
        // frames already in the document stay on an unlocked layer.
        InterfacePtr<ICommand> newLayer(
            LayerCommandUtils::CreateNewLayerCmd(fDocument, PMString("Locked", PMString::kDontTranslateDuringCall)));
        // EXPECT and not ASSERT, since a fatal assertion may stand only in a function that returns
        // void.
        EXPECT_EQ(CmdUtils::ProcessCommand(newLayer), kSuccess);
        const UIDRef layer = newLayer->GetItemList()->GetRef(0);
        InterfacePtr<ICommand> lock(LayerCommandUtils::CreateLockLayerCmd(UIDList(layer), kTrue));
        EXPECT_EQ(CmdUtils::ProcessCommand(lock), kSuccess);
        return UIDRef(DB(), spread->GetSpreadLayerUID(layer.GetUID()));
    }
    // A master spread applied to every page, holding a first-on-page furniture frame.
    UIDRef MasterFurniture()
    {
        InterfacePtr<ICommand> newMaster(
            PageCommandUtils::CreateNewMasterSpreadCmd(fDocument, 1, PMString("A"), PMString("Master")));
        EXPECT_EQ(CmdUtils::ProcessCommand(newMaster), kSuccess);
        InterfacePtr<IMasterSpreadList> masters(fDocument, IID_IMASTERSPREADLIST);
        // The master just made is taken to be the last in the list.
        const UIDRef masterSpread(DB(), masters->GetNthMasterSpreadUID(masters->GetMasterSpreadCount() - 1));
        InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST);
        // Each page of the document goes into one list, so a single command applies the master to
        // them all.
        UIDList all(DB());
        for (int32 i = 0; i < pages->GetPageCount(); ++i) all.Append(pages->GetNthPageUID(i));
        InterfacePtr<ICommand> apply(PageCommandUtils::CreateApplyMasterSpreadCmd(all, masterSpread));
        EXPECT_EQ(CmdUtils::ProcessCommand(apply), kSuccess);
        InterfacePtr<ISpread> spread(masterSpread, IID_ISPREAD);
        InterfacePtr<ILayerList> layers(fDocument, IID_ILAYERLIST);
        // The frame lies on the master's own spread layer and not on a page. The pages have no
        // item of their own for it until an update overrides it there.
        const UIDRef master = FrameUtils::CreateSpline(
            UIDRef(DB(), spread->GetSpreadLayerUID(layers->GetNthLayerUID(0))), PMRect(36, 20, 336, 50));
        PaginationModuleDouble::Of(master)->SetFurniture(A::kFirstItemOnPage);
        return master;
    }

    // Creates a frame straight on a page and marks it as furniture through the module double.
    // `kind` is stored as given, so a test can also pass a value that is no known kind.
    UIDRef Furniture(int32 page, const char* kind, bool locked = false)
    {
        const UIDRef frame = FrameUtils::CreateSpline(Layer(page, locked), PMRect(36, 20, 336, 50));
        PaginationModuleDouble* module = PaginationModuleDouble::Of(frame);
        module->fStrings[A::kItemType] = A::kTypeValueFurniture;
        module->fStrings[A::kFurnitureKind] = kind;
        return frame;
    }
    // The record keys of the positions a kind chooses on the page.
    std::string Chosen(TBUpdateFurnitureTagProcessor& processor, int32 page, const char* kind)
    {
        // The page number also serves as the spread number, which is right only with one page to a
        // spread. Keys are joined by commas in the order the processor returns them, such as
        // "O1,K2"; an empty string means that no position was chosen.
        std::string keys;
        for (const PositionInfo* position : processor.RelationalGetFurnitureValue(page, page, PMString(kind)))
            keys += (keys.empty() ? "" : ",") + position->fUniqueIdentifier.GetUTF8String();
        return keys;
    }
    bool Exists(const UIDRef& item) const { return item.GetDataBase()->IsValidUID(item.GetUID()); }

    // The running heads as furniture of `kind`, each a specifier of the Name field.
    void RunningHeads(const char* kind)
    {
        // Relies on the heads being empty. The start marker takes index 0, so the end marker goes
        // to index 1, right behind it, and an update has the place between the two to fill.
        for (size_t page = 0; page < fHeads.size(); ++page) {
            PaginationModuleDouble* module = PaginationModuleDouble::Of(fHeads[page]);
            ASSERT_TRUE(module);
            module->fStrings[A::kItemType] = A::kTypeValueFurniture;
            module->fStrings[A::kFurnitureKind] = kind;
            InterfacePtr<ITextModel> story(fHeadStories[page], IID_ITEXTMODEL);
            Utils<ITBTextMarkers> markers;
            markers->InsertFieldMarker(story, 0, ITBTagBoundsAttrData::eSpecifierStart, PMString("Name"));
            markers->InsertFieldMarker(story, 1, ITBTagBoundsAttrData::eSpecifierEnd, PMString("Name"));
        }
    }
    // Joins the text of the three heads in page order, for example "Lamp|Desk|Rug", so that one
    // comparison covers all the pages.
    std::string Heads() const
    {
        std::string out;
        for (const UIDRef& head : fHeadStories) {
            InterfacePtr<ITextModel> story(head, IID_ITEXTMODEL);
            if (!out.empty()) out += "|";
            // Without the field markers' characters.
            std::u16string text = story->GetText(0, story->TotalLength() - 1).Units();
            std::erase(text, u'\uFEFF');
            out += PMString(std::u16string_view(text)).GetUTF8String();
        }
        return out;
    }

    // Body stories, head frames and head stories are indexed by page, counted from 0.
    std::vector<UIDRef> fStories;
    std::vector<UIDRef> fHeads;
    std::vector<UIDRef> fHeadStories;
    // The preference values found at the start, held until TearDown.
    bool16 fTagging = kFalse;
    bool16 fTracking = kFalse;
};

TEST_F(TBUpdateFurnitureTest, EachKindChoosesItsPositionAndAnEmptyPageTakesThePreviousLast)
{
    PlaceProducts();
    // With -1, -1 and no page list, the processor takes in the whole document.
    TBUpdateFurnitureTagProcessor processor(fDocument, -1, -1, nullptr);
    // Positions are gathered in two passes, first from the text of the stories and then from the
    // page frames. They are sorted once both are done and before anything is chosen.
    TBTextUtils::ProcessAllDocumentStories(fDocument, &processor);
    TBFrameProcessorManager(fDocument).ProcessFrames(&processor);
    processor.SortPositions();
    // Page 1 holds no product, so both its first and its last are K2, the last of page 0. The
    // document kinds give the same answer from whichever page they are asked: K1 is first and K3
    // last. A kind that is not known chooses nothing.
    const struct {
        int32 fPage;
        const char* fKind;
        const char* fKeys;
    } cases[] = {
        {0, A::kFirstItemOnPage, "K1"},    {0, A::kLastItemOnPage, "K2"},  {1, A::kFirstItemOnPage, "K2"},
        {1, A::kLastItemOnPage, "K2"},     {2, A::kFirstItemOnPage, "K3"}, {1, A::kFirstItemOnSpread, "K2"},
        {0, A::kFirstItemOnDocument, "K1"}, {1, A::kLastItemOnDocument, "K3"}, {0, "0x92100kSomethingElse", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Chosen(processor, c.fPage, c.fKind), c.fKeys) << c.fPage << " " << c.fKind;

    // A second data source on the empty page: its own position first, then the first one's
    // taken over from the page before.
    const UIDRef other = FrameUtils::CreateSpline(Layer(1), PMRect(400, 400, 500, 500));
    {
        // The frame itself stands for a product here: it carries the project, key and field in its
        // page item data and has no markers in text.
        InterfacePtr<ITBPageItemData> data(other, IID_ITBPAGEITEMDATA);
        ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
        data->SetProjectName(PMString("Other"));
        data->SetUniqueIdentifier(PMString("O1"));
        data->SetFieldName(PMString("Name"));
        data->SetType(ITBPageItemData::kFieldFrame);
        CmdUtils::EndCommandSequence(sequence);
    }
    // A new processor is needed, since the first one gathered its positions before this frame had
    // its data.
    TBUpdateFurnitureTagProcessor both(fDocument, -1, -1, nullptr);
    TBTextUtils::ProcessAllDocumentStories(fDocument, &both);
    TBFrameProcessorManager(fDocument).ProcessFrames(&both);
    both.SortPositions();
    // Each data source is answered for on its own. "Other" has O1 on the page, while the fixture's
    // project has nothing there and so falls back to K2 from page 0.
    EXPECT_EQ(Chosen(both, 1, A::kFirstItemOnPage), "O1,K2");
    // Page 0 has no page before it and no product of "Other", so the second source adds nothing.
    EXPECT_EQ(Chosen(both, 0, A::kFirstItemOnPage), "K1");

    // The wrapper over the chosen positions answers with their records.
    TBRefCountedPtr<ITBProductGroupWrapper> wrapper(
        Utils<ITBProductGroupWrapperUtils>()->NewFieldSourceWrapper(
            new TBUpdateFurnitureTagProcessorWrapper(processor.RelationalGetFurnitureValue(1, 1, A::kFirstItemOnPage))),
        kTrue);
    ASSERT_TRUE(wrapper);
    ASSERT_TRUE(wrapper->GetFieldByName(PMString("Name")));
    EXPECT_EQ(wrapper->GetFieldByName(PMString("Name"))->GetContent().GetUTF8String(), "Desk");
    // A field the record does not have comes back as null and not as an empty field.
    EXPECT_EQ(wrapper->GetFieldByName(PMString("Colour")), nullptr);
}

// Text no frame shows counts at its thread's anchor only when it carries conditions.
TEST_F(TBUpdateFurnitureTest, UnshownTextCountsAtItsAnchorOnlyWhenItCarriesConditions)
{
    PlaceProducts();
    // On the empty page a table taller than its frame: row 1 is shown, row 25 is not.
    const UIDRef table = TableAnchorUtils::CreateAnchoredTable(fStories[1], 1, 30, 1);
    ASSERT_TRUE(table.GetDataBase());
    InterfacePtr<ITableModel> model(table, IID_ITABLEMODEL);
    InterfacePtr<ITextModel> middle(fStories[1], IID_ITEXTMODEL);
    // Looks the cell up anew on each call, because text placed in one cell moves the threads that
    // stand behind it. The result stays -1 if no span is found, which the assertion below rules
    // out for row 25.
    const auto cellStart = [&](int32 row) {
        int32 start = -1;
        middle->GetOwnedThreadSpan(table.GetUID(), model->GetGridID(GridAddress(row, 0)), &start);
        return start;
    };
    ASSERT_GE(cellStart(25), 0);
    Place(1, 2, cellStart(25));
    Place(1, 0, cellStart(1));
    // Gathers everything afresh on each call, since the test changes text and conditions in
    // between. It hands back plain keys, so nothing depends on the processor once the call ends.
    const auto chosen = [this](int32 page, const char* kind) {
        TBUpdateFurnitureTagProcessor processor(fDocument, -1, -1, nullptr);
        TBTextUtils::ProcessAllDocumentStories(fDocument, &processor);
        TBFrameProcessorManager(fDocument).ProcessFrames(&processor);
        processor.SortPositions();
        return Chosen(processor, page, kind);
    };
    // Both K1 and K3 are in the table, but K3 is in the row that is not shown and has no condition
    // yet, so K1 is first and last at once.
    EXPECT_EQ(chosen(1, A::kFirstItemOnPage), "K1") << "a shown cell counts where its row stands";
    EXPECT_EQ(chosen(1, A::kLastItemOnPage), "K1") << "the overset cell's marker carries overrides";

    InterfacePtr<ICommand> made(ConditionUtils::CreateConditionCmd(DB()));
    ASSERT_EQ(CmdUtils::ProcessCommand(made), kSuccess);
    const UIDRef condition = made->GetItemList()->GetRef(0);
    const auto apply = [&condition](const UIDRef& story, int32 start, int32 length) {
        InterfacePtr<ICommand> command(
            ConditionUtils::CreateApplyConditionsCmd(story, start, length, {condition.GetUID()}, kFalse));
        ASSERT_EQ(CmdUtils::ProcessCommand(command), kSuccess);
    };
    apply(fStories[1], cellStart(25), 5);  // "[Rug]"
    EXPECT_EQ(chosen(1, A::kFirstItemOnPage), "K3") << "at the table's anchor, above its rows";
    // K1 stands in row 1, below the anchor at which K3 now counts, so it stays the last.
    EXPECT_EQ(chosen(1, A::kLastItemOnPage), "K1");

    // The first page's K2 hidden by its condition still counts, at the hidden text's place.
    ASSERT_EQ(chosen(0, A::kLastItemOnPage), "K2");
    apply(fStories[0], 6, 6);  // "[Desk]" after "[Lamp]"
    InterfacePtr<ICommand> hide(ConditionUtils::CreateSetConditionVisibleCmd(condition, kFalse));
    ASSERT_EQ(CmdUtils::ProcessCommand(hide), kSuccess);
    InterfacePtr<ITextModel> first(fStories[0], IID_ITEXTMODEL);
    // The primary thread starts at 0, so its length is also the index of the first character
    // behind it. Finding hidden text there proves that K2 really left the visible text; otherwise
    // the last check would show nothing.
    ASSERT_TRUE(ConditionUtils::IsInHiddenTextThread(first.get(), first->GetPrimaryStoryThreadSpan()));
    EXPECT_EQ(chosen(0, A::kLastItemOnPage), "K2");
}

TEST_F(TBUpdateFurnitureTest, AFrameWithNothingToShowGoesUnlessItsKindIsUnknownOrItsLayerLocked)
{
    // Nothing is placed: no kind has a position to show.
    const UIDRef valid = Furniture(0, A::kFirstItemOnPage);
    const UIDRef unknown = Furniture(1, "0x92100kFirstLastItemOnPageValueFirstOnPag");
    const UIDRef locked = Furniture(2, A::kLastItemOnPage, true);
    // The flag says whether overridden master furniture is to be removed. A pointer to kFalse
    // keeps it and prevents the question that a null pointer would bring up.
    const bool16 keep = kFalse;
    Utils<ITBTagUtils>()->UpdateFurniture(fDocument, -1, -1, nullptr, &keep);
    // The frame itself is deleted from the document, not merely emptied.
    EXPECT_FALSE(Exists(valid));
    EXPECT_TRUE(Exists(unknown));
    EXPECT_TRUE(Exists(locked));
}

TEST_F(TBUpdateFurnitureTest, OnlyThePagesInRangeAreUpdated)
{
    // No product is placed, so a frame on an updated page disappears. Whether it still exists
    // therefore tells if its page was in range.
    const UIDRef first = Furniture(0, A::kFirstItemOnPage);
    const UIDRef second = Furniture(1, A::kFirstItemOnPage);
    const UIDRef third = Furniture(2, A::kFirstItemOnPage);
    const bool16 keep = kFalse;
    // The range starts at page 1, counted from 0, and the -1 leaves its end open, so pages 1 and 2
    // are updated.
    Utils<ITBTagUtils>()->UpdateFurniture(fDocument, 1, -1, nullptr, &keep);
    EXPECT_TRUE(Exists(first));
    EXPECT_FALSE(Exists(second));
    EXPECT_FALSE(Exists(third));
    // With both ends at -1 the list alone picks the pages, here just page 0, whose frame outlived
    // the first call.
    const K2Vector<int32> pages{0};
    Utils<ITBTagUtils>()->UpdateFurniture(fDocument, -1, -1, &pages, &keep);
    EXPECT_FALSE(Exists(first));
}

TEST_F(TBUpdateFurnitureTest, RunningHeadsShowTheirPagesFirstProductAndFollowItOnTheNextUpdate)
{
    PlaceProducts();
    RunningHeads(A::kFirstItemOnPage);
    const bool16 keep = kFalse;
    Utils<ITBTagUtils>()->UpdateFurniture(fDocument, -1, -1, nullptr, &keep);
    // The middle page has no product, so its head shows "Desk", the last of the page before.
    EXPECT_EQ(Heads(), "Lamp|Desk|Rug");

    // K3 moves to the second page: its head follows, the third page's takes over the second's last.
    InterfacePtr<ITextModel> third(fStories[2], IID_ITEXTMODEL);
    // Once its markers are gone, the third page no longer counts as holding K3.
    Utils<ITBTagUtils>()->DoRemoveFieldMarkers(third.get(), 0, third->TotalLength() - 1);
    Place(1, 2);
    Utils<ITBTagUtils>()->UpdateFurniture(fDocument, -1, -1, nullptr, &keep);
    // The second head went from "Desk" to "Rug", so an update replaces the text between the
    // markers and does not add to it. The third page is now empty and takes K3 as the last product
    // of the second.
    EXPECT_EQ(Heads(), "Lamp|Rug|Rug");
}

namespace {

// The overriding item of each page's override of `master`, or kInvalidUID.
std::vector<UID> OverridesOf(const UIDRef& document, UID master)
{
    InterfacePtr<IPageList> pages(document, IID_IPAGELIST);
    std::vector<UID> out;
    for (int32 i = 0; i < pages->GetPageCount(); ++i) {
        InterfacePtr<IMasterOverrideList> overrides(document.GetDataBase(), pages->GetNthPageUID(i),
                                                    IID_IMASTEROVERRIDELIST);
        int32 count = 0;
        UID item;
        // A page without an override list counts as having no overrides.
        for (int32 n = 0; overrides && n < overrides->GetOverrideCount(); ++n) {
            if (overrides->GetNthMasterItem(n) != master) continue;
            ++count;
            item = overrides->GetNthOverrideItem(n);
        }
        // Two overrides of the same master item on a page give kInvalidUID just as none does, so a
        // valid entry also proves that the item was overridden there exactly once.
        out.push_back(count == 1 ? item : kInvalidUID);
    }
    return out;
}

}  // namespace

TEST_F(TBUpdateFurnitureTest, MasterFurnitureIsOverriddenOntoEachPageOnceAndOverridesGoOnlyWhenAsked)
{
    PlaceProducts();
    UIDRef master;
    // The helper is called through the macro so that a fatal failure inside it ends this test too.
    ASSERT_NO_FATAL_FAILURE(master = MasterFurniture());

    const bool16 keep = kFalse, remove = kTrue;
    Utils<ITBTagUtils>()->UpdateFurniture(fDocument, -1, -1, nullptr, &keep);
    const std::vector<UID> first = OverridesOf(fDocument, master.GetUID());
    // One valid entry to a page: the update made an override on each page, including the one
    // without a product.
    for (UID item : first) EXPECT_TRUE(item.IsValid());
    // Again, keeping the overrides: the same copies are filled again.
    Utils<ITBTagUtils>()->UpdateFurniture(fDocument, -1, -1, nullptr, &keep);
    // Equal UIDs mean that the same items were used again, not replaced by new ones that look
    // alike.
    EXPECT_EQ(OverridesOf(fDocument, master.GetUID()), first);

    // Without a choice the user is asked once; "No" keeps them.
    HeadlessUser::Get().ClearRecord();
    HeadlessUser::Get().QueueAlertAnswer(3);
    // A null pointer in place of the flag is what leaves the choice to the user.
    Utils<ITBTagUtils>()->UpdateFurniture(fDocument, -1, -1, nullptr, nullptr);
    EXPECT_EQ(HeadlessUser::Get().GetRecord(UserEventKind::kAlert).size(), 1u);
    EXPECT_EQ(OverridesOf(fDocument, master.GetUID()), first);

    // Removing them: each page gets a fresh copy, still one per page.
    Utils<ITBTagUtils>()->UpdateFurniture(fDocument, -1, -1, nullptr, &remove);
    const std::vector<UID> fresh = OverridesOf(fDocument, master.GetUID());
    for (size_t i = 0; i < fresh.size(); ++i) {
        EXPECT_TRUE(fresh[i].IsValid());
        // A different UID shows that the page has a new copy, and the next check that the old one
        // was deleted from the database.
        EXPECT_NE(fresh[i], first[i]);
        EXPECT_FALSE(DB()->IsValidUID(first[i]));
    }
}

TEST_F(TBUpdateFurnitureTest, APageThatBeginsInsideAFieldShowsThePreviousPagesLast)
{
    // One story over two pages: K1's field runs over the frame break, K2's follows it.
    DocumentBuilder builder;
    // K1's markers are at 0 and 4, with the frame break at 2 between them; K2's are at 6 and 8.
    // The second page thus begins with the "B" at 3, inside a field that started on the first
    // page.
    const std::u16string text = u"\uFEFFA\u001DB\uFEFF \uFEFFC\uFEFF";
    builder.Pages(2).TextFrame(0, PMRect(36, 72, 336, 372), WideString(text)).ThreadedFrame(1, PMRect(36, 72, 336, 372));
    const PMString catalogue("Catalogue");
    for (const auto& [at, type, key] : std::vector<std::tuple<int32, int16, const char*>>{
             {0, ITBTagBoundsAttrData::eFieldStart, "K1"},
             {4, ITBTagBoundsAttrData::eFieldEnd, "K1"},
             {6, ITBTagBoundsAttrData::eFieldStart, "K2"},
             {8, ITBTagBoundsAttrData::eFieldEnd, "K2"}})
        builder.Run(at, 1, {MakeMarkerData(type, PMString("Name"), PMString(key), catalogue)});
    fDocument = builder.Build();
    ASSERT_TRUE(fDocument.GetDataBase());
    TBUpdateFurnitureTagProcessor processor(fDocument, -1, -1, nullptr);
    // Only the stories are walked, as all the products of this document are in its text.
    TBTextUtils::ProcessAllDocumentStories(fDocument, &processor);
    processor.SortPositions();
    // Just K2 starts on the second page. Since the page opens in the middle of K1, its first
    // product is K1, the last of the page before, and not K2.
    EXPECT_EQ(Chosen(processor, 1, A::kFirstItemOnPage), "K1");
    EXPECT_EQ(Chosen(processor, 1, A::kLastItemOnPage), "K2");
}

TEST_F(TBUpdateFurnitureTest, WithTaggingAndTrackingTheDataSourcesAreBroughtInStepWithTheDocument)
{
    PlaceProducts();
    const bool16 keep = kFalse;
    for (const bool16 tracking : {kFalse, kTrue}) {
        TBPreferences::fIsTracking = tracking;
        // A count that does not match the document, where K1 is placed once. It stays 7 without
        // tracking and is corrected to 1 with it. Tagging is on in both rounds.
        Record(0)->GetFieldByName(PMString("Name"))->SetPlacedCount(7);
        Utils<ITBTagUtils>()->UpdateFurniture(fDocument, -1, -1, nullptr, &keep);
        EXPECT_EQ(Placed(0, "Name"), tracking ? 1 : 7) << tracking;
    }
}

TEST_F(TBUpdateFurnitureTest, ABookRunAsksOnceAboutOverriddenFurnitureAndAnAdvanceAnswerAsksNothing)
{
    PlaceProducts();
    ASSERT_NO_FATAL_FAILURE(MasterFurniture());
    const bool16 keep = kFalse;
    // This first update makes the overrides, so that both chapters later contain something to ask
    // about.
    Utils<ITBTagUtils>()->UpdateFurniture(fDocument, -1, -1, nullptr, &keep);
    // The document now becomes a chapter, and no document is open at the end of the test, so the
    // refs into it are dropped here.
    fStories.clear();
    fHeads.clear();
    fHeadStories.clear();

    // Two chapters, both with overridden master furniture.
    IBook* book = BookBuilder(fSandbox).Chapter("Chapter1.indd", fDocument).Build("Book.indb");
    ASSERT_TRUE(book);
    // The copy has to wait until the book is built and the first chapter is on disk. It brings the
    // overridden furniture along into the second chapter.
    std::filesystem::copy_file(fSandbox / "Chapter1.indd", fSandbox / "Chapter2.indd");
    InterfacePtr<IBookContentMgr> contents(book, IID_IBOOKCONTENTMGR);
    contents->AppendContent(IDFile(fSandbox / "Chapter2.indd"));

    HeadlessUser::Get().ClearRecord();
    // Only one answer is queued, and it has to serve for both chapters.
    HeadlessUser::Get().QueueAlertAnswer(3);
    Utils<ITBTagUtils>()->UpdateFurnitureForBook(book, K2Vector<int32>(), nullptr);
    // The book is worked through in idle time, so the alerts can be counted only once the pump has
    // gone quiet.
    IdlePump::RunUntilQuiet();
    EXPECT_EQ(HeadlessUser::Get().GetRecord(UserEventKind::kAlert).size(), 1u) << "asked once for the whole book";

    HeadlessUser::Get().ClearRecord();
    // The same run with the choice made in advance: the pointer is not null, so no alert may
    // appear.
    Utils<ITBTagUtils>()->UpdateFurnitureForBook(book, K2Vector<int32>(), &keep);
    IdlePump::RunUntilQuiet();
    EXPECT_TRUE(HeadlessUser::Get().GetRecord(UserEventKind::kAlert).empty());
    EXPECT_EQ(DocumentManager::Get().GetDocumentCount(), 0) << "each chapter saved and closed";
}

// Facing pages and one story threaded through them, several products to a page: each page
// numbers after the pages of every spread before it, and keeps only the first and last of
// the story's places on it.
TEST_F(TBUpdateFurnitureTest, PagesOfLaterSpreadsCountAfterEveryEarlierPageAndKeepTheirFirstAndLastPlace)
{
    // Pages 0-3 in two spreads: K2 K1 K3 on page 0, nothing on 1, K3 on 2, K1 K2 on 3.
    const std::vector<std::vector<const char*>> onPage = {{"K2", "K1", "K3"}, {}, {"K3"}, {"K1", "K2"}};
    std::u16string text;
    std::vector<std::pair<int32, const char*>> fields;
    for (size_t page = 0; page < onPage.size(); ++page) {
        for (const char* key : onPage[page]) {
            // The text size before a field is added is the index of its start marker. Each field
            // takes four characters: marker, "N", marker and return. With the breaks at 12, 13 and
            // 18, the fields start at 0, 4, 8, 14, 19 and 23.
            fields.emplace_back(static_cast<int32>(text.size()), key);
            text += u"\uFEFFN\uFEFF\r";
        }
        // An empty page is nothing but its break. There is none after the last page, as no further
        // frame follows to take the text.
        if (page + 1 < onPage.size()) text += kTextChar_FrameBreak;
    }
    DocumentBuilder builder;
    // Four pages, two to a spread: pages 0 and 1 are spread 0, pages 2 and 3 are spread 1.
    builder.Pages(4, 2).TextFrame(0, PMRect(36, 72, 336, 372), WideString(text));
    for (int32 page = 1; page < 4; ++page) builder.ThreadedFrame(page, PMRect(36, 72, 336, 372));
    const PMString project = fProject->GetProjectName();
    for (const auto& [at, key] : fields) {
        builder.Run(at, 1, {MakeMarkerData(ITBTagBoundsAttrData::eFieldStart, PMString("Name"), PMString(key), project)});
        // The end marker is two characters behind the start marker, past the "N".
        builder.Run(at + 2, 1, {MakeMarkerData(ITBTagBoundsAttrData::eFieldEnd, PMString("Name"), PMString(key), project)});
    }
    const UIDRef document = builder.Build();
    ASSERT_NE(document, UIDRef::gNull);

    TBUpdateFurnitureTagProcessor processor(document, -1, -1, nullptr);
    TBTextUtils::ProcessAllDocumentStories(document, &processor);
    // Written as key@page/spread before sorting, so that the text shows the order in which
    // positions were gathered as well as which were kept.
    std::string registered;
    for (const PositionInfo* position : processor.GetPositions())
        registered += position->fUniqueIdentifier.GetUTF8String() + "@" + std::to_string(position->fPage) + "/" +
                      std::to_string(position->fSpread) + " ";
    // In the order the walk came on them, the last first: page 0 keeps K2 and K3.
    EXPECT_EQ(registered, "K1@3/1 K2@3/1 K3@2/1 K2@0/0 K3@0/0 ");
    processor.SortPositions();
    // Page 1 is empty and takes K3, the last of page 0. Asked by spread, page 2 gives K2, which
    // stands on page 3, and page 1 gives K2 from page 0.
    const struct {
        int32 fPage;
        const char* fKind;
        const char* fKeys;
    } cases[] = {
        {0, A::kFirstItemOnPage, "K2"}, {0, A::kLastItemOnPage, "K3"},  {1, A::kFirstItemOnPage, "K3"},
        {2, A::kFirstItemOnPage, "K3"}, {3, A::kFirstItemOnPage, "K1"}, {3, A::kLastItemOnPage, "K2"},
        {2, A::kLastItemOnSpread, "K2"}, {1, A::kFirstItemOnSpread, "K2"},
    };
    for (const auto& c : cases) {
        // With two pages to a spread the page number cannot stand in for the spread, so it is
        // asked for: page 3, for example, is on spread 1.
        const int32 spread = processor.GetSpreadForPage(c.fPage);
        std::string keys;
        for (const PositionInfo* position : processor.RelationalGetFurnitureValue(c.fPage, spread, PMString(c.fKind)))
            keys += (keys.empty() ? "" : ",") + position->fUniqueIdentifier.GetUTF8String();
        EXPECT_EQ(keys, c.fKeys) << c.fPage << " " << c.fKind;
    }
}
