// Versions as layers: a page item's version is its layer, versions are shown and hidden with
// their layers, version labels hold whole names, frames and whole text threads are copied
// onto a version's layer, and versions are ignored as undo steps.

#include "VersionsFixture.h"

#include "ITBLayoutUtils.h"
#include "TBError.h"

#include "TBTextUtils.h"
#include "commands/ErrorUtils.h"
#include "layout/IDocumentLayer.h"
#include "layout/ILayerList.h"
#include "objectmodel/Utils.h"
#include "scripting/IScriptLabel.h"
#include "testing/DocumentDumper.h"

namespace {

using VersionLayersVersion = ITBVersionData::Version;

class VersionLayersTest : public VersionsTest {
protected:
    // A layer that is missing gives false just as a hidden one does, so a false answer alone does
    // not show that the layer exists.
    bool LayerVisible(const char* name) const
    {
        bool16 visible = kFalse;
        return Utils<ITBLayoutUtils>()->LayerVisible(fDocument, PMString(name), visible) && visible;
    }
    bool HasLayer(const char* name) const { return Utils<ITBLayoutUtils>()->DoesLayerExist(fDocument, PMString(name)); }
    // "?" means the item has no script label at all, as distinct from an empty string for a label
    // without versions.
    std::string Label(const UIDRef& item) const
    {
        InterfacePtr<IScriptLabel> label(item, IID_ISCRIPTLABEL);
        return label ? Text(label->GetTag(PMString("TBVersionData"))) : "?";
    }
    int32 LayerCount() const { return InterfacePtr<ILayerList>(fDocument, IID_ILAYERLIST)->GetLayerCount(); }
    // A document of one page whose story `text` runs through three frames.
    static UIDRef ThreeFramesOfOneStory(DocumentBuilder& builder, const char* text)
    {
        builder.Pages(1)
            .TextFrame(0, PMRect(36, 36, 300, 100), text)
            .ThreadedFrame(0, PMRect(36, 200, 300, 260))
            .ThreadedFrame(0, PMRect(36, 300, 300, 360));
        return builder.Build();
    }
    void ActiveVersions(std::initializer_list<const char*> names)
    {
        for (const char* name : names) fVersions->AppendVersion(VersionLayersVersion(PMString(name), kTrue, kTrue, kFalse));
    }
};

TEST_F(VersionLayersTest, VersionsAreShownAndHiddenWithTheirLayers)
{
    ActiveVersions({"DE", "FR"});
    // False means that nothing went wrong, both when layers are made and when all of them exist
    // already.
    ASSERT_FALSE(Data()->CreateLayersForAllVersions(fDocument));
    EXPECT_TRUE(HasLayer("DE") && HasLayer("FR"));
    const int32 layers = LayerCount();
    EXPECT_FALSE(Data()->CreateLayersForAllVersions(fDocument));
    EXPECT_EQ(LayerCount(), layers) << "nothing made when all are there";

    const UIDRef item = PageItemOnFirstPage();
    ASSERT_EQ(Utils<ITBLayoutUtils>()->MoveToLayer(item, PMString("FR"), nullptr), kSuccess);
    K2Vector<PMString> names;
    EXPECT_TRUE(fVersions->GetVersions(item, names));
    EXPECT_EQ(names, (K2Vector<PMString>{PMString("FR")}));

    // Counted after the move to the layer, so the difference below is that of the visibility
    // change alone.
    const int32 steps = Steps();
    // The first flag is the visibility wanted. XX has no layer and stands between the other two,
    // so stopping at it would leave FR visible.
    const K2Vector<VersionLayersVersion> wanted{VersionLayersVersion(PMString("DE"), kTrue, kTrue, kFalse),
                                   VersionLayersVersion(PMString("XX"), kFalse, kTrue, kFalse),
                                   VersionLayersVersion(PMString("FR"), kFalse, kTrue, kFalse)};
    ASSERT_EQ(fVersions->Process_VersionVisibleState(wanted), kSuccess);
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_TRUE(LayerVisible("DE"));
    EXPECT_FALSE(LayerVisible("FR")) << "a version without a layer is passed over";

    fVersions->AppendVersion(VersionLayersVersion(PMString("Gone"), kTrue, kTrue, kFalse));
    fVersions->SynchronizeWithLayers();
    // Gone was added with its first flag set, but without a layer it loses the plus that DE, whose
    // layer is visible, keeps. It stays in the list all the same, with fLayerExists cleared.
    EXPECT_EQ(Names(fVersions->GetVersionList()), "DE+ FR Gone ");
    EXPECT_TRUE(fVersions->Get("DE")->fLayerExists);
    EXPECT_FALSE(fVersions->Get("Gone")->fLayerExists);
    // The colour is expected only when the document has a layer called Base.
    EXPECT_TRUE(fVersions->HasCommonLayerColour() || !HasLayer("Base"));
    const RealAGMColor& colour = fVersions->Get("FR")->fColour;
    EXPECT_GT(colour.red + colour.green + colour.blue, 0.0) << "the layer's colour is read";

    // The suite's test: an item is hidden only for a hidden version layer.
    EXPECT_FALSE(fVersions->AnyVisible({PMString("FR")}));
    EXPECT_TRUE(fVersions->AnyVisible({PMString("Layer 1")})) << "an ordinary layer is not a version";
    fVersions->SetCommonLayerVisible(kFalse);
    EXPECT_FALSE(fVersions->AnyVisible({fVersions->GetCommonLayerName()}));
    // With no layer names given there is nothing visible, so the answer is false, not true by
    // default.
    EXPECT_FALSE(fVersions->AnyVisible({}));

    // One undo must bring FR back, so the calls since the visibility change may not have put a
    // step of their own on top of it.
    Undo();
    EXPECT_TRUE(LayerVisible("FR"));
}

TEST_F(VersionLayersTest, LabelsHoldWholeNames)
{
    const UIDRef a = PageItemOnFirstPage(0), b = PageItemOnFirstPage(1);
    // The last argument is 1 to add and 0 to remove; the result says whether the label was
    // changed.
    EXPECT_TRUE(fVersions->AddRemoveVersion(a, "DE", 1));
    EXPECT_FALSE(fVersions->AddRemoveVersion(a, "DE", 1)) << "stored once";
    EXPECT_TRUE(fVersions->AddRemoveVersion(a, "E", 1));
    // A comma closes each name, the last one too.
    EXPECT_EQ(Label(a), "DE,E,");
    // A plain text search for "E," in "DE,E," would first hit the end of "DE,". The label has to
    // be split into whole names before one is removed.
    EXPECT_TRUE(fVersions->AddRemoveVersion(a, "E", 0));
    EXPECT_EQ(Label(a), "DE,") << "the entry E, not the text inside DE";
    EXPECT_FALSE(fVersions->AddRemoveVersion(a, "E", 0));

    // The labels are now "DE,FR," on a and "FR," on b.
    fVersions->AddRemoveVersion(a, "FR", 1);
    fVersions->AddRemoveVersion(b, "FR", 1);
    ActiveVersions({"DE", "FR"});
    const int32 steps = Steps();
    // XX is on no label and in no list, which is not an error. The change to both items is still a
    // single step.
    ASSERT_EQ(fVersions->Process_RemoveVersions({PMString("FR"), PMString("XX")}), kSuccess);
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_EQ(Label(a) + "|" + Label(b), "DE,|");
    EXPECT_EQ(Names(fVersions->GetVersionList()), "DE+ ");
    Undo();
    EXPECT_EQ(Label(a) + "|" + Label(b), "DE,FR,|FR,");

    EXPECT_TRUE(fVersions->ClearVersions(a));
    EXPECT_EQ(Label(a), "");
}

// A thread's copies are threaded among themselves; a failed duplication leaves nothing of it.
TEST_F(VersionLayersTest, FramesAndThreadsAreCopiedOntoAVersionsLayer)
{
    DocumentBuilder builder;
    // A document of its own, so its version data is fetched from it; fVersions belongs to the
    // fixture's document.
    const UIDRef document = ThreeFramesOfOneStory(builder, "one two three");
    ASSERT_TRUE(document.GetDataBase());
    InterfacePtr<ITBVersionData> versions(document, IID_ITBVERSIONDATA);
    Utils<ITBLayoutUtils> layout;
    // The layer has to exist first, since the duplication below is given its UID on the frame's
    // spread.
    ASSERT_TRUE(layout->CreateNewLayer(document, PMString("FR"), nullptr));
    const UIDRef first = builder.GetFrame(0);
    UIDList thread(document.GetDataBase());
    ASSERT_TRUE(versions->GetThreadedFrames(first, thread));
    ASSERT_EQ(thread.Length(), 3);

    UIDList copies(document.GetDataBase());
    // One frame is asked for, but its whole thread is copied, so three copies come back.
    ASSERT_TRUE(versions->DuplicateFrame_V2(first, copies, layout->GetSpreadLayerUID(first, PMString("FR")), nullptr));
    ASSERT_EQ(copies.Length(), 3);
    UIDList copiedThread(document.GetDataBase());
    ASSERT_TRUE(versions->GetThreadedFrames(copies.GetRef(0), copiedThread));
    EXPECT_EQ(copiedThread.Length(), 3);
    for (int32 i = 0; i < copies.Length(); ++i) {
        // The copies are listed in thread order: copy i is also frame i of the copied thread.
        EXPECT_EQ(copiedThread.Location(copies[i]), i);
        EXPECT_EQ(Text(layout->GetLayerName(copies.GetRef(i))), "FR");
    }
    // The original thread still has three frames; had the copies joined it, there would be six.
    EXPECT_EQ(versions->GetAllFramesInThread(first).Length(), 3);

    const UIDRef lone = PageItemOnFirstPage();
    // An item without a thread counts as a thread of one, itself.
    EXPECT_EQ(fVersions->GetAllFramesInThread(lone).Length(), 1);
    UIDList items(fDocument.GetDataBase());
    Data()->GetUserSelectableItems(fDocument, items);
    const int32 before = items.Length();
    UIDRef copy;
    PMString errorText;
    // No layer IT has been made in this test, so the duplication must provide it before it can
    // place the copy.
    EXPECT_TRUE(fVersions->DuplicateToVersion(lone, VersionSlot(PMString("IT"), PMString("1")), copy, errorText))
        << Text(errorText);
    EXPECT_TRUE(HasLayer("IT")) << "the version's layer is made for its copy";
    EXPECT_EQ(Text(layout->GetLayerName(copy)), "IT");
    Data()->GetUserSelectableItems(fDocument, items);
    EXPECT_EQ(items.Length(), before + 1);
}

TEST_F(VersionLayersTest, TwoTextFramesAreThreadedAsOneUndoStepTheSecondsTextAfterTheFirsts)
{
    DocumentBuilder builder;
    // The last frame continues the empty story, so the document starts with three stories in four
    // frames: the first, the second, and the third with the fourth.
    builder.Pages(1)
        .TextFrame(0, PMRect(36, 36, 300, 100), "one two")
        .TextFrame(0, PMRect(36, 200, 300, 260), "three")
        .TextFrame(0, PMRect(36, 300, 300, 360), "")
        .ThreadedFrame(0, PMRect(36, 400, 300, 460));
    const UIDRef document = builder.Build();
    ASSERT_TRUE(document.GetDataBase());
    InterfacePtr<ITBVersionData> versions(document, IID_ITBVERSIONDATA);
    IDataBase* db = document.GetDataBase();
    const UIDRef first = builder.GetFrame(0);
    const UIDRef second = builder.GetFrame(1);
    const UIDRef empty = builder.GetFrame(2);
    // Reads the complete story that the frame belongs to, not just the part shown in it. Once two
    // frames are threaded, either of them gives the same text.
    const auto text = [](const UIDRef& frame) {
        InterfacePtr<ITextModel> story(Story(frame));
        PMString content;
        if (!story || TBTextUtils::GetTextContent(story.get(), 0, story->TotalLength(), 0, content) != kSuccess)
            return std::string("no story");
        return content.GetUTF8String();
    };
    // Writes the thread as frame numbers in order. A frame that is none of the three known ones
    // can only be the fourth, so it is written as 4.
    const auto thread = [&](const UIDRef& frame) {
        UIDList frames(db);
        versions->GetThreadedFrames(frame, frames);
        std::string out;
        for (int32 i = 0; i < frames.Length(); ++i)
            out += frames[i] == first.GetUID()    ? "1"
                   : frames[i] == second.GetUID() ? "2"
                   : frames[i] == empty.GetUID()  ? "3"
                                                  : "4";
        return out;
    };
    const std::string before = DocumentDumper::Dump(document);
    const int32 steps = History()->CountUndoSteps(document);

    EXPECT_EQ(versions->ThreadTextFrames(db, first.GetUID(), second.GetUID()), kSuccess);
    EXPECT_EQ(thread(first), "12");
    // The paragraph end that closed the first story stays between the texts: "one two", a return,
    // "three", a return.
    EXPECT_EQ(text(second), "one two\rthree\r") << "the text the second frame held goes on after the first's";
    EXPECT_EQ(History()->CountUndoSteps(document), steps + 1);
    History()->Undo(document);
    // The dump shows that the single undo restores the whole document, the two separate stories
    // included.
    EXPECT_EQ(DocumentDumper::Dump(document), before);
    History()->Redo(document);
    EXPECT_EQ(thread(second), "12");

    // An empty story's frames join as they are, its own thread with them, and nothing is added.
    EXPECT_EQ(versions->ThreadTextFrames(db, second.GetUID(), empty.GetUID()), kSuccess);
    // Joining the thread "12" with "34" gives "1234". The text keeps its two returns, so the empty
    // story brings in no extra paragraph.
    EXPECT_EQ(thread(first), "1234");
    EXPECT_EQ(text(first), "one two\rthree\r");

    // A frame without text content or frames of one story thread nothing.
    InterfacePtr<IPageList> pages(document, IID_IPAGELIST);
    const UIDRef graphic = FrameUtils::CreateSpline(
        PageItemUtils::GetPageItemParent(UIDRef(db, pages->GetNthPageUID(0))), PMRect(400, 36, 500, 100));
    ASSERT_TRUE(graphic.GetDataBase());
    // Taken after the graphic frame is made, so that the frame itself does not count as a
    // difference below.
    const std::string withGraphic = DocumentDumper::Dump(document);
    EXPECT_EQ(versions->ThreadTextFrames(db, first.GetUID(), graphic.GetUID()), 1);
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), 1);
    // The global error code outlasts the call that set it, so it is cleared before the next call
    // is tried.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    // The empty frame joined the first frame's story above, so the two are frames of one thread
    // now and are refused.
    EXPECT_NE(versions->ThreadTextFrames(db, first.GetUID(), empty.GetUID()), kSuccess);
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(document), withGraphic);
}

// Frames of one thread are refused as they are: no text of theirs moved, no step to undo, and
// the result that tells a script why.
TEST_F(VersionLayersTest, FramesAlreadyOfOneThreadAreRefusedBeforeAnyTextMoves)
{
    DocumentBuilder builder;
    const UIDRef document = ThreeFramesOfOneStory(builder, "one two");
    ASSERT_TRUE(document.GetDataBase());
    InterfacePtr<ITBVersionData> versions(document, IID_ITBVERSIONDATA);
    IDataBase* db = document.GetDataBase();
    const UID head = builder.GetFrame(0).GetUID();
    const UID next = builder.GetFrame(1).GetUID();
    const UID last = builder.GetFrame(2).GetUID();
    const std::string before = DocumentDumper::Dump(document);
    const int32 steps = History()->CountUndoSteps(document);
    // Covers both directions, the two ends and a frame paired with itself: belonging to the same
    // thread is enough for refusal, whatever the order or distance.
    const struct {
        const char* fWhat;
        UID fFirst;
        UID fSecond;
    } cases[] = {
        {"a frame and the next of its thread", head, next},
        {"a frame and the one before it", next, head},
        {"the last frame and the first", last, head},
        {"one frame twice", next, next},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fWhat);
        // Cleared for each row, so the code read after the call was set by this row and not by the
        // one before.
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        EXPECT_EQ(versions->ThreadTextFrames(db, c.fFirst, c.fSecond), 1);
        EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), 1);
        EXPECT_EQ(DocumentDumper::Dump(document), before) << "the story's text is as it was";
        EXPECT_EQ(History()->CountUndoSteps(document), steps);
    }
    // Puts the global code back, as the last refusal left it at 1.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}

TEST_F(VersionLayersTest, IgnoringAVersionIsAnUndoStepEachTime)
{
    const int32 steps = Steps();
    EXPECT_EQ(fVersions->Process_IgnoreThisVersion("FR"), kSuccess);
    EXPECT_EQ(fVersions->Process_IgnoreThisVersion("FR"), kSuccess);
    // The second call changes nothing in the list, where FR is held once, but it still counts as a
    // step.
    EXPECT_EQ(Steps(), steps + 2);
    EXPECT_EQ(fVersions->GetIgnoredVersions(), (K2Vector<PMString>{PMString("FR")}));
    // Ignored versions are compared with regard to case, so "fr" does not match "FR".
    EXPECT_FALSE(fVersions->IsVersionIgnored("fr"));

    fVersions->SetDataSourceName("Nowhere");
    fVersions->SetVersionField("Language");
    EXPECT_EQ(fVersions->HandleCloseDocumentEvent(), 2) << "a data source the workspace does not know";
}

}  // namespace
