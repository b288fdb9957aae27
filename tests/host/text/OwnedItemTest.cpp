// Owned items: a page item anchored at a character of a story (change to inline), the
// owned-item strand in text order, anchored items moving with their characters from frame
// to frame and dying with them, their settings, copies and files.

#include "../StartedHostTest.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/AncestorWalk.h"
#include "layout/DocumentManager.h"
#include "layout/FrameUtils.h"
#include "layout/IFrameList.h"
#include "layout/IFrameListCompanion.h"
#include "layout/IGeometryFacade.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IHierarchy.h"
#include "layout/ILayoutUtils.h"
#include "layout/IMultiColumnTextFrame.h"
#include "layout/IPageItemVisibilityFacade.h"
#include "layout/PageItemCommandUtils.h"
#include "layout/PageItemUtils.h"
#include "objectmodel/Boss.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/IRangeData.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelStartup.h"
#include "objectmodel/Utils.h"
#include "session/SessionSetup.h"
#include "tables/ITableModel.h"
#include "tables/TableAnchorUtils.h"
#include "tables/TableUtils.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"
#include "testing/TestAttributes.h"
#include "text/AttributeBossList.h"
#include "text/IAnchoredObjectData.h"
#include "text/IItemStrand.h"
#include "text/IOwnedItem.h"
#include "text/IStoryList.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"
#include "text/ITextUtils.h"
#include "text/ItemCopyUtils.h"
#include "text/StoryUtils.h"
#include "text/TextScrap.h"

#include <gtest/gtest.h>
#include <boost/make_shared.hpp>

#include <filesystem>
#include <string>

namespace {

std::u16string WithAnchors(const char* text)
{
    std::u16string units;
    for (const char* c = text; *c; ++c) units += *c == '@' ? kTextChar_ObjectReplacement : char16_t(*c);
    return units;
}

}  // namespace

class OwnedItemTest : public StartedHostTest {
protected:
    OwnedItemTest() : StartedHostTest("owned") {}

    // One text frame at (36, 36) on page 0 holding `text` ('@' stands for the anchor
    // character); with `threaded`, a second frame of the story at (36, 400).
    void MakeStory(const char* text, bool threaded = false)
    {
        fBuilder.TextFrame(0, PMRect(36, 36, 336, 236), WideString(WithAnchors(text)));
        if (threaded) fBuilder.ThreadedFrame(0, PMRect(36, 400, 336, 600));
        fDocument = fBuilder.Build();
        fStory = fBuilder.GetStory(0);
        ASSERT_TRUE(fDocument.GetDataBase());
    }
    IDataBase* DB() const { return fDocument.GetDataBase(); }

    // A 20 x 10 graphic frame on the spread, away from the text frames.
    UIDRef SmallFrame()
    {
        const UIDRef page = Page0();
        const UIDRef frame =
            FrameUtils::CreateSpline(PageItemUtils::GetPageItemParent(page), PMRect(400, 400, 420, 410));
        CmdUtils::DiscardHistory(DB());
        return frame;
    }
    UIDRef Page0() const
    {
        InterfacePtr<IHierarchy> frame(fBuilder.GetFrame(0), IID_IHIERARCHY);
        InterfacePtr<IHierarchy> spread(frame->QueryRoot());
        InterfacePtr<IHierarchy> pages(spread->QueryChild(0));
        return UIDRef(DB(), pages->GetChildUID(0));
    }

    static ErrorCode Run(ICommand* made)
    {
        InterfacePtr<ICommand> command(made);
        if (!command) return kFailure;
        const ErrorCode result = CmdUtils::ProcessCommand(command);
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return result;
    }

    // The change-to-inline command as the plug-ins fill it.
    static ICommand* ChangeToInline(const UIDRef& story, const UIDRef& item, int32 at)
    {
        ICommand* command = CmdUtils::CreateCommand(kChangeILGCmdBoss);
        InterfacePtr<IRangeData> range(command, IID_IRANGEDATA);
        InterfacePtr<IUIDData> target(command, IID_IUIDDATA);
        if (!range || !target) return command;
        range->Set(at, at, 0);
        target->Set(item);
        command->SetItemList(UIDList(story));
        return command;
    }
    UIDRef Anchor(const UIDRef& item, int32 at, const UIDRef& story = UIDRef::gNull)
    {
        EXPECT_EQ(Run(ChangeToInline(story.GetDataBase() ? story : fStory, item, at)), kSuccess);
        InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
        return UIDRef(DB(), hierarchy ? hierarchy->GetParentUID() : kInvalidUID);
    }

    ErrorCode Insert(int32 at, const std::u16string& text)
    {
        InterfacePtr<ITextModelCmds> commands(fStory, IID_ITEXTMODELCMDS);
        return Run(commands->InsertCmd(at, boost::make_shared<WideString>(std::u16string_view(text))));
    }
    ErrorCode Delete(int32 at, int32 length)
    {
        InterfacePtr<ITextModelCmds> commands(fStory, IID_ITEXTMODELCMDS);
        return Run(commands->DeleteCmd(at, length));
    }

    OwnedItemDataList Owned(const UIDRef& story) const
    {
        InterfacePtr<ITextModel> model(story, IID_ITEXTMODEL);
        InterfacePtr<IItemStrand> strand(
            static_cast<IItemStrand*>(model->QueryStrand(kOwnedItemStrandBoss, IID_IITEMSTRAND)));
        OwnedItemDataList items;
        if (strand) strand->CollectOwnedItems(0, model->TotalLength() - 1, &items);
        return items;
    }
    OwnedItemDataList Owned() const { return Owned(fStory); }
    InterfacePtr<ITextModel> StoryModel() const { return InterfacePtr<ITextModel>(fStory, IID_ITEXTMODEL); }

    static PMRect SpreadBounds(const UIDRef& item)
    {
        return Utils<IGeometryFacade>()->GetItemBounds(item, Transform::SpreadCoordinates(), Geometry::kPathBounds);
    }
    std::string Dump() const { return DocumentDumper::Dump(fDocument); }
    // The dump of the document saved under `name`, closed and opened again.
    std::string DumpAfterReopening(const char* name)
    {
        const IDFile file(fSandbox / name);
        UIDRef reopened;
        if (DocumentManager::Get().SaveDocumentAs(fDocument, file) != kSuccess ||
            DocumentManager::Get().CloseDocument(fDocument) != kSuccess ||
            DocumentManager::Get().OpenDocument(file, &reopened) != kSuccess)
            return "(not saved and opened again)";
        return DocumentDumper::Dump(reopened);
    }
    void ExpectUndoRedo(const std::string& before, const std::string& after) const
    {
        ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
        EXPECT_EQ(Dump(), before);
        ASSERT_EQ(CmdUtils::Redo(DB()), kSuccess);
        EXPECT_EQ(Dump(), after);
    }
    // The column a text frame shows its first column's text in.
    UID FirstColumn(const UIDRef& frame) const
    {
        InterfacePtr<IGraphicFrameData> data(frame, IID_IGRAPHICFRAMEDATA);
        InterfacePtr<IHierarchy> text(DB(), data->GetTextContentUID(), IID_IHIERARCHY);
        return text->GetChildUID(0);
    }

    DocumentBuilder fBuilder;
    UIDRef fDocument;
    UIDRef fStory;
};

TEST_F(OwnedItemTest, ChangeToInlineHangsTheItemOnATextOwnedAnchor)
{
    MakeStory("A@B");
    const UIDRef frame = SmallFrame();
    const std::string before = Dump();
    const UIDRef anchor = Anchor(frame, 1);

    ASSERT_EQ(Owned().size(), 1u);
    EXPECT_EQ(Owned()[0], (OwnedItemData{1, anchor.GetUID(), kInlineBoss}));
    InterfacePtr<IOwnedItem> owned(anchor, IID_IOWNEDITEM);
    ASSERT_TRUE(owned);
    EXPECT_EQ(owned->GetTextModelUID(), fStory.GetUID());
    EXPECT_EQ(owned->GetTextIndex(), 1);
    EXPECT_EQ(owned->GetSpan(), 1);
    InterfacePtr<IHierarchy> anchorHierarchy(anchor, IID_IHIERARCHY);
    EXPECT_EQ(anchorHierarchy->GetParentUID(), FirstColumn(fBuilder.GetFrame(0))) << "the column showing index 1";
    InterfacePtr<IHierarchy> frameHierarchy(frame, IID_IHIERARCHY);
    InterfacePtr<IHierarchy> textFrame(fBuilder.GetFrame(0), IID_IHIERARCHY);
    EXPECT_EQ(frameHierarchy->GetSpreadUID(), textFrame->GetSpreadUID());
    EXPECT_EQ(frameHierarchy->GetLayerUID(), textFrame->GetLayerUID());
    // In its line after the "A" (7.8 points at 12), its size kept.
    EXPECT_EQ(SpreadBounds(frame), PMRect(43.8, 36, 63.8, 46));

    const std::string after = Dump();
    const std::string inlineLine = "  inline uid " + std::to_string(anchor.GetUID().Get()) + " story uid " +
                                   std::to_string(fStory.GetUID().Get()) + " index 1 in uid " +
                                   std::to_string(FirstColumn(fBuilder.GetFrame(0)).Get()) + "\n    spline uid " +
                                   std::to_string(frame.GetUID().Get()) + " bounds 43.8 36 63.8 46\n";
    EXPECT_NE(after.find(inlineLine), std::string::npos) << after;
    ExpectUndoRedo(before, after);
}

TEST_F(OwnedItemTest, ChangeToInlineRefusesWhatItCannotHold)
{
    MakeStory("A@B@");
    const UIDRef frame = SmallFrame();
    const UIDRef anchored = SmallFrame();
    Anchor(anchored, 3);
    CmdUtils::DiscardHistory(DB());
    const std::string before = Dump();
    struct Case {
        const char* name;
        UIDRef item;
        int32 at;
    };
    const Case cases[] = {
        {"no anchor character there", frame, 0},
        {"the anchor holds an item already", frame, 3},
        {"past the story", frame, 9},
        {"the final paragraph mark", frame, 4},
        {"the story's own frame", fBuilder.GetFrame(0), 1},
        {"an item anchored elsewhere", anchored, 1},
        {"no page item", UIDRef(DB(), DB()->GetRootUID()), 1},
    };
    for (const Case& c : cases) EXPECT_EQ(Run(ChangeToInline(fStory, c.item, c.at)), kFailure) << c.name;
    EXPECT_EQ(Dump(), before);

    // Nor may an item come to lie inside itself through another story's anchored frame:
    // B's frame hangs in A's text, so A's frame cannot hang in B's.
    const UIDRef frameB = StoryUtils::CreateTextFrame(Page0(), PMRect(400, 100, 500, 150));
    InterfacePtr<IGraphicFrameData> data(frameB, IID_IGRAPHICFRAMEDATA);
    InterfacePtr<IMultiColumnTextFrame> text(DB(), data->GetTextContentUID(), IID_IMULTICOLUMNTEXTFRAME);
    const UIDRef storyB = text->GetTextModelRef();
    InterfacePtr<ITextModelCmds> commands(storyB, IID_ITEXTMODELCMDS);
    ASSERT_EQ(Run(commands->InsertCmd(0, boost::make_shared<WideString>(std::u16string_view(WithAnchors("@"))))),
              kSuccess);
    Anchor(frameB, 1);
    EXPECT_EQ(Run(ChangeToInline(storyB, fBuilder.GetFrame(0), 0)), kFailure);
}

TEST_F(OwnedItemTest, OwnedItemsAreKeptInTextOrder)
{
    MakeStory("@a@b@");
    const UIDRef a = SmallFrame(), b = SmallFrame(), c = SmallFrame();
    const UIDRef last = Anchor(c, 4), first = Anchor(a, 0), middle = Anchor(b, 2);
    const OwnedItemDataList expected = {
        {0, first.GetUID(), kInlineBoss}, {2, middle.GetUID(), kInlineBoss}, {4, last.GetUID(), kInlineBoss}};
    EXPECT_EQ(Owned(), expected);

    InterfacePtr<ITextModel> model(fStory, IID_ITEXTMODEL);
    InterfacePtr<IItemStrand> strand(
        static_cast<IItemStrand*>(model->QueryStrand(kOwnedItemStrandBoss, IID_IITEMSTRAND)));
    OwnedItemDataList range;
    strand->CollectOwnedItems(1, 3, &range);
    EXPECT_EQ(range, (OwnedItemDataList{{2, middle.GetUID(), kInlineBoss}}));
    EXPECT_EQ(strand->GetOwnedUID(2, kInlineBoss), middle.GetUID());
    EXPECT_EQ(strand->GetOwnedUID(2, kTextStoryBoss), kInvalidUID);
    EXPECT_EQ(strand->GetOwnedUID(1), kInvalidUID);
    EXPECT_EQ(strand->GetTextIndex(last.GetUID()), 4);
    EXPECT_EQ(strand->GetOwnedItemCount(), 3);
}

TEST_F(OwnedItemTest, AnchoredItemMovesWithItsCharacter)
{
    MakeStory("A@B", true);
    const UIDRef frame = SmallFrame();
    const UIDRef anchor = Anchor(frame, 1);
    InterfacePtr<IOwnedItem> owned(anchor, IID_IOWNEDITEM);

    ASSERT_EQ(Insert(0, u"xx"), kSuccess);
    EXPECT_EQ(owned->GetTextIndex(), 3);
    ASSERT_EQ(Insert(4, u"yy"), kSuccess);
    EXPECT_EQ(owned->GetTextIndex(), 3) << "text after the anchor leaves it";
    ASSERT_EQ(Delete(0, 2), kSuccess);
    EXPECT_EQ(owned->GetTextIndex(), 1);

    // A frame break before the anchor takes it, and its item, into the second frame.
    const std::string before = Dump();
    ASSERT_EQ(Insert(1, u"\x1D"), kSuccess);
    EXPECT_EQ(owned->GetTextIndex(), 2);
    InterfacePtr<IHierarchy> hierarchy(anchor, IID_IHIERARCHY);
    EXPECT_EQ(hierarchy->GetParentUID(), FirstColumn(fBuilder.GetFrame(1)));
    EXPECT_EQ(SpreadBounds(frame), PMRect(36, 400, 56, 410));
    ExpectUndoRedo(before, Dump());

    // After a frame break in the last frame the anchor is overset: no column holds it.
    ASSERT_EQ(Insert(2, u"\x1D"), kSuccess);
    EXPECT_EQ(hierarchy->GetParentUID(), kInvalidUID);
    InterfacePtr<IHierarchy> item(frame, IID_IHIERARCHY);
    EXPECT_EQ(item->GetSpreadUID(), kInvalidUID);
}

TEST_F(OwnedItemTest, AnchoredItemDiesWithItsCharacter)
{
    MakeStory("A@B@C");
    const UIDRef frame = SmallFrame();
    const UIDRef image = FrameUtils::CreateImageItem(DB(), 10, 10);
    ASSERT_EQ(Run(FrameUtils::CreatePlaceItemInFrameCmd(image, frame)), kSuccess);
    const UIDRef anchor = Anchor(frame, 1);
    const UIDRef other = Anchor(SmallFrame(), 3);
    CmdUtils::DiscardHistory(DB());
    const std::string before = Dump();

    ASSERT_EQ(Delete(1, 1), kSuccess);
    for (const UIDRef& gone : {anchor, frame, image})
        EXPECT_FALSE(DB()->IsValidUID(gone.GetUID())) << gone.GetUID().Get();
    EXPECT_EQ(Owned(), (OwnedItemDataList{{2, other.GetUID(), kInlineBoss}}));
    const std::string after = Dump();
    EXPECT_EQ(after.find("uid " + std::to_string(frame.GetUID().Get()) + " "), std::string::npos) << after;
    ExpectUndoRedo(before, after);

    // Undone, the item hangs on its anchor again, where it was.
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    InterfacePtr<IHierarchy> restored(frame, IID_IHIERARCHY);
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->GetParentUID(), anchor.GetUID());
    EXPECT_EQ(SpreadBounds(image), PMRect(43.8, 36, 53.8, 46));
}

// Inlines are boxes of the lines they are composed into: two 200-point items do not share a
// 300-point column's line, the second stands at the start of the next one, under the first's
// 14.4-point line (12 points, auto leading), and text before an item moves it along its line.
TEST_F(OwnedItemTest, AnInlineStandsWhereItsLineShowsIt)
{
    MakeStory("@@");
    const auto wide = [this](double top) {
        const UIDRef frame = FrameUtils::CreateSpline(PageItemUtils::GetPageItemParent(Page0()),
                                                      PMRect(400, top, 600, top + 10));
        CmdUtils::DiscardHistory(DB());
        return frame;
    };
    const UIDRef first = wide(400), second = wide(420);
    Anchor(first, 0);
    Anchor(second, 1);
    EXPECT_EQ(SpreadBounds(first), PMRect(36, 36, 236, 46));
    EXPECT_EQ(SpreadBounds(second), PMRect(36, 50.4, 236, 60.4));
    ASSERT_EQ(Insert(1, u"A"), kSuccess);
    EXPECT_EQ(SpreadBounds(second), PMRect(36, 50.4, 236, 60.4)) << "no room after the A either";
    ASSERT_EQ(Insert(0, u"A"), kSuccess);
    EXPECT_EQ(SpreadBounds(first), PMRect(43.8, 36, 243.8, 46));
}

// A table's cells are threads of the story that anchors it: deleting the text that holds the
// anchor takes the table and its cells along, and undo brings the anchor and table back.
TEST_F(OwnedItemTest, ATableGoesWithTheTextThatHoldsItsAnchor)
{
    MakeStory("AB");
    const UIDRef table = TableAnchorUtils::CreateAnchoredTable(fStory, 1, 2, 2);
    ASSERT_NE(table, UIDRef::gNull);
    InterfacePtr<ITableModel> model(table, IID_ITABLEMODEL);
    int32 cell = -1;
    ASSERT_GT(StoryModel()->GetOwnedThreadSpan(table.GetUID(), model->GetGridID(GridAddress(1, 0)), &cell), 0);
    model.reset();
    ASSERT_EQ(Insert(cell, u"kept"), kSuccess);
    CmdUtils::DiscardHistory(DB());
    const std::string before = Dump();

    ASSERT_EQ(Delete(0, 3), kSuccess);
    EXPECT_FALSE(DB()->IsValidUID(table.GetUID())) << "the table stayed without its anchor";
    EXPECT_EQ(DocumentDumper::EscapeText(StoryModel()->GetText(0, StoryModel()->TotalLength())), "<000D>")
        << "the cells' threads stayed in the story";
    EXPECT_TRUE(Owned().empty());
    const std::string after = Dump();
    EXPECT_EQ(after.find("table uid"), std::string::npos) << after;
    ExpectUndoRedo(before, after);

    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    EXPECT_EQ(Dump(), before);
    EXPECT_NE(before.find("\"kept\""), std::string::npos) << before;
}

TEST_F(OwnedItemTest, AnAnchoredTextFrameLeavesItsStorysThreadWhenItDies)
{
    MakeStory("A@");
    const UIDRef page = Page0();
    const UIDRef inner = StoryUtils::CreateTextFrame(page, PMRect(400, 400, 500, 450));
    ASSERT_TRUE(inner.GetDataBase());
    InterfacePtr<IGraphicFrameData> data(inner, IID_IGRAPHICFRAMEDATA);
    InterfacePtr<IMultiColumnTextFrame> text(DB(), data->GetTextContentUID(), IID_IMULTICOLUMNTEXTFRAME);
    const UIDRef innerStory = text->GetTextModelRef();
    Anchor(inner, 1);
    CmdUtils::DiscardHistory(DB());
    const std::string before = Dump();
    ASSERT_EQ(Delete(1, 1), kSuccess);
    // Its story went with its last frame: no story without a frame is left to show fields.
    EXPECT_FALSE(DB()->IsValidUID(innerStory.GetUID()));
    InterfacePtr<IStoryList> stories(DB(), DB()->GetRootUID(), IID_ISTORYLIST);
    for (int32 i = 0; i < stories->GetAllTextModelCount(); ++i)
        EXPECT_NE(stories->GetNthTextModelUID(i).GetUID(), innerStory.GetUID());
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    EXPECT_EQ(Dump(), before);
    InterfacePtr<IFrameList> frames(innerStory, IID_IFRAMELIST);
    ASSERT_TRUE(frames);
    EXPECT_EQ(frames->GetFrameCount(), 1);
}

TEST_F(OwnedItemTest, AnchoredObjectSettingsChangeOnlyWhereTheMaskSays)
{
    MakeStory("@");
    const UIDRef frame = SmallFrame();
    const UIDRef anchor = Anchor(frame, 0);
    CmdUtils::DiscardHistory(DB());
    const std::string before = Dump();

    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kChangeAnchoredObjectDataCmdBoss));
    InterfacePtr<IAnchoredObjectData> data(command, IID_IANCHOREDOBJECTDATA);
    InterfacePtr<IIntData> mask(command, IID_IINTDATA);
    ASSERT_TRUE(data && mask);
    InterfacePtr<IAnchoredObjectData> current(anchor, IID_IANCHOREDOBJECTDATA);
    data->CopyFrom(current);
    data->SetXOffset(9);
    data->SetYOffset(5);
    mask->Set(IAnchoredObjectData::kChangeYOffset);
    command->SetItemList(UIDList(frame));  // the item's anchor is its parent
    ASSERT_EQ(CmdUtils::ProcessCommand(command), kSuccess);

    EXPECT_EQ(current->GetYOffset(), 5.0);
    EXPECT_EQ(current->GetXOffset(), 0.0);
    EXPECT_EQ(SpreadBounds(frame), PMRect(36, 41, 56, 51));
    const std::string after = Dump();
    EXPECT_NE(after.find(" offset 0 5\n"), std::string::npos) << after;
    ExpectUndoRedo(before, after);
}

TEST_F(OwnedItemTest, AWalkOfAThreadedStoryFindsEachAnchorThroughItsOwnFrame)
{
    // The page-item walk takes a frame's anchored items only when the column showing their
    // anchor belongs to that frame: the host must tell it so.
    MakeStory(
        "A@\x1D"
        "B@",
        true);
    const UIDRef inFirst = Anchor(SmallFrame(), 1), inSecond = Anchor(SmallFrame(), 4);
    InterfacePtr<IFrameListCompanion> companion(fStory, IID_IFRAMELISTCOMPANION);
    for (int32 f = 0; f < 2; ++f) {
        InterfacePtr<IGraphicFrameData> frame(fBuilder.GetFrame(f), IID_IGRAPHICFRAMEDATA);
        std::vector<UID> visited;
        for (const OwnedItemData& item : Owned()) {
            InterfacePtr<IHierarchy> column(DB(), companion->GetColumnUID(item.fAt), IID_IHIERARCHY);
            InterfacePtr<IHierarchy> parent(column ? column->QueryParent() : nullptr);
            InterfacePtr<IMultiColumnTextFrame> text(parent, IID_IMULTICOLUMNTEXTFRAME);
            if (text && ::GetUID(text) == frame->GetTextContentUID()) visited.push_back(item.fUID);
        }
        EXPECT_EQ(visited, std::vector<UID>{(f == 0 ? inFirst : inSecond).GetUID()}) << "frame " << f;
    }
}

TEST_F(OwnedItemTest, CopiesOfATextFrameTakeTheirAnchoredItemsAlong)
{
    MakeStory("A@");
    const UIDRef frame = SmallFrame();
    const UIDRef anchor = Anchor(frame, 1);
    InterfacePtr<ICommand> duplicate(ItemCopyUtils::CreateDuplicateCmd(UIDList(fBuilder.GetFrame(0))));
    ASSERT_EQ(CmdUtils::ProcessCommand(duplicate), kSuccess);
    InterfacePtr<IGraphicFrameData> copy(duplicate->GetItemList()->GetRef(0), IID_IGRAPHICFRAMEDATA);
    InterfacePtr<IMultiColumnTextFrame> text(DB(), copy->GetTextContentUID(), IID_IMULTICOLUMNTEXTFRAME);
    const OwnedItemDataList copied = Owned(text->GetTextModelRef());
    ASSERT_EQ(copied.size(), 1u);
    EXPECT_EQ(copied[0].fAt, 1);
    EXPECT_NE(copied[0].fUID, anchor.GetUID());
    InterfacePtr<IHierarchy> copiedAnchor(DB(), copied[0].fUID, IID_IHIERARCHY);
    ASSERT_EQ(copiedAnchor->GetChildCount(), 1);
    EXPECT_NE(copiedAnchor->GetChildUID(0), frame.GetUID());
    InterfacePtr<IOwnedItem> owned(DB(), copied[0].fUID, IID_IOWNEDITEM);
    EXPECT_EQ(owned->GetTextModelUID(), text->GetTextModelUID());
    EXPECT_EQ(Owned(), (OwnedItemDataList{{1, anchor.GetUID(), kInlineBoss}})) << "the original keeps its own";
}

// A copy of text names its anchored items; each paste anchors copies of them as they are
// then, settings included, and undoes with the paste. Once an item is gone the copy can no
// longer be pasted.
TEST_F(OwnedItemTest, PastedTextTakesCopiesOfItsAnchoredItemsAlong)
{
    MakeStory("A@B");
    const UIDRef frame = SmallFrame();
    const UIDRef anchor = Anchor(frame, 1);
    boost::shared_ptr<TextScrap> scrap;
    ASSERT_EQ(StoryModel()->CopyRange(0, 3, scrap), kSuccess);
    {
        CmdUtils::SequenceContext sequence;
        InterfacePtr<IAnchoredObjectData>(anchor, IID_IANCHOREDOBJECTDATA)->SetYOffset(4);
    }
    CmdUtils::DiscardHistory(DB());
    const std::string before = Dump();
    InterfacePtr<ITextModelCmds> commands(fStory, IID_ITEXTMODELCMDS);
    ASSERT_EQ(Run(commands->PasteCmd(3, scrap)), kSuccess);
    const OwnedItemDataList items = Owned();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].fAt, 4);
    EXPECT_NE(items[1].fUID, anchor.GetUID());
    InterfacePtr<IHierarchy> copied(DB(), items[1].fUID, IID_IHIERARCHY);
    ASSERT_TRUE(copied && copied->GetChildCount() == 1);
    EXPECT_NE(copied->GetChildUID(0), frame.GetUID());
    EXPECT_EQ(InterfacePtr<IOwnedItem>(copied, IID_IOWNEDITEM)->GetTextIndex(), 4);
    EXPECT_EQ(InterfacePtr<IAnchoredObjectData>(copied, IID_IANCHOREDOBJECTDATA)->GetYOffset(), 4.0);
    ExpectUndoRedo(before, Dump());

    ASSERT_EQ(Delete(0, 6), kSuccess);
    EXPECT_EQ(Run(commands->PasteCmd(0, scrap)), kFailure);
    EXPECT_EQ(StoryModel()->TotalLength(), 1);
    EXPECT_TRUE(Owned().empty());
}

TEST_F(OwnedItemTest, AnchoredItemsComeBackFromTheDocumentsFile)
{
    MakeStory("A@B");
    Anchor(SmallFrame(), 1);
    const std::string dump = Dump();
    EXPECT_EQ(DumpAfterReopening("anchored.tzdoc"), dump);
}

TEST_F(OwnedItemTest, NoCommandLeavesAFrameInsideItself)
{
    // F shows S; G shows T, whose anchor holds F. Moving that anchor into S would hang F in
    // its own column.
    fBuilder.TextFrame(0, PMRect(36, 36, 336, 236), "S")
        .TextFrame(0, PMRect(36, 300, 336, 500), WideString(WithAnchors("@")));
    fDocument = fBuilder.Build();
    const UIDRef f = fBuilder.GetFrame(0), s = fBuilder.GetStory(0), t = fBuilder.GetStory(1);
    Anchor(f, 0, t);
    const std::string anchored = Dump();
    ASSERT_EQ(Run(Utils<ITextUtils>()->QueryMoveTextCmd(t, 0, 1, s, 0)), kFailure);
    EXPECT_EQ(Dump(), anchored);
    EXPECT_EQ(CmdUtils::GetUndoStepName(DB()).GetUTF8String(), "Anchor Object") << "the refused move left no step";
}

TEST_F(OwnedItemTest, NoLaterEditClosesALoopThroughAnchors)
{
    // X runs through X1 (page 1) and X2 (page 2); Y1 hangs in X, X2 in Y. Once X1 is gone, X
    // shows Y1's anchor in X2, and X2 would lie inside itself through Y1. The frames are of
    // one size, so each anchored frame just fills the column showing its anchor.
    fBuilder.Pages(2)
        .TextFrame(0, PMRect(36, 36, 336, 236), WideString(WithAnchors("@A")))
        .ThreadedFrame(1, PMRect(36, 36, 336, 236))
        .TextFrame(0, PMRect(36, 300, 336, 500), WideString(WithAnchors("@")));
    fDocument = fBuilder.Build();
    const UIDRef x1 = fBuilder.GetFrame(0), x2 = fBuilder.GetFrame(1), y1 = fBuilder.GetFrame(2);
    Anchor(y1, 0, fBuilder.GetStory(0));
    Anchor(x2, 0, fBuilder.GetStory(1));
    const std::string anchored = Dump();
    ASSERT_EQ(Run(PageItemCommandUtils::CreateDeleteCmd(UIDList(x1))), kFailure);
    EXPECT_EQ(Dump(), anchored);
    EXPECT_TRUE(DB()->IsValidUID(x1.GetUID()));
}

TEST_F(OwnedItemTest, NoAttributeChangeClosesALoopThroughAnchors)
{
    // X runs through X1 and X2; Y1 hangs in X1 below a line "A", X2 in Y. A point size that
    // leaves no room for Y1 below "A" in X1 would move Y1 into X2, and X2 would lie inside
    // itself through Y1: only the character strand changes, and the change is still refused.
    fBuilder.Pages(2)
        .TextFrame(0, PMRect(36, 36, 336, 236), WideString(WithAnchors("A\r@")))
        .ThreadedFrame(1, PMRect(36, 36, 336, 186))
        .TextFrame(0, PMRect(36, 300, 286, 450), WideString(WithAnchors("@")));
    fDocument = fBuilder.Build();
    const UIDRef x = fBuilder.GetStory(0), x2 = fBuilder.GetFrame(1), y1 = fBuilder.GetFrame(2);
    Anchor(y1, 2, x);
    Anchor(x2, 0, fBuilder.GetStory(1));
    const std::string anchored = Dump();
    InterfacePtr<ITextModelCmds> commands(x, IID_ITEXTMODELCMDS);
    auto sizes = boost::make_shared<AttributeBossList>();
    sizes->ApplyAttribute(TestAttributes::PointSize(50));
    EXPECT_EQ(Run(commands->ApplyCmd(0, 1, sizes, kCharAttrStrandBoss)), kFailure);
    EXPECT_EQ(Dump(), anchored);
    InterfacePtr<IHierarchy> frame(x2, IID_IHIERARCHY);
    AncestorWalk up(frame, AncestorWalk::kFromItself);
    while (up) up.Next();
    EXPECT_FALSE(up.EndedInLoop());
}

TEST_F(OwnedItemTest, AStoryHoldingATableBesideItsAnchorsStillRefusesALoop)
{
    // As above, with a table in X and one in Y: the tables anchor no page item, the anchors do.
    fBuilder.Pages(2)
        .TextFrame(0, PMRect(36, 36, 336, 236), WideString(WithAnchors("A\r@")))
        .ThreadedFrame(1, PMRect(36, 36, 336, 186))
        .TextFrame(0, PMRect(36, 300, 286, 450), WideString(WithAnchors("@")));
    fDocument = fBuilder.Build();
    const UIDRef x = fBuilder.GetStory(0), x2 = fBuilder.GetFrame(1), y1 = fBuilder.GetFrame(2);
    ASSERT_NE(TableUtils::CreateTable(x, 1, 1), UIDRef::gNull);
    ASSERT_NE(TableUtils::CreateTable(fBuilder.GetStory(1), 1, 1), UIDRef::gNull);
    Anchor(y1, 2, x);
    Anchor(x2, 0, fBuilder.GetStory(1));
    const std::string anchored = Dump();
    InterfacePtr<ITextModelCmds> commands(x, IID_ITEXTMODELCMDS);
    auto sizes = boost::make_shared<AttributeBossList>();
    sizes->ApplyAttribute(TestAttributes::PointSize(50));
    EXPECT_EQ(Run(commands->ApplyCmd(0, 1, sizes, kCharAttrStrandBoss)), kFailure);
    EXPECT_EQ(Dump(), anchored);
}

TEST_F(OwnedItemTest, WalksUpATreeHoldingALoopEndWhereAnItemComesRound)
{
    // A document saved by a host that let F come to hang in S, the story F shows. No command
    // makes one, so the anchor is moved into S by hand.
    fBuilder.TextFrame(0, PMRect(36, 36, 336, 236), WideString(WithAnchors("@")))
        .TextFrame(0, PMRect(36, 300, 336, 500), WideString(WithAnchors("@")));
    fDocument = fBuilder.Build();
    const UIDRef f = fBuilder.GetFrame(0), s = fBuilder.GetStory(0), t = fBuilder.GetStory(1);
    const UIDRef anchor = Anchor(f, 0, t);
    InterfacePtr<ITextModel> from(t, IID_ITEXTMODEL), to(s, IID_ITEXTMODEL);
    InterfacePtr<IItemStrand> fromStrand(
        static_cast<IItemStrand*>(from->QueryStrand(kOwnedItemStrandBoss, IID_IITEMSTRAND)));
    InterfacePtr<IItemStrand> toStrand(
        static_cast<IItemStrand*>(to->QueryStrand(kOwnedItemStrandBoss, IID_IITEMSTRAND)));
    fromStrand->RemoveOwnedItem(anchor.GetUID());
    ASSERT_TRUE(toStrand->AddOwnedItem(0, anchor.GetUID(), kInlineBoss));
    InterfacePtr<IOwnedItem> owned(anchor, IID_IOWNEDITEM);
    owned->SetTextModelUID(s.GetUID());

    InterfacePtr<IHierarchy> frame(f, IID_IHIERARCHY);
    ASSERT_EQ(UIDRef(DB(), frame->GetParentUID()), anchor);
    EXPECT_EQ(frame->GetSpreadUID(), kInvalidUID);
    EXPECT_EQ(frame->GetLayerUID(), kInvalidUID);
    EXPECT_EQ(Utils<ILayoutUtils>()->GetOwnerPageUID(frame), kInvalidUID);
    EXPECT_FALSE(Utils<IPageItemVisibilityFacade>()->IsHidden(f));
    SpreadBounds(f);
    PageItemUtils::GetPasteboardBounds(f);
    const std::string dump = Dump();
    const std::string inlineLine = "inline uid " + std::to_string(anchor.GetUID().Get()) + " story uid " +
                                   std::to_string(s.GetUID().Get()) + " index 0 in uid " +
                                   std::to_string(FirstColumn(f).Get());
    EXPECT_NE(dump.find(inlineLine), std::string::npos) << dump;
    EXPECT_EQ(DumpAfterReopening("looped.tzdoc"), dump);
}

// The story's composition is kept between questions: every change that moves the anchor
// from frame to frame (text before it, a frame going, undo and redo) shows in the next answer.
TEST_F(OwnedItemTest, AnInlinesParentFollowsEveryChangeAfterRepeatedQuestions)
{
    MakeStory("A@B", true);
    const UIDRef frame = SmallFrame();
    const UIDRef anchor = Anchor(frame, 1);
    InterfacePtr<IHierarchy> hierarchy(anchor, IID_IHIERARCHY);
    const UID first = FirstColumn(fBuilder.GetFrame(0));
    const UID second = FirstColumn(fBuilder.GetFrame(1));
    const auto asked = [&hierarchy](int times) {
        UID answer = hierarchy->GetParentUID();
        for (int i = 1; i < times; ++i) EXPECT_EQ(hierarchy->GetParentUID(), answer);
        return answer;
    };
    ASSERT_EQ(asked(3), first);

    ASSERT_EQ(Insert(0, u"\x1D"), kSuccess);
    EXPECT_EQ(asked(3), second) << "a frame break before the anchor";
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    EXPECT_EQ(asked(3), first) << "undone";
    ASSERT_EQ(CmdUtils::Redo(DB()), kSuccess);
    EXPECT_EQ(asked(3), second) << "redone";

    // The second frame deleted: the anchor has nowhere to show.
    ASSERT_EQ(Run(PageItemCommandUtils::CreateDeleteCmd(UIDList(fBuilder.GetFrame(1)))), kSuccess);
    EXPECT_EQ(asked(2), kInvalidUID);
    InterfacePtr<IHierarchy> item(frame, IID_IHIERARCHY);
    EXPECT_EQ(item->GetSpreadUID(), kInvalidUID);
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    EXPECT_EQ(asked(2), second) << "the deletion undone";
    EXPECT_EQ(item->GetSpreadUID(), hierarchy->GetSpreadUID());

    ASSERT_EQ(Delete(0, 1), kSuccess);
    EXPECT_EQ(asked(2), first) << "the break deleted";
}
