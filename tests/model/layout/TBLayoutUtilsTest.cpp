// The layout utilities: walks steered by their manipulator and layer mask, the items of a
// page, text threads, the page of an item, furniture, and moving items between layers and
// spreads.

#include "ModelHostTest.h"
#include "PaginationModuleDouble.h"

#include "ITBLayoutUtils.h"
#include "TBError.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/FrameUtils.h"
#include "layout/IDocument.h"
#include "layout/IHierarchy.h"
#include "layout/ILayerList.h"
#include "layout/IPageList.h"
#include "layout/ISpread.h"
#include "layout/ISpreadLayer.h"
#include "layout/ISpreadList.h"
#include "layout/LayerCommandUtils.h"
#include "layout/PageItemCommandUtils.h"
#include "layout/PageItemUtils.h"
#include "objectmodel/Boss.h"
#include "objectmodel/IRangeData.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/Utils.h"
#include "testing/DocumentBuilder.h"
#include "base/WideString.h"
#include "text/ITextModel.h"
#include "text/TextIDs.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {

// Runs layout utilities on a document of three pages in two spreads, with one story threaded
// through three frames. Walk tests pass in a Recorder, whose answers steer the walk and whose list
// of visits is then compared, and a LayerOut where a layer is to be left out. Other tests change
// the document through the utilities or through this command runner, then read the hierarchy back.
// Undo steps are counted to tell a call that did nothing from one that processed a command.
ErrorCode RunCommand(ICommand* made, UIDRef* result = nullptr)
{
    // The smart pointer takes over the command, so callers hand in a raw pointer and do not use it
    // after the call.
    InterfacePtr<ICommand> command(made);
    if (!command) return kFailure;
    const ErrorCode code = CmdUtils::ProcessCommand(command);
    // The command's own result is saved first. Clearing the global error keeps a failed command
    // from affecting the ones that follow.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    // `result` is left as it was when the command has no item list or an empty one.
    if (result && command->GetItemList() && command->GetItemList()->Length() > 0)
        *result = command->GetItemList()->GetRef(0);
    return code;
}

// Records each item; answers what `answers` says for it, 1 otherwise.
class Recorder : public ITBLayoutUtils::ITBLayoutManipulator {
public:
    int32 ManipulateItem(IHierarchy* item) override
    {
        const UID uid = ::GetUIDRef(item).GetUID();
        // The visit is recorded before the answer is looked up, so an item that skips its members
        // or ends the walk still appears in the list.
        fVisited.push_back(uid);
        const auto found = fAnswers.find(uid.Get());
        return found == fAnswers.end() ? 1 : found->second;
    }
    int32 Visits(UID uid) const { return static_cast<int32>(std::count(fVisited.begin(), fVisited.end(), uid)); }

    std::map<uint32, int32> fAnswers;
    std::vector<UID> fVisited;
};

// Masks a single spread layer, recognised by its own UID. The UID given must be that of the spread
// layer, not of the document layer it belongs to.
class LayerOut : public TBLayerMask {
public:
    explicit LayerOut(UID layer) : fLayer(layer) {}
    bool16 IsMasked(IHierarchy* spreadLayer) override { return ::GetUIDRef(spreadLayer).GetUID() == fLayer; }

private:
    UID fLayer;
};

class TBLayoutUtilsTest : public ModelHostTest {
protected:
    TBLayoutUtilsTest() : ModelHostTest("layoututils") {}
    // The furniture test sets strings on this double's objects, so the plug-in has to be loaded
    // with the host.
    std::vector<PlugIn*> ExtraPlugIns() const override { return {PaginationModuleDouble::GetPlugIn()}; }

    // Three pages, two to a spread; a story threaded through three frames of page 0.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        // Pages 0 and 1 share spread 0, and page 2 is alone on spread 1. The story's U+FFFC sits
        // at index 3, right after "one", where a later test anchors an object.
        fBuilder.Pages(3, 2)
            .TextFrame(0, PMRect(36, 36, 136, 56), WideString(std::u16string(u"one\uFFFC two three four five six seven eight")))
            .ThreadedFrame(0, PMRect(36, 100, 136, 120))
            .ThreadedFrame(0, PMRect(36, 200, 136, 220));
        fDocument = fBuilder.Build();
        ASSERT_TRUE(fDocument.GetDataBase());
        fUtils = Utils<ITBLayoutUtils>();
        ASSERT_TRUE(fUtils);
    }
    IDataBase* DB() const { return fDocument.GetDataBase(); }
    UIDRef Page(int32 index) const
    {
        InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST);
        return UIDRef(DB(), pages->GetNthPageUID(index));
    }
    UIDRef Spread(int32 index) const
    {
        InterfacePtr<ISpreadList> spreads(fDocument, IID_ISPREADLIST);
        return UIDRef(DB(), spreads->GetNthSpreadUID(index));
    }
    // Takes page coordinates and converts them to the spread's space before creating the frame.
    // The parent is looked up at each call, so the layer a frame lands on depends on the
    // document's state at that moment.
    UIDRef Spline(int32 page, const PMRect& boundsOnPage) const
    {
        return FrameUtils::CreateSpline(PageItemUtils::GetPageItemParent(Page(page)),
                                        PageItemUtils::PageToSpread(Page(page), boundsOnPage));
    }
    // A frame on the spread layer of page 0's spread, `bounds` in the spread's space.
    UIDRef SpreadItem(const PMRect& bounds) const
    {
        return FrameUtils::CreateSpline(PageItemUtils::GetPageItemParent(Page(0)), bounds);
    }
    // The full 612 by 792 page rectangle, expressed in the spread's coordinates, so that items can
    // be placed relative to the page edges.
    PMRect PageInSpread(int32 page) const { return PageItemUtils::PageToSpread(Page(page), PMRect(0, 0, 612, 792)); }
    UIDRef Anchor(const UIDRef& story, const UIDRef& item, int32 at) const
    {
        // Kept as a raw pointer because RunCommand takes it over. The position, the item and the
        // story must all be set before it runs.
        ICommand* command = CmdUtils::CreateCommand(kChangeILGCmdBoss);
        InterfacePtr<IRangeData> range(command, IID_IRANGEDATA);
        InterfacePtr<IUIDData> target(command, IID_IUIDDATA);
        // Start and end are equal, so the range marks a position and covers no text.
        range->Set(at, at, 0);
        target->Set(item);
        command->SetItemList(UIDList(story));
        EXPECT_EQ(RunCommand(command), kSuccess);
        return item;
    }
    int32 Steps() const { return CmdUtils::GetUndoStepCount(DB()); }

    DocumentBuilder fBuilder;
    UIDRef fDocument;
    Utils<ITBLayoutUtils> fUtils;
};

TEST_F(TBLayoutUtilsTest, TheManipulatorSkipsAnItemsInsideOrEndsTheWalk)
{
    const UIDRef a = Spline(1, PMRect(10, 10, 20, 20));
    const UIDRef b = Spline(1, PMRect(30, 10, 40, 20));
    const UIDRef after = Spline(1, PMRect(50, 10, 60, 20));
    UIDRef group;
    UIDList members(DB());
    members.Append(a.GetUID());
    members.Append(b.GetUID());
    ASSERT_EQ(RunCommand(PageItemCommandUtils::CreateGroupCmd(members), &group), kSuccess);
    UIDList items(DB());
    items.Append(group.GetUID());
    items.Append(after.GetUID());

    Recorder skip;
    // Answer 2 means "do not go inside": the group itself is visited, a and b are not, and the
    // walk goes on to `after`. Having skipped something, the walk still returns 1.
    skip.fAnswers[group.GetUID().Get()] = 2;
    EXPECT_EQ(fUtils->ForEachItemIncGroupsAndAnchoredItems(items, skip, nullptr), 1);
    EXPECT_EQ(skip.fVisited, (std::vector<UID>{group.GetUID(), after.GetUID()})) << "no member, the next sibling";

    Recorder stop;
    // Answer 0 ends the whole walk, and the walk returns 0 as well. The spread is the first object
    // offered, so nothing else is recorded.
    stop.fAnswers[Spread(0).GetUID().Get()] = 0;
    InterfacePtr<IDocument> document(fDocument, IID_IDOCUMENT);
    EXPECT_EQ(fUtils->ForEachItemIncGroupsAndAnchoredItems(document, stop, nullptr), 0);
    EXPECT_EQ(stop.fVisited, std::vector<UID>{Spread(0).GetUID()}) << "nothing after the first spread";

    Recorder all;
    EXPECT_EQ(fUtils->ForEachItemIncGroupsAndAnchoredItems(document, all, nullptr), 1);
    // Although a is a member of a group, a full walk reaches it once, through that group.
    EXPECT_EQ(all.Visits(a.GetUID()), 1);
    EXPECT_EQ(all.fVisited.front(), Spread(0).GetUID());
}

TEST_F(TBLayoutUtilsTest, AMaskedLayerAndWhatIsOnItAreNeverVisited)
{
    ASSERT_EQ(RunCommand(LayerCommandUtils::CreateNewLayerCmd(fDocument, PMString("Notes"))), kSuccess);
    // This frame is meant to land on the layer just added; the assertion on its layer name
    // confirms that before the mask relies on it.
    const UIDRef note = Spline(0, PMRect(300, 300, 320, 320));
    InterfacePtr<IHierarchy> hierarchy(note, IID_IHIERARCHY);
    // Taken from the item's hierarchy, this is the UID that LayerOut compares with the spread
    // layer it is shown.
    const UID layer = hierarchy->GetLayerUID();
    ASSERT_EQ(fUtils->GetLayerName(note), PMString("Notes"));

    Recorder recorder;
    LayerOut mask(layer);
    InterfacePtr<IDocument> document(fDocument, IID_IDOCUMENT);
    EXPECT_EQ(fUtils->ForEachItemIncGroupsAndAnchoredItems(document, recorder, &mask), 1);
    // The mask holds back the layer object itself as well as its contents, so the manipulator is
    // offered neither.
    EXPECT_EQ(recorder.Visits(layer), 0);
    EXPECT_EQ(recorder.Visits(note.GetUID()), 0);
    EXPECT_EQ(recorder.Visits(fBuilder.GetFrame(0).GetUID()), 1) << "other layers are walked";
}

TEST_F(TBLayoutUtilsTest, AnObjectAnchoredInAThreadedStoryIsVisitedUnderEveryFrame)
{
    // The object starts as an ordinary frame on page 1; anchoring it at index 3 moves it into the
    // story in the frames on page 0.
    const UIDRef inner = Spline(1, PMRect(400, 400, 420, 410));
    Anchor(fBuilder.GetStory(0), inner, 3);
    UIDList frames(DB());
    for (int32 i = 0; i < 3; ++i) frames.Append(fBuilder.GetFrame(i).GetUID());
    Recorder recorder;
    EXPECT_EQ(fUtils->ForEachItemIncGroupsAndAnchoredItems(frames, recorder, nullptr), 1);
    // The object has one place in the story, but the story is reached from each of the three
    // frames, so it is visited three times. A manipulator that counts or changes anchored items
    // has to allow for repeats.
    EXPECT_EQ(recorder.Visits(inner.GetUID()), 3);
    // Under each frame, its anchor first, before the frame's own children.
    InterfacePtr<IHierarchy> anchored(inner, IID_IHIERARCHY);
    const auto second = std::find(recorder.fVisited.begin(), recorder.fVisited.end(), fBuilder.GetFrame(1).GetUID());
    ASSERT_LT(std::distance(second, recorder.fVisited.end()), static_cast<std::ptrdiff_t>(recorder.fVisited.size()));
    // The recorded order is frame 1, then the object's parent in the hierarchy, then the object.
    // That parent is read after anchoring, since anchoring changes it.
    EXPECT_EQ(*(second + 1), anchored->GetParentUID());
    EXPECT_EQ(*(second + 2), inner.GetUID());
}

TEST_F(TBLayoutUtilsTest, AnItemBelongsToThePageWithTheGreaterShareTheFirstOnATie)
{
    const PMRect left = PageInSpread(0);
    const PMRect right = PageInSpread(1);
    // The two pages have to touch, because the items below are measured from the one edge they
    // share.
    ASSERT_EQ(left.Right(), right.Left());
    const PMReal seam = left.Right();
    // This item is 100 wide with 50 on each page, a tie that goes to page 0. The next has 10 on
    // the left and 90 on the right, so it belongs to page 1.
    const UIDRef halves = SpreadItem(PMRect(seam - 50, 100, seam + 50, 150));
    const UIDRef mostlyRight = SpreadItem(PMRect(seam - 10, 200, seam + 90, 250));
    const UIDRef onLeft = SpreadItem(PMRect(left.Left() + 10, 300, left.Left() + 20, 310));
    // It starts 5 beyond the right page's outer edge, so it overlaps neither page.
    const UIDRef pasteboard = SpreadItem(PMRect(right.Right() + 5, 100, right.Right() + 30, 120));

    InterfacePtr<ISpread> spread(Spread(0), IID_ISPREAD);
    // A negative position from Location means that the list does not hold the item.
    const auto has = [](const UIDList& list, const UIDRef& item) { return list.Location(item.GetUID()) >= 0; };
    UIDList first;
    // The first flag puts the page itself at the head of the list, and the second adds items on
    // the pasteboard. The call for page 1 below swaps the two.
    fUtils->GetItemsOnPage(spread, 0, &first, kTrue, kFalse, kFalse, nullptr);
    EXPECT_EQ(first[0], Page(0).GetUID()) << "the page comes first";
    EXPECT_TRUE(has(first, halves));
    EXPECT_TRUE(has(first, onLeft));
    EXPECT_FALSE(has(first, mostlyRight));
    EXPECT_FALSE(has(first, pasteboard));

    UIDList second;
    fUtils->GetItemsOnPage(spread, 1, &second, kFalse, kTrue, kFalse, nullptr);
    EXPECT_TRUE(has(second, mostlyRight));
    EXPECT_FALSE(has(second, halves));
    EXPECT_TRUE(has(second, pasteboard)) << "with the pasteboard asked for";

    UIDList beyond;
    // The spread has pages 0 and 1, so index 5 is out of range. The result is an empty list and no
    // error, even with both flags set.
    fUtils->GetItemsOnPage(spread, 5, &beyond, kTrue, kTrue, kFalse, nullptr);
    EXPECT_TRUE(beyond.IsEmpty());
}

TEST_F(TBLayoutUtilsTest, ThreadsPagesAndFurniture)
{
    // Starting from the last frame still gives the whole thread in text order, beginning at its
    // head.
    const UIDList thread = fUtils->GetLinkedTextBoxes(fBuilder.GetFrame(2));
    ASSERT_EQ(thread.Length(), 3);
    for (int32 i = 0; i < 3; ++i) EXPECT_EQ(thread[i], fBuilder.GetFrame(i).GetUID());
    EXPECT_TRUE(fUtils->IsFirstSplineInTextChain(fBuilder.GetFrame(0)));
    EXPECT_FALSE(fUtils->IsFirstSplineInTextChain(fBuilder.GetFrame(1)));
    const UIDRef picture = Spline(2, PMRect(10, 10, 50, 50));
    // For a frame without text the list is not merely empty: it has no database, so callers should
    // test that before building references from it.
    EXPECT_FALSE(fUtils->GetLinkedTextBoxes(picture).GetDataBase());
    EXPECT_EQ(fUtils->GetFirstSplineInTextChain(picture), UIDRef::gNull);

    // Page numbers count from 1 across the document: page index 2 gives 3 and index 0 gives 1.
    // That leaves 0 free to mean "on no page".
    EXPECT_EQ(fUtils->GetPageSplineItemOn(picture), 3);
    EXPECT_EQ(fUtils->GetPageSplineItemOn(fBuilder.GetFrame(0)), 1);
    EXPECT_EQ(fUtils->GetPageSplineItemOn(SpreadItem(PMRect(-200, 10, -180, 20))), 0) << "on the pasteboard";

    InterfacePtr<IHierarchy> frame(fBuilder.GetFrame(0), IID_IHIERARCHY);
    InterfacePtr<ITextModel> story(fBuilder.GetStory(0), IID_ITEXTMODEL);
    EXPECT_FALSE(fUtils->IsFurnitureFrame(frame));
    PaginationModuleDouble::Of(fBuilder.GetFrame(0))->fStrings[0] = "0x92100kTypeValueFurniture";
    EXPECT_TRUE(fUtils->IsFurnitureFrame(frame));
    // The string was set on the frame alone, yet the story counts as furniture too, so the
    // overload for stories finds its answer through the frame.
    EXPECT_TRUE(fUtils->IsFurnitureFrame(story));
    PaginationModuleDouble::Of(fBuilder.GetFrame(0))->fStrings[0] = "0x92100ktypevaluefurniture";
    EXPECT_FALSE(fUtils->IsFurnitureFrame(frame)) << "letter case counts";
}

TEST_F(TBLayoutUtilsTest, MovingToAnUnknownLayerOrANonSpreadChangesNothing)
{
    const UIDRef item = Spline(0, PMRect(10, 10, 50, 50));
    const PMString layer = fUtils->GetLayerName(item);
    PMString error;
    // An unknown layer name is reported by a return value of 1 and a message, whereas the wrong
    // kind of target for MoveToSpread below throws.
    EXPECT_EQ(fUtils->MoveToLayer(item, PMString("Nowhere"), &error), 1);
    EXPECT_EQ(error, PMString("Invalid layer name"));
    EXPECT_EQ(fUtils->GetLayerName(item), layer);

    ASSERT_TRUE(fUtils->CreateNewLayer(fDocument, PMString("Prices"), nullptr));
    EXPECT_TRUE(fUtils->DoesLayerExist(fDocument, PMString("Prices")));
    // The error string is optional; null is accepted here.
    EXPECT_EQ(fUtils->MoveToLayer(item, PMString("Prices"), nullptr), kSuccess);
    EXPECT_EQ(fUtils->GetLayerName(item), PMString("Prices"));

    const int32 steps = Steps();
    PMString unused;
    // The page's UID is valid but does not name a spread. The check comes before any command, so
    // the undo count and the item's spread stay as they were.
    EXPECT_THROW(fUtils->MoveToSpread(item, Page(0).GetUID(), unused), TBError);
    EXPECT_EQ(Steps(), steps) << "no command before the throw";
    InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
    EXPECT_EQ(hierarchy->GetSpreadUID(), Spread(0).GetUID());

    EXPECT_EQ(fUtils->MoveToSpread(item, Spread(1).GetUID(), unused), kSuccess);
    // The interface obtained before the move reports the new spread, so the item is moved and
    // keeps its identity.
    EXPECT_EQ(hierarchy->GetSpreadUID(), Spread(1).GetUID());
    EXPECT_EQ(Steps(), steps + 1) << "taken out and put back in one step";
    // As the removal and the insertion form one step, a single undo brings the item back to spread
    // 0 and cannot leave it without a parent.
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    EXPECT_EQ(hierarchy->GetSpreadUID(), Spread(0).GetUID());
}

TEST_F(TBLayoutUtilsTest, LayersShowHideAndLock)
{
    const UIDRef item = Spline(0, PMRect(10, 10, 50, 50));
    // Starting from kFalse shows that the call really wrote the value; in the same way, the later
    // check for hidden starts from kTrue.
    bool16 visible = kFalse;
    const PMString name = fUtils->GetLayerName(item);
    ASSERT_TRUE(fUtils->LayerVisible(fDocument, name, visible));
    EXPECT_TRUE(visible);
    const int32 steps = Steps();
    EXPECT_TRUE(fUtils->LayerShow(fDocument, name, kTrue));
    EXPECT_EQ(Steps(), steps) << "showing a visible layer issues nothing";
    fUtils->HideAllLayers(fDocument);
    fUtils->LayerVisible(fDocument, name, visible);
    EXPECT_FALSE(visible);
    // An unknown layer name gives a false result here and an invalid UID from GetSpreadLayerUID,
    // without an exception.
    EXPECT_FALSE(fUtils->LayerShow(fDocument, PMString("Nowhere"), kTrue));
    EXPECT_EQ(fUtils->GetSpreadLayerUID(item, PMString("Nowhere")), kInvalidUID);

    EXPECT_FALSE(fUtils->IsOnLockedLayer(item));
    UIDRef layer;
    ASSERT_TRUE(fUtils->LayerDoesExist(fDocument, name, layer));
    // The lock is put on the document layer, and the item reports it although it sits on a spread
    // layer.
    ASSERT_EQ(RunCommand(LayerCommandUtils::CreateLockLayerCmd(UIDList(layer), kTrue)), kSuccess);
    EXPECT_TRUE(fUtils->IsOnLockedLayer(item));
    PMString active;
    ASSERT_TRUE(fUtils->GetActiveLayerName(fDocument, active));
    EXPECT_TRUE(fUtils->IsActiveLayer(fDocument, active));
}

}  // namespace
