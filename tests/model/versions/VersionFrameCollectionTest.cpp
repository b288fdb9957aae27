// Page items stored as banked frames and placed again: a spread layer stores its direct
// items only; a stored frame is placed on another spread at its point; an import of two
// items is taken back; the stacking order is kept by the sort and restored by a restack.

#include "VersionsFixture.h"

#include "ITBUtils.h"
#include "TBVersionFrameBank.h"

#include "base/MemoryStream.h"
#include "base/StreamUtil.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "layout/IGeometryFacade.h"
#include "layout/IHierarchy.h"
#include "layout/ISpreadList.h"
#include "layout/PageItemCommandUtils.h"
#include "objectmodel/Utils.h"
#include "scripting/IScript.h"
#include "snippets/ISnippetExport.h"

namespace {

// Stores page items as version frames, sorts them, places them again and compares the result with
// the page items of a real document. A layer's list of children is the measure throughout: Stack
// reads the labels from it, CountOn its length, and Names shows the stored side with its stacking
// numbers. Capture comes before placing, because Place works from the frame's snippet and
// attributes and not from the source item. SortByZOrder has to run before Restack, which relies on
// the order of the banked frames.
PMString PlacedPositionKey()
{
    return PMString("0x92100kTBPaginationPositionAttributeStringKey", PMString::kDontTranslateDuringCall);
}

class VersionFrameCollectionTest : public VersionsTest {
protected:
    UIDRef Page(int32 n) const
    {
        InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST);
        return UIDRef(fDocument.GetDataBase(), pages->GetNthPageUID(n));
    }
    // The parent of the page is the spread layer that also holds the page's items, so frames are
    // created on it and its children are what gets counted and stored.
    UIDRef Layer(int32 page) const { return PageItemUtils::GetPageItemParent(Page(page)); }
    UIDRef Spread(int32 n) const
    {
        InterfacePtr<ISpreadList> spreads(fDocument, IID_ISPREADLIST);
        return UIDRef(fDocument.GetDataBase(), spreads->GetNthSpreadUID(n));
    }
    // A frame on the page's layer, labelled with its name.
    UIDRef Labelled(int32 page, const char* name, const PMRect& bounds) const
    {
        const UIDRef frame = FrameUtils::CreateSpline(Layer(page), bounds);
        Utils<ITBUtils>()->SetScriptLabel(InterfacePtr<IScript>(frame, IID_ISCRIPT), PMString(name));
        return frame;
    }
    // Measured in pasteboard coordinates, which are shared by the spreads, so the corner of an
    // item on one spread can be compared with a point taken on another.
    static PMPoint TopLeft(const UIDRef& item)
    {
        return Utils<IGeometryFacade>()
            ->GetItemBounds(item, Transform::PasteboardCoordinates(), Geometry::kPathBounds)
            .GetPoint(PMRect::kTopLeft);
    }
    // The labels of the layer's items, back to front.
    std::string Stack(int32 page) const
    {
        InterfacePtr<IHierarchy> layer(Layer(page), IID_IHIERARCHY);
        std::string names;
        for (int32 i = 0; i < layer->GetChildCount(); ++i) {
            // A passing VersionFrame does the naming, so the labels here follow the same rule as
            // the names of banked frames. Child 0 is the item at the back.
            VersionFrame frame(UIDRef(fDocument.GetDataBase(), layer->GetChildUID(i)));
            frame.ExtractFrameName();
            names += Text(frame.fName) + " ";
        }
        return names;
    }
    int32 CountOn(int32 page) const
    {
        InterfacePtr<IHierarchy> layer(Layer(page), IID_IHIERARCHY);
        return layer->GetChildCount();
    }
    // Writes each frame as name@stacking index with a blank after it, so one string checks order
    // and numbering together.
    static std::string Names(const VersionFrameCollection& collection)
    {
        std::string names;
        for (const VersionFramePtr& frame : collection.fFrames)
            names += Text(frame->fName) + "@" + std::to_string(frame->fStackingIndex) + " ";
        return names;
    }
};

}  // namespace

TEST_F(VersionFrameCollectionTest, ASpreadLayerStoresItsDirectItemsNotTheirChildren)
{
    const UIDRef a = Labelled(0, "A", PMRect(36, 36, 136, 86));
    const UIDRef b = Labelled(0, "B", PMRect(200, 36, 300, 136));
    const UIDRef c = Labelled(0, "C", PMRect(200, 200, 300, 300));
    UIDList members(b);
    members.Append(c.GetUID());
    InterfacePtr<ICommand> group(PageItemCommandUtils::CreateGroupCmd(members));
    ASSERT_EQ(CmdUtils::ProcessCommand(group), kSuccess);
    const UIDRef grouped = group->GetItemListReference().GetRef(0);
    Utils<ITBUtils>()->SetScriptLabel(InterfacePtr<IScript>(grouped, IID_ISCRIPT), PMString("G"));

    VersionFrameCollection stored;
    stored.StoreUIDList(UIDList(Layer(0)));
    // Both frames show 1 because storing does not number them; the numbers 1, 2, 3 come from
    // SortByZOrder, which this test does not call. B and C are missing since they are now children
    // of the group.
    ASSERT_EQ(Names(stored), "A@1 G@1 ");
    const VersionFrame& first = *stored.fFrames[0];
    EXPECT_EQ(first.fPosition, TopLeft(a));
    EXPECT_EQ(first.fWidth, 100.0);
    EXPECT_EQ(first.fHeight, 50.0);
    EXPECT_TRUE(first.fSnippet.empty()) << "descriptions only";
    EXPECT_EQ(stored.fFrames[1]->fWidth, 100.0);
    // The group spans its two members: from 36, the top of B, to 300, the bottom of C, which makes
    // 264. Both run from 200 to 300 across, hence the width of 100.
    EXPECT_EQ(stored.fFrames[1]->fHeight, 264.0);

    const struct {
        UIDRef fItem;
        bool fChild;
    } cases[] = {{a, true}, {grouped, true}, {b, false}, {Layer(0), false}, {UIDRef(), false}};
    for (const auto& c : cases) EXPECT_EQ(IsFrameChildOfSpread(c.fItem) != kFalse, c.fChild) << c.fItem.GetUID().Get();
}

TEST_F(VersionFrameCollectionTest, PlacingPutsOneItemAtTheStoredPointOfAnotherSpread)
{
    const UIDRef a = Labelled(0, "A", PMRect(36, 36, 136, 86));
    PaginationModuleDouble::Of(a)->SetAttribute(PlacedPositionKey(), PMString("4"));
    VersionFrameCollection stored;
    // Unlike StoreUIDList, this call takes the content along, which the check for a filled snippet
    // below confirms.
    stored.StoreFrameIfNeeeded(a, 1);
    ASSERT_EQ(stored.fFrames.size(), 1u);
    VersionFrame& frame = *stored.fFrames[0];
    ASSERT_FALSE(frame.fSnippet.empty());
    // The page item's own attribute changes after the capture; the frame's is placed.
    PaginationModuleDouble::Of(a)->SetAttribute(PlacedPositionKey(), PMString("9"));

    // The point is in pasteboard coordinates: 50 to the right of and 60 below the corner of the
    // second page.
    PMPoint target = TopLeft(Page(1)) + PMPoint(50, 60);
    UIDRef placed;
    PMString error;
    const int32 steps = Steps();
    ASSERT_EQ(frame.Place(Spread(1), &target, placed, &error), 0) << Text(error);
    ASSERT_TRUE(placed.GetDataBase());
    EXPECT_EQ(Steps(), steps + 1) << "the import, its move and its attribute are one step";
    EXPECT_EQ(TopLeft(placed), target);
    EXPECT_EQ(CountOn(1), 1);
    EXPECT_EQ(Stack(1), "A ");
    PMString position;
    EXPECT_TRUE(PaginationModuleDouble::Of(placed)->GetAttribute(PlacedPositionKey(), position));
    EXPECT_EQ(Text(position), "4");

    // A frame whose attributes hold no position gives the placed item an empty one.
    frame.GetAttributes()->Reset();
    UIDRef again;
    ASSERT_EQ(frame.Place(Spread(1), &target, again, &error), 0) << Text(error);
    EXPECT_TRUE(PaginationModuleDouble::Of(again)->GetAttribute(PlacedPositionKey(), position));
    EXPECT_TRUE(position.IsEmpty());

    // Moving puts the corner on the point; a second move to the same point changes nothing.
    PMPoint corner = TopLeft(Page(1)) + PMPoint(10, 10);
    EXPECT_EQ(frame.MoveTo(again, &corner, error), 0);
    EXPECT_EQ(TopLeft(again), corner);
    // Counted after the first move, so the comparison shows that a move over no distance adds no
    // undo step.
    const int32 moved = Steps();
    EXPECT_EQ(frame.MoveTo(again, &corner, error), 0);
    EXPECT_EQ(Steps(), moved);
}

TEST_F(VersionFrameCollectionTest, AnImportOfTwoItemsIsTakenBackAndAnswers1)
{
    const UIDRef a = Labelled(0, "A", PMRect(36, 36, 136, 86));
    const UIDRef b = Labelled(0, "B", PMRect(200, 36, 300, 136));
    UIDList both(a);
    both.Append(b.GetUID());
    InterfacePtr<MemoryStream> stream(StreamUtil::CreateMemoryStreamWrite());
    // Two items go into one snippet here, which capturing a single page item would not give, so
    // the frame's snippet is filled by hand.
    ASSERT_EQ(Utils<ISnippetExport>()->ExportToStream(stream.get(), both), kSuccess);
    VersionFrame frame;
    frame.fSnippet = stream->GetBytes();

    PMPoint target = TopLeft(Page(1));
    UIDRef placed;
    PMString error;
    const int32 steps = Steps();
    // Place expects exactly one item from the import. With two it answers 1, leaves the reference
    // empty and removes what it imported.
    EXPECT_EQ(frame.Place(Spread(1), &target, placed, &error), 1);
    EXPECT_FALSE(placed.GetDataBase());
    EXPECT_EQ(CountOn(1), 0) << "both imported items are gone";
    // Taking the import back must also leave the undo history as long as before, not add an import
    // and a deletion to it.
    EXPECT_EQ(Steps(), steps);

    // A snippet the host cannot read is its error, with its text, and the spread as it was.
    frame.fSnippet = {1, 2, 3};
    EXPECT_EQ(frame.Place(Spread(1), &target, placed, &error), kTBMessageErr);
    EXPECT_FALSE(error.IsEmpty());
    EXPECT_EQ(CountOn(1), 0);
    // The failure is reported by the return value and the text. A global error code left set would
    // carry over into the commands that follow.
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);
    // A page is no spread, and no item cannot be moved.
    EXPECT_NE(frame.Place(Page(1), &target, placed, &error), 0);
    EXPECT_NE(frame.MoveTo(UIDRef(), &target, error), 0);
    EXPECT_FALSE(error.IsEmpty());
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);
}

TEST_F(VersionFrameCollectionTest, ARestackPutsThePlacedFrameBackBehindTheNextOne)
{
    Labelled(0, "A", PMRect(36, 36, 136, 86));
    const UIDRef b = Labelled(0, "B", PMRect(50, 50, 150, 100));
    Labelled(0, "C", PMRect(60, 60, 160, 110));
    VersionFrameCollection bank;
    bank.StoreUIDList(UIDList(Layer(0)));
    // Its snippet is the one thing Place needs.
    for (const VersionFramePtr& frame : bank.fFrames) frame->StoreFrame(frame->fSourceItem, kTrue);
    bank.SortByZOrder();
    ASSERT_EQ(Names(bank), "A@1 B@2 C@3 ");

    InterfacePtr<ICommand> remove(PageItemCommandUtils::CreateDeleteCmd(UIDList(b)));
    ASSERT_EQ(CmdUtils::ProcessCommand(remove), kSuccess);
    ASSERT_EQ(Stack(0), "A C ");
    // After the sort the frames stand from back to front, so index 1 is B and index 2, its next
    // one, is C.
    const VersionFrame& banked = *bank.fFrames[1];
    PMPoint where = banked.fPosition;
    UIDRef placed;
    PMString error;
    ASSERT_EQ(bank.fFrames[1]->Place(Spread(0), &where, placed, &error), 0) << Text(error);
    ASSERT_EQ(Stack(0), "A C B ") << "the import lands in front";

    InterfacePtr<IHierarchy> layer(Layer(0), IID_IHIERARCHY);
    UIDList others(fDocument.GetDataBase());
    // The stack is now A, C, B, so the children 0 and 1 are the two old items and the placed one
    // stays out of the list.
    for (int32 i = 0; i < 2; ++i) others.Append(layer->GetChildUID(i));
    // In the bank C follows B, so the placed frame goes directly behind C: A C B becomes A B C.
    EXPECT_TRUE(bank.Restack(placed, banked, others));
    EXPECT_EQ(Stack(0), "A B C ");

    // The front frame has nothing to go behind: it stays where the import put it.
    EXPECT_FALSE(bank.Restack(others.GetRef(1), *bank.fFrames[2], others));
    EXPECT_EQ(Stack(0), "A B C ");
}

TEST_F(VersionFrameCollectionTest, SortingByStackingOrderIsStableUnderOneKey)
{
    const UIDRef a = Labelled(0, "A", PMRect(36, 36, 136, 86));
    const UIDRef b = Labelled(0, "B", PMRect(50, 50, 150, 100));
    const UIDRef c = Labelled(1, "C", PMRect(60, 60, 160, 110));
    // Gives a frame an item and a name without capturing anything, so two frames can share one
    // item and be told apart.
    auto frame = [](const char* name, const UIDRef& item) {
        auto made = std::make_shared<VersionFrame>(item);
        made->fName = PMString(name);
        return made;
    };
    IDataBase* db = fDocument.GetDataBase();
    VersionFrameCollection collection;
    // The list mixes live items on two spreads, two UIDs that name no item in the document, an
    // empty reference, and A twice as a pair with equal keys.
    collection.fFrames = {frame("gone5", UIDRef(db, UID(90005))),
                          frame("C", c),
                          frame("A1", a),
                          frame("gone9", UIDRef(db, UID(90009))),
                          frame("A2", a),
                          frame("B", b),
                          frame("none", UIDRef())};
    collection.SortByZOrder();
    // Live items come first, the first spread's before the second's, and from back to front within
    // it. Then come the missing ones with the higher UID first, although gone5 was listed earlier,
    // and the empty reference last.
    EXPECT_EQ(Names(collection), "A1@1 A2@2 B@3 C@4 gone9@5 gone5@6 none@7 ");
    // Reversing puts A2 before A1 and turns the others round as well. After the sort only that
    // pair may have changed places, since it alone has equal keys.
    std::reverse(collection.fFrames.begin(), collection.fFrames.end());
    collection.SortByZOrder();
    EXPECT_EQ(Names(collection), "A2@1 A1@2 B@3 C@4 gone9@5 gone5@6 none@7 ") << "equal keys keep their order";

    // A library asset is its items, sorted, in place of the one of that name.
    VersionFrameCollectionBank assets;
    // An asset of this name is there already, so the lookup below shows whether the new collection
    // took its place.
    assets.fLibraryAssets[PMString("Lamp")] = std::make_shared<VersionFrameCollection>();
    UIDList items(c);
    items.Append(b.GetUID());
    // The items are handed over as C, B, A, so the order A, B, C in the stored asset can only come
    // from sorting.
    items.Append(a.GetUID());
    const VersionFrameCollectionPtr lamp = assets.StoreLibraryAsset(PMString("Lamp"), items, 0, nullptr);
    ASSERT_EQ(assets.FindLibraryAssetByName(PMString("Lamp")), lamp);
    EXPECT_EQ(Text(lamp->fName), "Lamp");
    EXPECT_EQ(Names(*lamp), "A@1 B@2 C@3 ");
}
