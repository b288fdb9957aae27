// Slot pagination: every version's empty slots built from its records by the pagination module
// onto the version's layer, as one undo step, undone whole when the type is not supported, the
// module fails or the user cancels; populated slots put back in place.

#include "AssetVersionsFixture.h"
#include "PaginationUtilsStandIn.h"
#include "PlacedVersionsFixture.h"

#include "ITBLayoutUtils.h"
#include "ITBPaginationOptions.h"
#include "ITBPaginationUtils.h"

#include "layout/IGeometryFacade.h"
#include "scripting/IScriptLabel.h"
#include "testing/DocumentDumper.h"
#include "text/ITextModelCmds.h"
#include "text/StoryUtils.h"

#include <boost/make_shared.hpp>

#include <algorithm>

namespace {

// Runs slot pagination, repositioning and automatic versioning on real documents and checks the
// placed frames, the page count and the undo steps. In this class SetUp leaves four records with
// assets but no frames, so that the slots of DE and FR start out empty, and Placed() or
// SlotFrames() reads back what a run put there. RepositionTest starts from frames that stand in
// the wrong place, AutoVersionTest from frames that one version has and the other lacks. The runs
// work from the state of the last Refresh, so tests call it after changing records or frames.
class SlotPaginationTest : public AssetVersionsTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(AssetVersionsTest::SetUp());
        for (const char* layer : {"DE", "FR"})
            ASSERT_TRUE(Utils<ITBLayoutUtils>()->CreateNewLayer(fDocument, PMString(layer), nullptr));
        // The asset files are written before the records that name them are added.
        for (const char* name : {"Lamp", "Sofa"}) WriteAsset(name);
        AddWithAsset("DE1", "DE", "1", "Lamp");
        AddWithAsset("DE2", "DE", "2", "Sofa");
        AddWithAsset("FR1", "FR", "1", "Lamp");
        // The last argument is the page, which is 1 when left out. This record therefore has slot
        // 3::::1, on a page the two-page document does not have yet.
        AddWithAsset("FR2", "FR", "1", "Sofa", "3");
        Refresh();
        ASSERT_EQ(Error(), "");
        // The options belong to the linked project, so this comes after the Refresh above has
        // passed without an error.
        Type(1);
    }
    void TearDown() override
    {
        // The failure setting outlives the test object and would make the next test's run fail.
        PaginationHelperUtilsStandIn::FailPagination("");
        AssetVersionsTest::TearDown();
    }

    void Type(int32 type)
    {
        InterfacePtr<ITBPaginationOptions> options(Data()->GetLinkedProject(), IID_ITBPAGINATIONOPTIONS);
        ASSERT_TRUE(options);
        options->SetPaginationType(static_cast<ITBPaginationOptions::ePaginationType>(type));
    }
    // "layer:slot tag" of every top-level page item, in document order.
    std::string Placed() const
    {
        UIDList items(fDocument.GetDataBase());
        Data()->GetUserSelectableItems(fDocument, items);
        std::string placed;
        for (int32 i = 0; i < items.Length(); ++i) {
            InterfacePtr<IScriptLabel> label(items.GetRef(i), IID_ISCRIPTLABEL);
            // Items that cannot carry a script label are passed over. One with a label but no slot
            // tag would show as a layer name with nothing after the colon.
            if (!label) continue;
            placed += Utils<ITBLayoutUtils>()->GetLayerName(items.GetRef(i)).GetUTF8String() + ":" +
                      label->GetTag(PMString("TBVersionSlotTag")).GetUTF8String() + " ";
        }
        return placed;
    }
    int32 Pages() const { return InterfacePtr<IPageList>(fDocument, IID_IPAGELIST)->GetPageCount(); }

    // The asset of one text frame named `name` showing, with `specifier`, the Name field of
    // the record it is placed for, else the fixed text `name`.
    void WriteTextAsset(const char* name, bool specifier)
    {
        InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST);
        const UIDRef frame = StoryUtils::CreateTextFrame(UIDRef(fDocument.GetDataBase(), pages->GetNthPageUID(0)),
                                                         PMRect(36, 520, 236, 620));
        InterfacePtr<ITextModel> story(Story(frame));
        ASSERT_TRUE(story);
        const std::string shown = specifier ? "Name" : name;
        InterfacePtr<ITextModelCmds> commands(story, IID_ITEXTMODELCMDS);
        InterfacePtr<ICommand> insert(
            commands->InsertCmd(0, boost::make_shared<WideString>(std::u16string(shown.begin(), shown.end()))));
        ASSERT_EQ(CmdUtils::ProcessCommand(insert), kSuccess);
        if (specifier) {
            Utils<ITBTextMarkers> markers;
            // The end marker goes in first, at 4, right after the four letters of Name. Were the
            // start marker put in first, the text would move along and 4 would no longer be its
            // end.
            ASSERT_TRUE(markers->InsertFieldMarker(story, 4, ITBTagBoundsAttrData::eSpecifierEnd, PMString("Name")));
            ASSERT_TRUE(markers->InsertFieldMarker(story, 0, ITBTagBoundsAttrData::eSpecifierStart, PMString("Name")));
        }
        // Labelled before the export, as a label set later would not be in the snippet.
        Utils<ITBUtils>()->SetScriptLabel(InterfacePtr<IScript>(frame, IID_ISCRIPT), PMString(name));
        {
            // The block lets go of the stream as soon as the export is done, so that the file is
            // complete before anything reads it.
            InterfacePtr<IPMStream> file(StreamUtil::CreateFileStreamWrite(fFolder / (std::string(name) + ".tzsnip")));
            ASSERT_EQ(Utils<ISnippetExport>()->ExportToStream(file, UIDList(frame)), kSuccess);
        }
        // The frame must go once it is exported, or it would stay in the document as an item that
        // no run placed.
        InterfacePtr<ICommand> remove(PageItemCommandUtils::CreateDeleteCmd(UIDList(frame)));
        ASSERT_EQ(CmdUtils::ProcessCommand(remove), kSuccess);
    }
    // "version:shown text:best action" of each frame placed in the slot of DE and FR.
    std::string SlotFrames(const char* slotName)
    {
        std::string frames;
        for (const char* version : {"DE", "FR"}) {
            K2Vector<TBContainerData*> containers;
            Data()->GetSlotContainers(VersionSlot(PMString(version), PMString(slotName)), containers, nullptr);
            for (TBContainerData* container : containers) {
                // A placeholder is not a placed frame and is left out, so a slot still empty adds
                // nothing to the string.
                if (container->IsPlaceHolder()) continue;
                InterfacePtr<ITextModel> story(Story(container->fFrame));
                // The last character is the story's closing return and is left off. A container
                // whose frame has no story shows as empty text.
                std::u16string text = story ? story->GetText(0, story->TotalLength() - 1).Units() : u"";
                // Takes out the marker characters, so that a filled specifier reads as plain text
                // such as DE1.
                std::erase(text, u'\uFEFF');
                // The first action counts as the best one. With no action the part after the
                // second colon stays empty, as in "DE:DE1: ".
                frames += std::string(version) + ":" + PMString(WideString(text)).GetUTF8String() + ":" +
                          (container->fActions.Length() > 0
                               ? Text(fVersions->DescribeContainerAction(container->fActions.GetAt(0)))
                               : std::string()) +
                          " ";
            }
        }
        return frames;
    }
};

TEST_F(SlotPaginationTest, EachVersionsEmptySlotsArePaginatedOntoItsLayerInOneStep)
{
    const int32 steps = Steps();
    PMString error;
    ASSERT_EQ(fVersions->PaginateSlots(error), kSuccess) << Text(error);
    EXPECT_EQ(Placed(), "DE:1::::1 DE:1::::2 FR:1::::1 FR:3::::1 ");
    EXPECT_EQ(Pages(), 3) << "the module added the page FR2 needs";
    EXPECT_EQ(Steps(), steps + 1);

    // Placed slots are not paginated again.
    Refresh();
    ASSERT_EQ(fVersions->PaginateSlots(error), kSuccess) << Text(error);
    EXPECT_EQ(Placed(), "DE:1::::1 DE:1::::2 FR:1::::1 FR:3::::1 ");
    EXPECT_EQ(Steps(), steps + 1) << "an empty run keeps no step";

    // One undo takes back the first run, which also shows that the empty second run put no step on
    // top of it. The added page goes as well, from 3 back to 2.
    Undo();
    EXPECT_EQ(Placed(), "");
    EXPECT_EQ(Pages(), 2);
}

// Each version's placed asset is filled from its own record, so DE's and FR's frames differ and
// want nothing; an asset of fixed text shows the same in every version and, the common layer
// in use, is to go there.
TEST_F(SlotPaginationTest, EachVersionsAssetShowsItsOwnRecordAndFixedTextBelongsOnTheBase)
{
    // Copy To Base is proposed with the common layer in use, so the second case depends on this
    // setting.
    Data()->SetCommonLayerEnabled(kTrue);
    fVersions->SetSelectedSlots({PMString("1::::1")});
    // With the specifier, slot 1::::1 reads DE1 in DE and FR1 in FR, and no action is proposed.
    // With fixed text both read Lamp, and both frames are proposed for the base.
    const struct {
        bool fSpecifier;
        const char* fFrames;
    } cases[] = {{true, "DE:DE1: FR:FR1: "}, {false, "DE:Lamp:Copy To Base FR:Lamp:Copy To Base "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fSpecifier ? "a Name specifier" : "fixed text");
        ASSERT_NO_FATAL_FAILURE(WriteTextAsset("Lamp", c.fSpecifier));
        // Lamp is written anew on each pass. Touch and Sync follow so that the run places the new
        // content and not that of the pass before.
        ASSERT_NO_FATAL_FAILURE(Touch("Lamp"));
        ASSERT_EQ(Sync().substr(0, 1), "1");
        Refresh();
        const int32 steps = Steps();
        PMString error;
        ASSERT_EQ(fVersions->PaginateSlots(error), kSuccess) << Text(error);
        // The frames and their proposed actions are worked out again here, now that the run has
        // placed them.
        Refresh();
        EXPECT_EQ(SlotFrames("1::::1"), c.fFrames);
        EXPECT_EQ(Steps(), steps + 1) << "placed and filled in one step";
        // Empties the slot for the next case, since a slot that is already populated would be
        // passed over.
        Undo();
    }
}

// A page number from the data far beyond what a document holds fails the run at once, naming
// the record, instead of adding pages for ever.
TEST_F(SlotPaginationTest, APageBeyondWhatADocumentHoldsFailsTheRunAndAddsNoPage)
{
    AddWithAsset("FR3", "FR", "1", "Lamp", "40000");
    Refresh();
    // Taken after the record is added and refreshed, so that any difference later can come from
    // the run alone.
    const std::string before = DocumentDumper::Dump(fDocument);
    PMString error;
    EXPECT_NE(fVersions->PaginateSlots(error), kSuccess);
    EXPECT_NE(Text(error).find("The page 40000 of record FR3 is beyond the 9999 pages"), std::string::npos)
        << Text(error);
    EXPECT_EQ(Pages(), 2);
    // Compares the whole document, which would also show frames placed for other records before
    // the run failed.
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
}

TEST_F(SlotPaginationTest, AFailureTakesTheWholeRunBack)
{
    // Taken once for all three failing runs below. The checks at the end would show a step, a
    // frame or a page left by any of them.
    const int32 steps = Steps();
    PMString error;
    Type(2);
    EXPECT_EQ(fVersions->PaginateSlots(error), 1) << "not a type the module paginates by";
    // The message comes as text still to be translated. A copy is translated, so that the error
    // string itself stays as the run gave it.
    PMString told(error);
    told.Translate();
    EXPECT_NE(Text(told).find("not set to paginate by rules or by master pages"), std::string::npos)
        << "the user is told why: " << Text(told);
    // Back to a type the run accepts, so that it gets as far as the module and returns the
    // module's own message.
    Type(4);
    PaginationHelperUtilsStandIn::FailPagination("The module failed.");
    EXPECT_EQ(fVersions->PaginateSlots(error), kFailure);
    EXPECT_EQ(Text(error), "The module failed.");
    // Turned off so that the third run can be stopped by nothing but the cancel, which has its own
    // result, 2.
    PaginationHelperUtilsStandIn::FailPagination("");
    // Cancelled as the second version begins: the first one's pages go again.
    HeadlessUser::Get().QueueProgressCancel(2);
    EXPECT_EQ(fVersions->PaginateSlots(error), 2);
    EXPECT_EQ(Placed(), "");
    EXPECT_EQ(Steps(), steps);
    EXPECT_EQ(Pages(), 2);
}

TEST_F(SlotPaginationTest, TheSelectedVersionsAndSlotsAreTheOnesPaginated)
{
    // The two selections apply together: FR also has slot 1::::1 and DE has two slots, and none of
    // those is paginated.
    fVersions->SetSelectedVersionList({PMString("FR")});
    fVersions->SetSelectedSlots({PMString("3::::1")});
    PMString error;
    ASSERT_EQ(fVersions->PaginateSlots(error), kSuccess) << Text(error);
    EXPECT_EQ(Placed(), "FR:3::::1 ");
}

// Puts frames that stand in the wrong place back where their slot belongs. Corner() and PlaceOf()
// write a place in the same form, so an actual corner compares directly with the one
// PaginationUtilsStandIn gives for a position.
class RepositionTest : public PlacedVersionsTest {
protected:
    void TearDown() override
    {
        // Clears the failure set by the test, which would otherwise still hold in the next one.
        PaginationUtilsStandIn::FailMoves("");
        PlacedVersionsTest::TearDown();
    }
    std::string Corner(const UIDRef& frame) const
    {
        Utils<IGeometryFacade> geometry;
        InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST);
        const PMRect page = geometry->GetItemBounds(UIDRef(fDocument.GetDataBase(), pages->GetNthPageUID(0)),
                                                    Transform::PasteboardCoordinates(), Geometry::kPathBounds);
        const PMRect item = geometry->GetItemBounds(frame, Transform::PasteboardCoordinates(), Geometry::kPathBounds);
        const PMPoint offset(item.Left() - page.Left(), item.Top() - page.Top());
        return std::to_string(static_cast<int>(offset.X().GetValue())) + "," +
               std::to_string(static_cast<int>(offset.Y().GetValue()));
    }
    static std::string PlaceOf(int32 position)
    {
        const PMPoint place = PaginationUtilsStandIn::PlaceOfPosition(position);
        return std::to_string(static_cast<int>(place.X().GetValue())) + "," +
               std::to_string(static_cast<int>(place.Y().GetValue()));
    }
};

TEST_F(RepositionTest, DisplacedFramesGoBackToTheirPlacesInOneStepAndEmptySlotsAreLeft)
{
    // FR1 has slot 1::::3 but gets no frame. The run must pass over this empty slot and still
    // succeed.
    Add({{"DE1", "Lampe", "DE", "1", "1"}, {"DE2", "Sofa", "DE", "1", "2"}, {"FR1", "Lampe FR", "FR", "1", "3"}});
    const UIDRef first = PlaceMarker("DE", "DE1", "Name", "Markets", 0);
    const UIDRef second = PlaceMarker("DE", "DE2", "Name", "Markets", 3);
    Refresh();
    ASSERT_EQ(Error(), "");
    PMString error;
    const int32 before = Steps();
    ASSERT_EQ(fVersions->RepositionPopulatedSlots(error), kSuccess) << Text(error);
    // Two frames are moved, yet the run counts as a single step.
    EXPECT_EQ(Steps(), before + 1);
    EXPECT_EQ(Corner(first), PlaceOf(1));
    EXPECT_EQ(Corner(second), PlaceOf(2));

    // Displaced again, the second slot's move fails: the first one's goes back too.
    Utils<ITBPaginationUtils> module;
    // The module is called directly to put the frames at positions 5 and 6, which belong to
    // neither slot, so both have a way to go back.
    ASSERT_TRUE(module->MoveItemsToPosition(nullptr, UIDList(first), PMString("1"), 5, error));
    ASSERT_TRUE(module->MoveItemsToPosition(nullptr, UIDList(second), PMString("1"), 6, error));
    // Counted after the two displacing moves, so that just the failing run is measured.
    const int32 steps = Steps();
    // One move goes through and the next fails. The first frame has by then gone from place 5 to
    // place 1 and must return to 5.
    PaginationUtilsStandIn::FailMoves("The module refused.", 1);
    EXPECT_EQ(fVersions->RepositionPopulatedSlots(error), 1);
    EXPECT_EQ(Text(error), "The module refused.");
    EXPECT_EQ(Corner(first), PlaceOf(5));
    EXPECT_EQ(Steps(), steps);
}

}  // namespace

namespace {

// Carries out the actions proposed for the slots and counts the frames on each layer before and
// after. The count is enough because each proposed copy adds one frame to the layer that lacked
// it.
class AutoVersionTest : public PlacedVersionsTest {
protected:
    // "layer:n" for each layer holding frames, in order of first appearance.
    std::string FramesByLayer() const
    {
        UIDList items(fDocument.GetDataBase());
        Data()->GetUserSelectableItems(fDocument, items);
        // A vector of pairs and not a map, so that the layers keep the order in which their first
        // frame appears and are not sorted by name.
        std::vector<std::pair<std::string, int>> counts;
        for (int32 i = 0; i < items.Length(); ++i) {
            if (!InterfacePtr<IScriptLabel>(items.GetRef(i), IID_ISCRIPTLABEL)) continue;
            const std::string layer = Layout()->GetLayerName(items.GetRef(i)).GetUTF8String();
            auto found = std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == layer; });
            if (found == counts.end())
                counts.emplace_back(layer, 1);
            else
                ++found->second;
        }
        std::string text;
        for (const auto& [layer, n] : counts) text += layer + ":" + std::to_string(n) + " ";
        return text;
    }
    // A frame on FR whose DE record is not placed (Copy To DE), one on DE whose FR record is
    // not (Copy To FR), in two slots.
    void TwoSlotsToCopy()
    {
        // DE1 and FR1 share slot 1::::1, DE2 and FR2 share 1::::2. One frame is placed in each
        // slot, the first on FR and the second on DE, so the copies go in opposite directions.
        Add({{"DE1", "Lampe", "DE", "1", "1"},
             {"FR1", "Lampe FR", "FR", "1", "1"},
             {"DE2", "Sofa", "DE", "1", "2"},
             {"FR2", "Canape", "FR", "1", "2"}});
        PlaceMarker("FR", "FR1", "Name", "Markets", 0);
        PlaceMarker("DE", "DE2", "Name", "Markets", 1);
        Refresh();
        ASSERT_EQ(Error(), "");
    }
};

TEST_F(AutoVersionTest, EveryProposedActionOfAllSlotsIsPerformedInOneStep)
{
    TwoSlotsToCopy();
    // The question is answered with no when nothing is selected, yet the call below, made with the
    // same empty selection, works through all slots.
    EXPECT_FALSE(fVersions->CanAutoVersionSelectedSlots()) << "no slot is selected";
    const int32 steps = Steps();
    PMString error;
    ASSERT_TRUE(fVersions->AutoVersionSelectedSlots(error)) << Text(error);
    // From one frame on each layer to two: DE gains the copy for slot 1::::1 and FR the one for
    // 1::::2.
    EXPECT_EQ(FramesByLayer(), "DE:2 FR:2 ");
    EXPECT_EQ(Steps(), steps + 1);
    Undo();
    // A single undo takes both copies away again.
    EXPECT_EQ(FramesByLayer(), "DE:1 FR:1 ");
}

TEST_F(AutoVersionTest, OnlyTheSelectedSlotsAreVersioned)
{
    TwoSlotsToCopy();
    // In this slot DE has the frame and FR lacks it, so FR goes from one frame to two. DE stays at
    // one, because the copy it lacks belongs to the slot not selected.
    fVersions->SetSelectedSlots({PMString("1::::2")});
    EXPECT_TRUE(fVersions->CanAutoVersionSelectedSlots());
    PMString error;
    ASSERT_TRUE(fVersions->AutoVersionSelectedSlots(error)) << Text(error);
    EXPECT_EQ(FramesByLayer(), "DE:1 FR:2 ");
}

}  // namespace
