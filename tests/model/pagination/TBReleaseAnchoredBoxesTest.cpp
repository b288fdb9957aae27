// Releasing the frames anchored in a text frame: they become the last children of the text
// frame's layer where they lay, their anchors leave the story, a frame anchored in overset
// text stays, and a release that cannot finish leaves the document as it was.

#include "FailingCommand.h"
#include "ModelHostTest.h"

#include "ITBFitAndRelease.h"
#include "TBReleaseAnchoredBoxes.h"

#include "base/RangeData.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/FrameUtils.h"
#include "layout/IGeometryFacade.h"
#include "layout/IHierarchy.h"
#include "layout/LayoutIDs.h"
#include "layout/PageItemUtils.h"
#include "objectmodel/IRangeData.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "tables/TableAnchorUtils.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"
#include "text/IItemStrand.h"
#include "text/ITextModel.h"
#include "text/TextIDs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Turns each '@' into the anchor character and each other byte into one UTF-16 unit, so an index
// into `text` is also an index into the story: "a@b" has its anchor at 1. This holds for plain
// ASCII only.
std::u16string WithAnchors(const char* text)
{
    std::u16string units;
    for (const char* c = text; *c; ++c) units += *c == '@' ? kTextChar_ObjectReplacement : char16_t(*c);
    return units;
}

ErrorCode ReleaseAnchoredBoxesProcess(ICommand* made)
{
    // Takes over the caller's reference and releases it on return, so the command must not be used
    // after this call.
    InterfacePtr<ICommand> command(made);
    if (!command) return kFailure;
    const ErrorCode result = CmdUtils::ProcessCommand(command);
    // The result is saved first, then the global error is cleared, so that a failure here does not
    // carry over into the next command.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return result;
}

// Measured in spread coordinates because releasing a frame changes its parent. Bounds in the
// parent's own space could not be compared before and after.
PMRect SpreadBounds(const UIDRef& item)
{
    return Utils<IGeometryFacade>()->GetItemBounds(item, Transform::SpreadCoordinates(), Geometry::kPathBounds);
}

class TBReleaseAnchoredBoxesTest : public ModelHostTest {
protected:
    TBReleaseAnchoredBoxesTest() : ModelHostTest("releaseanchored") {}

    // A text frame on page 1 holding `text` ('@' an anchor character) and, for each anchor,
    // a small graphic frame anchored there; `bounds` the text frame's.
    void MakeStory(const char* text, const PMRect& bounds = PMRect(36, 36, 336, 236))
    {
        DocumentBuilder builder;
        fDocument = builder.Pages(1).TextFrame(0, bounds, WideString(WithAnchors(text))).Build();
        ASSERT_NE(fDocument, UIDRef::gNull);
        fFrame = builder.GetFrame(0);
        fStory = builder.GetStory(0);
        const UIDRef parent = PageItemUtils::GetPageItemParent(fFrame);
        const std::u16string units = WithAnchors(text);
        for (size_t at = 0; at < units.size(); ++at) {
            if (units[at] != kTextChar_ObjectReplacement) continue;
            // Each new frame starts 30 further right and is 20 wide: 400 to 420, then 430 to 450.
            // No two overlap, and each begins under the text frame's parent until the command
            // anchors it.
            const double left = 400 + 30 * static_cast<double>(fAnchored.size());
            const UIDRef item = FrameUtils::CreateSpline(parent, PMRect(left, 400, left + 20, 410));
            ASSERT_NE(item, UIDRef::gNull);
            ICommand* command = CmdUtils::CreateCommand(kChangeILGCmdBoss);
            InterfacePtr<IRangeData> range(command, IID_IRANGEDATA);
            InterfacePtr<IUIDData> target(command, IID_IUIDDATA);
            // An empty range at the anchor character, which is already in the text. The loop
            // counts on the story keeping its length, as its positions come from the text as
            // built.
            range->Set(static_cast<int32>(at), static_cast<int32>(at), 0);
            target->Set(item);
            command->SetItemList(UIDList(fStory));
            ASSERT_EQ(ReleaseAnchoredBoxesProcess(command), kSuccess);
            fAnchored.push_back(item);
        }
        // Leaves the history empty, so the tests can count the steps of the release alone.
        CmdUtils::DiscardHistory(fDocument.GetDataBase());
    }

    // Returns a counted reference; the caller has to put it in an InterfacePtr.
    IHierarchy* QueryLayer() const
    {
        InterfacePtr<IHierarchy> frame(fFrame, IID_IHIERARCHY);
        return static_cast<IHierarchy*>(fDocument.GetDataBase()->Instantiate(frame->GetLayerUID(), IID_IHIERARCHY));
    }
    std::string Text() const
    {
        InterfacePtr<ITextModel> story(fStory, IID_ITEXTMODEL);
        // Leaves out the last character of the primary thread, the return that closes the story.
        return DocumentDumper::EscapeText(story->GetText(0, story->GetPrimaryStoryThreadSpan() - 1));
    }
    std::string Dump() const { return DocumentDumper::Dump(fDocument); }

    UIDRef fDocument;
    UIDRef fFrame;
    UIDRef fStory;
    // In the order of the anchors: entry n belongs to the nth '@' of the text.
    std::vector<UIDRef> fAnchored;
};

}  // namespace

TEST_F(TBReleaseAnchoredBoxesTest, AnchoredFramesBecomeTheLayersLastChildrenWhereTheyLayAndTheirAnchorsGo)
{
    MakeStory("x@y@z@end");
    InterfacePtr<IHierarchy> layer(QueryLayer());
    // While anchored, the frames hang below the story's anchors and are not children of the layer.
    // The released ones must therefore start at exactly this index.
    const int32 before = layer->GetChildCount();
    std::vector<PMRect> places;
    for (const UIDRef& item : fAnchored) places.push_back(SpreadBounds(item));
    const std::string anchoredDump = Dump();

    TBReleaseAnchoredBoxes release;
    ASSERT_EQ(release.ReleaseAnchoredBoxes(fFrame), kSuccess);
    UIDList released;
    release.GetReleasedBoxes(released);
    ASSERT_EQ(released.Length(), 3);
    EXPECT_EQ(Text(), "xyzend");
    ASSERT_EQ(layer->GetChildCount(), before + 3);
    for (int32 i = 0; i < 3; ++i) {
        EXPECT_EQ(layer->GetChildUID(before + i), fAnchored[static_cast<size_t>(i)].GetUID())
            << "in the anchors' order";
        EXPECT_EQ(SpreadBounds(fAnchored[static_cast<size_t>(i)]), places[static_cast<size_t>(i)]) << i;
        // Only membership is checked here. The order is checked on the layer, by the child index
        // above.
        EXPECT_GE(released.Location(fAnchored[static_cast<size_t>(i)].GetUID()), 0);
    }
    InterfacePtr<ITextModel> story(fStory, IID_ITEXTMODEL);
    InterfacePtr<IItemStrand> owned(
        static_cast<IItemStrand*>(story->QueryStrand(kOwnedItemStrandBoss, IID_IITEMSTRAND)));
    EXPECT_EQ(owned->GetOwnedItemCount(), 0);

    // One step: undone, the frames are anchored again.
    ASSERT_EQ(CmdUtils::GetUndoStepCount(fDocument.GetDataBase()), 1);
    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(Dump(), anchoredDump);
}

TEST_F(TBReleaseAnchoredBoxesTest, AFrameAnchoredInOversetTextStays)
{
    // Two lines fit: the third anchor, on the third line, is overset.
    MakeStory("@\r@\r@", PMRect(36, 36, 236, 66));
    InterfacePtr<ITextModel> story(fStory, IID_ITEXTMODEL);
    TBReleaseAnchoredBoxes release;
    ASSERT_EQ(release.ReleaseAnchoredBoxes(fFrame), kSuccess);
    UIDList released;
    release.GetReleasedBoxes(released);
    ASSERT_EQ(released.Length(), 2);
    EXPECT_LT(released.Location(fAnchored[2].GetUID()), 0);
    EXPECT_EQ(Text(), "<000D><000D><FFFC>");
    InterfacePtr<IItemStrand> owned(
        static_cast<IItemStrand*>(story->QueryStrand(kOwnedItemStrandBoss, IID_IITEMSTRAND)));
    ASSERT_EQ(owned->GetOwnedItemCount(), 1);
    InterfacePtr<IHierarchy> last(fAnchored[2], IID_IHIERARCHY);
    // With the first two anchors gone, the third has moved from index 4 to 2. The story owns the
    // anchor object and not the frame itself, so it is the frame's parent that is compared.
    EXPECT_EQ(owned->GetOwnedUID(2), last->GetParentUID()) << "still on its anchor";
}

TEST_F(TBReleaseAnchoredBoxesTest, AFrameWithoutTextOrAnchorsAndAFailingCommand)
{
    MakeStory("a@b@c");
    const std::string before = Dump();

    // A graphic frame: 1, nothing changed.
    TBReleaseAnchoredBoxes graphic;
    EXPECT_EQ(graphic.ReleaseAnchoredBoxes(fAnchored[0]), kFailure);
    EXPECT_EQ(Dump(), before);

    // The second set-matrix command fails: everything the call did is undone.
    {
        // The release has already worked on one frame when the second command fails, so there is
        // something to undo. The block ends the failure before the service is called.
        FailingCommand failing(kSetTransformMatrixCmdBoss, 2);
        TBReleaseAnchoredBoxes release;
        EXPECT_EQ(release.ReleaseAnchoredBoxes(fFrame), kFailure);
    }
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);
    // A rolled-back release leaves no step behind, not even an empty one.
    EXPECT_EQ(CmdUtils::GetUndoStepCount(fDocument.GetDataBase()), 0);

    // Through the service, with nothing left to release the second time.
    Utils<ITBFitAndRelease> service;
    ASSERT_TRUE(service);
    UIDList released;
    ASSERT_EQ(service->ReleaseAnchoredFrames(fFrame, released), kSuccess);
    EXPECT_EQ(released.Length(), 2);
    // The list still holds the two frames of the first call. The service has to empty it and yet
    // leave it tied to the document's database, as the last two checks show.
    ASSERT_EQ(service->ReleaseAnchoredFrames(fFrame, released), kSuccess);
    EXPECT_EQ(released.Length(), 0);
    EXPECT_EQ(released.GetDataBase(), fDocument.GetDataBase());
}

TEST_F(TBReleaseAnchoredBoxesTest, ATableInTheSameStoryIsNoFrameAndStays)
{
    MakeStory("a@b");
    // The story now owns two items, the table and the frame. The release has to tell them apart,
    // as both are held by anchors in the same text.
    const UIDRef table = TableAnchorUtils::CreateAnchoredTable(fStory, 0, 2, 2);
    ASSERT_NE(table, UIDRef::gNull);
    CmdUtils::DiscardHistory(fDocument.GetDataBase());

    TBReleaseAnchoredBoxes release;
    ASSERT_EQ(release.ReleaseAnchoredBoxes(fFrame), kSuccess);
    UIDList released;
    release.GetReleasedBoxes(released);
    ASSERT_EQ(released.Length(), 1);
    EXPECT_EQ(released[0], fAnchored[0].GetUID());
    InterfacePtr<ITextModel> story(fStory, IID_ITEXTMODEL);
    InterfacePtr<IItemStrand> owned(
        static_cast<IItemStrand*>(story->QueryStrand(kOwnedItemStrandBoss, IID_IITEMSTRAND)));
    EXPECT_EQ(owned->GetOwnedItemCount(), 1) << "the table's anchor stays";
}
