// Frames as a whole: their hyperlink, object styles found by their group path, fill
// colours from names or values, and copies that stand where their source stands.

#include "ModelHostTest.h"
#include "TBGraphicUtils.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/FrameUtils.h"
#include "layout/IGraphicAttributes.h"
#include "layout/IGraphicStyle.h"
#include "layout/IHierarchy.h"
#include "layout/IObjectStyle.h"
#include "layout/IPageList.h"
#include "layout/PageItemCommandUtils.h"
#include "layout/PageItemUtils.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"
#include "text/IAnchoredObjectData.h"
#include "text/IOwnedItem.h"
#include "text/ITextModel.h"

namespace {

// Works on whole frames, setting and removing their hyperlink, applying object styles and swatch
// colours, anchoring them in text and duplicating them. The fixture supplies one frame on the
// layer of the first page, and Frame adds further ones beside it. Results are read back from the
// document's own interfaces or from the textual dump, with the undo count showing how many steps a
// call made. Where a call is refused, the tests also look at what it leaves behind, such as the
// former link, the error text or the global error code. The anchoring test builds a second
// document, because it needs a story to anchor in.
class TBGraphicFramesTest : public ModelHostTest {
protected:
    TBGraphicFramesTest() : ModelHostTest("graphicframes") {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        fDocument = DocumentBuilder().Build();
        InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST);
        fLayer = PageItemUtils::GetPageItemParent(UIDRef(DB(), pages->GetNthPageUID(0)));
        // Frame needs fLayer, which in turn needs the document, so the three are set in this
        // order.
        fFrame = Frame(10);
    }
    IDataBase* DB() const { return fDocument.GetDataBase(); }
    // Frames are 20 by 20 and differ in their left edge alone. The positions used, 10, 40, 70 and
    // 200, keep them from overlapping.
    UIDRef Frame(PMReal left) const { return FrameUtils::CreateSpline(fLayer, PMRect(left, 10, left + 20, 30)); }
    // The link is read through the dumper and not through TBGraphicUtils, which made it.
    PMString URL() const { return PMString(DocumentDumper::PageItemHyperlink(fFrame).c_str()); }
    bool Attribute(ClassID attribute, PMReal& value) const
    {
        InterfacePtr<IGraphicAttributes> attributes(fFrame, IID_IGRAPHICATTRIBUTES);
        return attributes->GetReal(attribute, value);
    }

    UIDRef fDocument;
    UIDRef fLayer;
    UIDRef fFrame;
};

TEST_F(TBGraphicFramesTest, AFrameLinksToOneURLAtATime)
{
    EXPECT_EQ(TBGraphicUtils::InsertHyperlink(fFrame, PMString("https://shop.example/1")), 1);
    // A second insert needs no removal first; the new URL takes the old one's place.
    EXPECT_EQ(TBGraphicUtils::InsertHyperlink(fFrame, PMString("https://shop.example/2")), 1);
    EXPECT_EQ(URL(), PMString("https://shop.example/2"));
    const std::string before = DocumentDumper::Dump(fDocument);
    // An empty URL is not a way to remove the link: the old one stays, and RemoveHyperlink has to
    // be called for that.
    EXPECT_EQ(TBGraphicUtils::InsertHyperlink(fFrame, PMString()), 0) << "an empty URL does nothing";
    EXPECT_EQ(URL(), PMString("https://shop.example/2"));
    EXPECT_EQ(TBGraphicUtils::RemoveHyperlink(fFrame), 1);
    EXPECT_TRUE(URL().IsEmpty());
    EXPECT_EQ(TBGraphicUtils::RemoveHyperlink(fFrame), 0) << "nothing left to remove";
}

TEST_F(TBGraphicFramesTest, AFramesLinkIsReplacedInOneStepAndKeptWhenTheNewOneCannotBeMade)
{
    ASSERT_EQ(TBGraphicUtils::InsertHyperlink(fFrame, PMString("https://shop.example/1")), 1);
    const int32 steps = CmdUtils::GetUndoStepCount(DB());
    // Replacing involves dropping the old hyperlink and making a new one with its page
    // destination, all of which has to fall into a single undo step.
    EXPECT_EQ(TBGraphicUtils::InsertHyperlink(fFrame, PMString("TBPAGE://1")), 1);
    EXPECT_EQ(CmdUtils::GetUndoStepCount(DB()), steps + 1) << "one step";
    EXPECT_EQ(URL(), PMString("TBPAGE://1")) << "a page destination, named by the link text";
    const std::string dump = DocumentDumper::Dump(fDocument);
    EXPECT_NE(dump.find("\"TBPAGE://1\" page uid"), std::string::npos) << dump;
    size_t hyperlinks = 0;
    // The newline in the pattern ties a match to the start of a line, so a mention of a hyperlink
    // further along a line is not counted. Each search starts one past the last match, or it would
    // find the same one for ever.
    for (size_t at = dump.find("\nhyperlink uid"); at != std::string::npos; at = dump.find("\nhyperlink uid", at + 1))
        ++hyperlinks;
    EXPECT_EQ(hyperlinks, 1u) << "the old hyperlink went\n" << dump;

    // No page 9: the destination cannot be made, and the old hyperlink stays.
    PMString error;
    EXPECT_EQ(TBGraphicUtils::InsertHyperlink(fFrame, PMString("TBPAGE://9"), &error), 0);
    EXPECT_EQ(URL(), PMString("TBPAGE://1"));
    // The failed attempt adds no step, so the user's next undo still takes back the last change
    // that succeeded.
    EXPECT_EQ(CmdUtils::GetUndoStepCount(DB()), steps + 1);
    // The error is reported through the result and not left in the global code, where later work
    // would meet it.
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);
}

TEST_F(TBGraphicFramesTest, AnObjectStyleIsFoundByItsGroupPath)
{
    std::u16string grouped = u"Frames";
    // The stored name joins group and style with the separator constant, while callers write a
    // colon. The third argument of ApplyObjectStyle decides whether colons are converted before
    // the lookup.
    grouped += ObjectStyleUtils::kGroupSeparator;
    grouped += u"Boxed";
    InterfacePtr<ICommand> make(
        ObjectStyleUtils::CreateNewObjectStyleCmd(DB(), PMString(WideString(grouped)), kInvalidUID, PMReal(3.0)));
    ASSERT_EQ(CmdUtils::ProcessCommand(make), kSuccess);
    // The style's UID can be taken from the command's item list only once the command has been
    // processed.
    const UID style = make->GetItemList()->GetRef(0).GetUID();

    // A known text is put in first, so that a call which leaves the error alone can be told from
    // one which clears it.
    PMString error("untouched");
    EXPECT_EQ(TBGraphicUtils::ApplyObjectStyle(fFrame, PMString("Frames:Boxed"), 0, &error), 0)
        << "without the conversion only a name holding the colon matches";
    EXPECT_EQ(TBGraphicUtils::ApplyObjectStyle(fFrame, PMString("Frames:Missing"), 1, &error), 0);
    EXPECT_EQ(error, PMString("untouched")) << "a style not found leaves the error text";
    InterfacePtr<IPageItemAppearance> appearance(fFrame, IID_IPAGEITEMAPPEARANCE);
    // Neither refused call may have put a style on the frame; otherwise the success below would
    // prove nothing.
    EXPECT_FALSE(appearance->GetObjectStyle().IsValid());

    EXPECT_EQ(TBGraphicUtils::ApplyObjectStyle(fFrame, PMString("Frames:Boxed"), 1, &error), 1);
    EXPECT_EQ(appearance->GetObjectStyle(), style);
    InterfacePtr<IGraphicStyle> stroke(fFrame, IID_IGRAPHICSTYLE);
    // The weight of 3.0 given to the style shows up on the frame, so the style's settings took
    // effect and not just its reference.
    EXPECT_EQ(stroke->GetStrokeWeight(), 3.0);
}

TEST_F(TBGraphicFramesTest, AFrameColourComesFromASwatchNameOrAColourValue)
{
    PMString error;
    // The colour calls answer 1 for a failure and kSuccess for success, the opposite of
    // InsertHyperlink, where 1 means done.
    EXPECT_EQ(TBGraphicUtils::ApplyFrameColor(fFrame, PMString("no such colour"), error), 1);
    EXPECT_EQ(error, PMString("could no such colour could not be applied"));
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);

    // No swatch is set up by the test, so the value itself has to lead to one. The stroke call
    // after it must find that swatch and not add a second for the same red.
    EXPECT_EQ(TBGraphicUtils::ApplyFrameColor(fFrame, PMString("#FF0000"), error), kSuccess);
    EXPECT_EQ(TBGraphicUtils::ApplyFrameStrokeColor(fFrame, PMString("#FF0000"), error), kSuccess);
    InterfacePtr<IGraphicAttributes> attributes(fFrame, IID_IGRAPHICATTRIBUTES);
    InterfacePtr<IPageItemAppearance> appearance(fFrame, IID_IPAGEITEMAPPEARANCE);
    const UID fill = appearance->GetFillSwatch();
    UID stroke;
    ASSERT_TRUE(attributes->GetUID(kStrokeSwatchAttrBoss, stroke));
    EXPECT_EQ(fill, stroke) << "one swatch for the one colour";
    // Looking the value up once more gives the same swatch, so the lookup and both apply calls
    // agree on how a value maps to a swatch.
    EXPECT_EQ(fill, TBGraphicUtils::GetSwatchUID(DB(), PMString("#FF0000")));
}

TEST_F(TBGraphicFramesTest, ARulesCopyTakesItsSourcesPlaceInItsGroup)
{
    const UIDRef a = Frame(40), c = Frame(70);
    UIDList members(DB());
    // The source goes in between two others, so a copy put at the front or the back of the group
    // would be noticed.
    for (const UIDRef& item : {a, fFrame, c}) members.Append(item.GetUID());
    InterfacePtr<ICommand> group(PageItemCommandUtils::CreateGroupCmd(members));
    ASSERT_EQ(CmdUtils::ProcessCommand(group), kSuccess);
    InterfacePtr<IHierarchy> parent(group->GetItemListReference().GetRef(0), IID_IHIERARCHY);
    // The index is read before the copy is made, because the copy pushes the source along.
    const int32 index = parent->GetChildIndex(fFrame.GetUID());
    const std::string before = DocumentDumper::Dump(fDocument);
    const int32 steps = CmdUtils::GetUndoStepCount(DB());

    UIDRef copy;
    PMString error;
    ASSERT_EQ(TBGraphicUtils::DuplicateFrameInFormattingRule(fFrame, copy, error), 1) << error.GetUTF8String();
    // The copy goes in at the source's index: a, source, c becomes a, copy, source, c, and the
    // source moves from 1 to 2.
    EXPECT_EQ(parent->GetChildIndex(copy.GetUID()), index);
    EXPECT_EQ(parent->GetChildIndex(fFrame.GetUID()), index + 1);
    EXPECT_EQ(PageItemUtils::GetPasteboardBounds(copy), PageItemUtils::GetPasteboardBounds(fFrame));
    EXPECT_EQ(CmdUtils::GetUndoStepCount(DB()), steps + 1);
    // Duplicating and moving into the group are undone together; the equal dump shows that no
    // stray copy remains.
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);

    UIDRef alone;
    // A frame outside any group is copied without a shift in position, so the copy covers its
    // source exactly.
    const UIDRef free = Frame(200);
    ASSERT_EQ(TBGraphicUtils::DuplicateFrame(free, alone), 1);
    InterfacePtr<IHierarchy> copied(alone, IID_IHIERARCHY);
    EXPECT_EQ(copied->GetParentUID(), fLayer.GetUID()) << "on the source's layer";
    EXPECT_EQ(PageItemUtils::GetPasteboardBounds(alone), PageItemUtils::GetPasteboardBounds(free));
}

TEST_F(TBGraphicFramesTest, AFrameAnchoredInTextTakesItsSettingsAndARulesCopyFollowsIt)
{
    DocumentBuilder builder;
    builder.TextFrame(0, PMRect(36, 36, 300, 200), "ab");
    const UIDRef document = builder.Build();
    // The builder is kept in a variable because the story is asked from it after the document has
    // been built.
    InterfacePtr<ITextModel> story(builder.GetStory(0), IID_ITEXTMODEL);
    InterfacePtr<IPageList> pages(document, IID_IPAGELIST);
    const UIDRef layer = PageItemUtils::GetPageItemParent(UIDRef(document.GetDataBase(), pages->GetNthPageUID(0)));
    const UIDRef frame = FrameUtils::CreateSpline(layer, PMRect(400, 400, 420, 410));

    // Index 1 lies between the two letters, so the text should become a, anchor, b.
    int32 at = 1;
    PMString error;
    ASSERT_EQ(TBGraphicUtils::Anchor(frame, story, at, error), kSuccess) << error.GetUTF8String();
    // U+FFFC is Unicode's object replacement character; it takes up one position in the story for
    // the anchored frame.
    EXPECT_EQ(story->GetChar(1), char16_t(0xFFFC));
    // Read after anchoring, since the frame's parent is now the item that ties it to the text and
    // knows its index.
    InterfacePtr<IHierarchy> hierarchy(frame, IID_IHIERARCHY);
    InterfacePtr<IOwnedItem> owned(document.GetDataBase(), hierarchy->GetParentUID(), IID_IOWNEDITEM);
    ASSERT_TRUE(owned);
    EXPECT_EQ(owned->GetTextIndex(), 1);

    // The flag selects what is changed. Of the two offsets passed, 5 and 7, the 7 for y is taken
    // and the 5 for x is ignored.
    ASSERT_EQ(TBGraphicUtils::ChangeAnchoredObject(frame, IAnchoredObjectData::kChangeYOffset, 5, 7, 0, 0, 0, 0),
              kSuccess);
    InterfacePtr<IAnchoredObjectData> settings(document.GetDataBase(), hierarchy->GetParentUID(),
                                               IID_IANCHOREDOBJECTDATA);
    EXPECT_EQ(settings->GetPosition(), IAnchoredObjectData::kAnchored);
    EXPECT_EQ(settings->GetYOffset(), 7.0);
    EXPECT_EQ(settings->GetXOffset(), 0.0) << "not selected: unchanged";
    // The fixture's frame stands directly on its layer, so it has no anchor whose settings could
    // be changed.
    EXPECT_EQ(TBGraphicUtils::ChangeAnchoredObject(fFrame, 0, 0, 0, 0, 0, 0, 0), kFailure) << "not in text";

    UIDRef copy;
    ASSERT_EQ(TBGraphicUtils::DuplicateFrameInFormattingRule(frame, copy, error), 1) << error.GetUTF8String();
    InterfacePtr<IHierarchy> copied(copy, IID_IHIERARCHY);
    InterfacePtr<IOwnedItem> copyAnchor(document.GetDataBase(), copied->GetParentUID(), IID_IOWNEDITEM);
    ASSERT_TRUE(copyAnchor);
    // The copy gets an anchor character of its own, giving a, source, copy, b. In text it follows
    // its source, whereas in a group it takes the source's index.
    EXPECT_EQ(copyAnchor->GetTextIndex(), 2) << "right after the source's anchor";
}

}  // namespace
