// Page items: the hierarchy of a text frame, its geometry, threading, and making items
// as undoable commands.

#include "LayoutTestFixture.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "layout/IFrameList.h"
#include "layout/IGeometry.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IHierarchy.h"
#include "layout/IMultiColumnTextFrame.h"
#include "layout/ISpread.h"
#include "layout/ISpreadList.h"
#include "layout/PageItemUtils.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"
#include "text/ITextModel.h"

// Builds small documents with DocumentBuilder and checks the page items in them through their
// interfaces: the place of a frame in the hierarchy, its bounds, the story that threaded frames
// share, and what making or moving an item changes. FirstPage supplies the page to the two tests
// that make an item themselves. Those tests compare a text dump or the list of UIDs from before
// the call with the state after it, so an object left behind shows up even if no expectation names
// it.
class PageItemTest : public LayoutTest {
protected:
    // Goes from the database's root object to its spread list, then to page 0 of spread 0. The
    // root must therefore be a document that has at least one spread with at least one page.
    static UIDRef FirstPage(IDataBase* db)
    {
        InterfacePtr<ISpreadList> spreads(db, db->GetRootUID(), IID_ISPREADLIST);
        InterfacePtr<ISpread> spread(db, spreads->GetNthSpreadUID(0), IID_ISPREAD);
        return UIDRef(db, spread->GetNthPageUID(0));
    }
};

TEST_F(PageItemTest, TextFrameSitsOnItsPageLayerAndHoldsItsStory)
{
    DocumentBuilder builder;
    // Two pages at two to a spread give one spread that holds both. The frame goes on page index
    // 1, the right-hand one, so that its spread coordinates differ from its page coordinates.
    const UIDRef document = builder.Pages(2, 2).TextFrame(1, PMRect(72, 72, 540, 360), "Hi").Build();
    ASSERT_TRUE(document.GetDataBase());
    const UIDRef frame = builder.GetFrame(0);
    const UIDRef story = builder.GetStory(0);

    InterfacePtr<IHierarchy> item(frame, IID_IHIERARCHY);
    ASSERT_TRUE(item);
    // QueryParent climbs one level, to the layer the frame hangs from, while QueryRoot climbs to
    // the top, which is the spread itself. The spread's page count can therefore be read from that
    // root.
    InterfacePtr<IHierarchy> layer(item->QueryParent());
    InterfacePtr<IHierarchy> spread(item->QueryRoot());
    InterfacePtr<ISpread> spreadData(spread, IID_ISPREAD);
    ASSERT_TRUE(layer && spreadData);
    EXPECT_EQ(item->GetLayerUID(), layer->GetLayerUID());
    EXPECT_EQ(item->GetSpreadUID(), ::GetUID(spread));
    EXPECT_EQ(spreadData->GetNumPages(), 2);
    EXPECT_EQ(layer->GetChildIndex(item), 0);
    EXPECT_EQ(spread->GetChildIndex(layer), 1) << "after the page layer";

    // Page 2 lies right of page 1 on the spread, so the frame's spread bounds move by a page width.
    EXPECT_EQ(PageItemUtils::GetPasteboardBounds(frame), PMRect(684, 72, 1152, 360));
    InterfacePtr<IGeometry> geometry(frame, IID_IGEOMETRY);
    // The path is kept in the frame's own coordinates, with the origin at its centre. The frame is
    // 540 - 72 = 468 wide and 360 - 72 = 288 high, which gives -234 to 234 and -144 to 144
    // wherever the frame lies.
    EXPECT_EQ(geometry->GetPathBoundingBox(), PMRect(-234, -144, 234, 144));

    InterfacePtr<IGraphicFrameData> frameData(frame, IID_IGRAPHICFRAMEDATA);
    ASSERT_TRUE(frameData && frameData->IsTextFrame());
    // Two objects make up a text frame: the outer item carries the frame data, and its first child
    // carries the text content. The multi-column interface is therefore asked of the content UID,
    // not of the frame.
    EXPECT_EQ(frameData->GetTextContentUID(), item->GetChildUID(0));
    InterfacePtr<IMultiColumnTextFrame> textFrame(document.GetDataBase(), frameData->GetTextContentUID(),
                                                  IID_IMULTICOLUMNTEXTFRAME);
    ASSERT_TRUE(textFrame);
    EXPECT_EQ(textFrame->GetTextModelRef(), story);
    EXPECT_EQ(textFrame->GetFrameIndex(), 0);
    EXPECT_TRUE(textFrame->IsLastFrame());

    UIDList withFrames(document.GetDataBase());
    spread->GetDescendents(&withFrames, IID_IGRAPHICFRAMEDATA);
    EXPECT_EQ(withFrames.Length(), 1);
    UIDList selfIncluded(document.GetDataBase());
    item->GetDescendents(&selfIncluded, IID_IGRAPHICFRAMEDATA, kTrue);
    EXPECT_EQ(selfIncluded.Length(), 1);
    // The list still holds the frame from the call before. GetDescendents adds to what it is
    // given, so leaving the item itself out keeps the length at 1 + 0 = 1; a list cleared first
    // would end at 0.
    item->GetDescendents(&selfIncluded, IID_IGRAPHICFRAMEDATA, kFalse);
    EXPECT_EQ(selfIncluded.Length(), 1) << "the frame's own descendants carry no frame data";
}

TEST_F(PageItemTest, ThreadedFramesShareOneStoryInThreadOrder)
{
    DocumentBuilder builder;
    builder.Pages(2).TextFrame(0, PMRect(0, 0, 100, 100), "Text").ThreadedFrame(1, PMRect(0, 0, 100, 50));
    ASSERT_TRUE(builder.Build().GetDataBase());

    InterfacePtr<ITextModel> story(builder.GetStory(0), IID_ITEXTMODEL);
    InterfacePtr<IFrameList> frames(story->QueryFrameList());
    ASSERT_TRUE(frames);
    ASSERT_EQ(frames->GetFrameCount(), 2);
    // Here i is both the order in which the builder made the frames and their place in the thread.
    // The frame list names the text contents, not the outer frames, so the UIDs are compared
    // through the frame data. Frame 0 has index 0 and is not the last; frame 1 has index 1 and is.
    for (int32 i = 0; i < 2; ++i) {
        InterfacePtr<IGraphicFrameData> frameData(builder.GetFrame(i), IID_IGRAPHICFRAMEDATA);
        InterfacePtr<IMultiColumnTextFrame> textFrame(story->GetUIDRef().GetDataBase(), frameData->GetTextContentUID(),
                                                      IID_IMULTICOLUMNTEXTFRAME);
        EXPECT_EQ(frames->GetNthFrameUID(i), frameData->GetTextContentUID());
        EXPECT_EQ(textFrame->GetFrameIndex(), i);
        EXPECT_EQ(textFrame->IsLastFrame(), i == 1 ? kTrue : kFalse);
        EXPECT_EQ(textFrame->GetTextModelUID(), story->GetUIDRef().GetUID());
    }
}

TEST_F(PageItemTest, MakingAFrameIsOneStepThatUndoesAndRedoes)
{
    DocumentBuilder builder;
    const UIDRef document = builder.TextFrame(0, PMRect(10, 10, 110, 60), "").Build();
    IDataBase* db = document.GetDataBase();
    const std::string before = DocumentDumper::Dump(document);

    const UIDRef page = FirstPage(db);
    // The new frame is given the story that the builder's frame already shows, so no new story is
    // needed. The parent comes from GetPageItemParent, because items are not hung from the page
    // itself.
    const UIDRef made = PageItemUtils::CreateSplineItem(PageItemUtils::GetPageItemParent(page), PMRect(0, 0, 20, 30),
                                                        builder.GetStory(0).GetUID());
    ASSERT_TRUE(made.GetDataBase());
    const std::string after = DocumentDumper::Dump(document);
    EXPECT_NE(after, before);
    // One step covers everything the call made. The count also shows that building the document
    // left no step of its own, so the Undo below can reverse nothing but this creation.
    EXPECT_EQ(CmdUtils::GetUndoStepCount(db), 1);

    ASSERT_EQ(CmdUtils::Undo(db), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(document), before);
    EXPECT_FALSE(db->IsValidUID(made.GetUID()));
    // Redo must bring the item back under the same UID, or the handle in made would no longer be
    // valid and the dump would differ from the first one.
    ASSERT_EQ(CmdUtils::Redo(db), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(document), after);
    EXPECT_TRUE(db->IsValidUID(made.GetUID()));
}

TEST_F(PageItemTest, AnItemMovedToAnotherParentLeavesTheFormerOne)
{
    DocumentBuilder builder;
    // The two frames must start under different parents, otherwise the former parent could not end
    // up with a child count of 0 below.
    builder.Pages(2).TextFrame(0, PMRect(0, 0, 10, 10), "").TextFrame(1, PMRect(0, 0, 10, 10), "");
    ASSERT_TRUE(builder.Build().GetDataBase());
    InterfacePtr<IHierarchy> first(builder.GetFrame(0), IID_IHIERARCHY);
    InterfacePtr<IHierarchy> second(builder.GetFrame(1), IID_IHIERARCHY);
    InterfacePtr<IHierarchy> firstLayer(first->QueryParent());
    InterfacePtr<IHierarchy> secondLayer(second->QueryParent());

    // Adding a child that already has a parent moves it: the former parent loses it in the same
    // call. Inserting at index 0 pushes the frame that was there to index 1.
    secondLayer->AddChild(builder.GetFrame(0).GetUID(), 0);
    EXPECT_EQ(firstLayer->GetChildCount(), 0);
    EXPECT_EQ(secondLayer->GetChildIndex(first), 0);
    EXPECT_EQ(secondLayer->GetChildIndex(second), 1);
    EXPECT_EQ(first->GetParentUID(), ::GetUID(secondLayer));
    EXPECT_EQ(first->GetSpreadUID(), second->GetSpreadUID());
}

TEST_F(PageItemTest, AFrameForAnObjectThatIsNoStoryFailsAndLeavesNothing)
{
    DocumentBuilder builder;
    const UIDRef document = builder.Build();
    IDataBase* db = document.GetDataBase();
    // The full list of UIDs is kept rather than a count, so an object made and then left behind by
    // the failed call would be noticed.
    const std::vector<UID> uids = db->GetUIDs();
    const UIDRef page = FirstPage(db);

    // The root UID is valid but names the document, so the call has to check what kind of object
    // it was given, not just whether it exists.
    const UIDRef made = PageItemUtils::CreateSplineItem(PageItemUtils::GetPageItemParent(page), PMRect(0, 0, 20, 30),
                                                        db->GetRootUID());
    EXPECT_EQ(made, UIDRef::gNull);
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kFailure);
    // The error code is global and outlives the call that set it. It is put back to kSuccess once
    // checked, so that the expected failure is not taken for one of later work.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    EXPECT_EQ(db->GetUIDs(), uids);
    EXPECT_FALSE(CmdUtils::CanUndo(db));
}
