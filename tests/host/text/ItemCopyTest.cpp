// Copying page items and stories: duplicate and paste copy frames with their stories as one
// named step and tell the hierarchy observers; story copy replaces a story's text and runs.

#include "TextTestFixture.h"

#include "layout/HierarchyUtils.h"
#include "layout/IFrameList.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IHierarchy.h"
#include "layout/IHierarchyCmdData.h"
#include "layout/IMultiColumnTextFrame.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/Boss.h"
#include "session/IObserver.h"
#include "session/ISubject.h"
#include "testing/TestAttributes.h"
#include "text/IStoryList.h"
#include "text/ItemCopyUtils.h"

namespace {

// Hears a document's hierarchy protocol: the command's state, whether it carried hierarchy
// command data, and its item list at that moment.
class HierarchyRecorder : public CObserver {
public:
    explicit HierarchyRecorder(IPMUnknown* boss) : CObserver(boss) {}
    // Listens only for additions to the hierarchy and drops every other protocol and message
    // before touching changedBy. The cast is unchecked, so whoever sends this message must pass
    // the command itself as changedBy.
    void Update(MessageID message, ISubject*, PMIID protocol, void* changedBy) override
    {
        if (protocol != IID_IHIERARCHY_PROTOCOL || message != kItemsAddedToHierarchyMessage) return;
        auto* command = static_cast<ICommand*>(changedBy);
        InterfacePtr<IHierarchyCmdData> data(command, IID_IHIERARCHYCMDDATA);
        // One entry per message, written at the moment it arrives: a finished command with one
        // item and no hierarchy command data gives "done 1", one carrying that data gives "done
        // with data 1".
        fLog.push_back(std::string(command->GetCommandState() == ICommand::kDone ? "done" : "not done") +
                       (data ? " with data " : " ") + std::to_string(command->GetItemListReference().Length()));
        // Overwritten by each message, so this holds the list of the last one heard, while fLog
        // keeps them all.
        fItems = command->GetItemListReference();
    }
    std::vector<std::string> fLog;
    UIDList fItems;
};

// Lets a test own an observer on its stack, with no boss from a database behind it. AddRef and
// Release do nothing, so the recorder lives exactly as long as its scope, whatever references are
// taken.
struct StandaloneRecorder {
    struct Counter : IPMUnknown {
        IPMUnknown* QueryInterface(PMIID) const override { return nullptr; }
        void AddRef() const override {}
        void Release() const override {}
    } fBoss;
    // Declared after fBoss because it is built with that address: members are constructed in order
    // of declaration and destroyed in reverse, so the boss outlives the observer.
    HierarchyRecorder fObserver{&fBoss};
};

class ItemCopyTest : public TextTest {
protected:
    // The story a frame (spline) shows.
    static UIDRef StoryOf(const UIDRef& frame)
    {
        // Goes from the spline to its text content, and from there to the text model. An item
        // without graphic frame data, or whose content is no text frame, gives gNull, which
        // callers can test through GetDataBase().
        InterfacePtr<IGraphicFrameData> data(frame, IID_IGRAPHICFRAMEDATA);
        if (!data) return UIDRef::gNull;
        InterfacePtr<IMultiColumnTextFrame> text(frame.GetDataBase(), data->GetTextContentUID(),
                                                 IID_IMULTICOLUMNTEXTFRAME);
        return text ? text->GetTextModelRef() : UIDRef::gNull;
    }
    static UIDRef ParentOf(const UIDRef& item)
    {
        InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
        return UIDRef(item.GetDataBase(), hierarchy->GetParentUID());
    }
    // A story's dump without its first line (UID and frames): what it reads like.
    static std::string Content(const UIDRef& story)
    {
        const std::string dump = DocumentDumper::DumpStory(story);
        // A copy has another UID and other frames than its original, so only the rest can be
        // compared. If the dump held no line break, find would give npos, npos + 1 wraps to 0, and
        // the whole dump would come back.
        return dump.substr(dump.find('\n') + 1);
    }
    // A null command counts as kFailure, so a test sees the same result whether a command could
    // not be made or was refused when processed.
    ErrorCode Process(ICommand* made, UIDList* items = nullptr)
    {
        InterfacePtr<ICommand> command(made);
        if (!command) return kFailure;
        const ErrorCode result = CmdUtils::ProcessCommand(command);
        // The result is saved first, then the global error is cleared so that an expected failure
        // does not carry over into the commands a test runs next.
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        // Read after processing, because the copies are in the item list only once the command has
        // made them. It is filled in whatever the result, so check the result before using it.
        if (items) *items = command->GetItemListReference();
        return result;
    }
};

TEST_F(ItemCopyTest, DuplicateCopiesAFrameWithItsStoryInFrontOfItAsOneStep)
{
    DocumentBuilder builder;
    // The run covers "12", characters 6 and 7 of "Price 12", so the copy has a change of
    // attributes to reproduce as well as plain text. The second frame gives the layer a sibling
    // that the copy has to slip in front of.
    const UIDRef document = builder.TextFrame(0, PMRect(10, 10, 110, 60), "Price 12")
                                .Run(6, 2, {TestAttributes::PointSize(14)})
                                .TextFrame(0, PMRect(10, 100, 110, 160), "Other")
                                .Build();
    IDataBase* db = document.GetDataBase();
    const std::string before = DocumentDumper::Dump(document);
    StandaloneRecorder recorder;
    InterfacePtr<ISubject> subject(document, IID_ISUBJECT);
    // Attached only after the document is built, so the log starts empty and holds nothing but
    // what the duplicate sends.
    subject->AttachObserver(&recorder.fObserver, IID_IHIERARCHY_PROTOCOL);

    UIDList copies;
    ASSERT_EQ(Process(ItemCopyUtils::CreateDuplicateCmd(UIDList(builder.GetFrame(0))), &copies), kSuccess);
    ASSERT_EQ(copies.Length(), 1);
    const UIDRef copy = copies.GetRef(0);
    InterfacePtr<IHierarchy> layer(ParentOf(builder.GetFrame(0)), IID_IHIERARCHY);
    // Two built frames and one copy. The copy takes index 1, directly after its original at 0, and
    // is not appended behind "Other" at the end.
    ASSERT_EQ(layer->GetChildCount(), 3);
    EXPECT_EQ(layer->GetChildUID(1), copy.GetUID()) << "right in front of the original";
    const UIDRef copiedStory = StoryOf(copy);
    ASSERT_TRUE(copiedStory.GetDataBase());
    EXPECT_NE(copiedStory, builder.GetStory(0));
    EXPECT_EQ(Content(copiedStory), Content(builder.GetStory(0)));
    InterfacePtr<IStoryList> stories(document, IID_ISTORYLIST);
    // The new story must also be entered in the document's story list; an index below 0 would mean
    // that only the frame knows it.
    EXPECT_GE(stories->GetStoryIndex(copiedStory.GetUID()), 0);
    InterfacePtr<IFrameList> frames(copiedStory, IID_IFRAMELIST);
    EXPECT_EQ(frames->GetFrameCount(), 1);
    // Exactly one message, sent when the command was already done, so an observer can look at the
    // finished copies at once.
    EXPECT_EQ(recorder.fObserver.fLog, std::vector<std::string>{"done 1"});
    EXPECT_EQ(recorder.fObserver.fItems, copies);

    EXPECT_EQ(CmdUtils::GetUndoStepName(db).GetUTF8String(), "Duplicate");
    const std::string after = DocumentDumper::Dump(document);
    ASSERT_EQ(CmdUtils::Undo(db), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(document), before);
    ASSERT_EQ(CmdUtils::Redo(db), kSuccess);
    // Compares whole dumps, which name items by UID, so redo has to bring the copy back under the
    // UIDs it had and not make another one.
    EXPECT_EQ(DocumentDumper::Dump(document), after);
    // The recorder is a local that reference counts do not keep alive, so it is detached before
    // the scope ends.
    subject->DetachObserver(&recorder.fObserver, IID_IHIERARCHY_PROTOCOL);
}

TEST_F(ItemCopyTest, ThreadedFramesCopiedTogetherShareOneCopiedStory)
{
    DocumentBuilder builder;
    builder.Pages(2).TextFrame(0, PMRect(0, 0, 100, 100), "Long text").ThreadedFrame(1, PMRect(0, 0, 100, 50));
    ASSERT_TRUE(builder.Build().GetDataBase());
    UIDList both(builder.GetFrame(0));
    // Append takes a bare UID; the database comes from the first frame, so both frames must belong
    // to the same document.
    both.Append(builder.GetFrame(1).GetUID());

    UIDList copies;
    ASSERT_EQ(Process(ItemCopyUtils::CreateDuplicateCmd(both), &copies), kSuccess);
    ASSERT_EQ(copies.Length(), 2);
    const UIDRef story = StoryOf(copies.GetRef(0));
    // The thread is copied once for the whole selection: two frames in, two frames out, and a
    // single new story listing both.
    EXPECT_EQ(StoryOf(copies.GetRef(1)), story);
    InterfacePtr<IFrameList> frames(story, IID_IFRAMELIST);
    EXPECT_EQ(frames->GetFrameCount(), 2);

    // Only the second frame of the thread: its copy shows a story of its own with one frame.
    ASSERT_EQ(Process(ItemCopyUtils::CreateDuplicateCmd(UIDList(builder.GetFrame(1))), &copies), kSuccess);
    InterfacePtr<IFrameList> alone(StoryOf(copies.GetRef(0)), IID_IFRAMELIST);
    ASSERT_TRUE(alone);
    EXPECT_EQ(alone->GetFrameCount(), 1);
    // The copy carries the complete text, "Long text", even though the first frame of the thread
    // was not selected.
    EXPECT_EQ(Content(StoryOf(copies.GetRef(0))), Content(builder.GetStory(0)));
}

TEST_F(ItemCopyTest, PasteCopiesItemsOfAnotherDocumentUnderTheParent)
{
    // Each builder makes a document of its own, so the pasted frame has to cross from one database
    // to another.
    DocumentBuilder source;
    source.TextFrame(0, PMRect(0, 0, 50, 50), "Copied");
    ASSERT_TRUE(source.Build().GetDataBase());
    DocumentBuilder target;
    const UIDRef document = target.TextFrame(0, PMRect(0, 0, 50, 50), "Here").Build();
    IDataBase* db = document.GetDataBase();
    const UIDRef layer = ParentOf(target.GetFrame(0));
    StandaloneRecorder recorder;
    InterfacePtr<ISubject> subject(document, IID_ISUBJECT);
    subject->AttachObserver(&recorder.fObserver, IID_IHIERARCHY_PROTOCOL);

    UIDList copies;
    ASSERT_EQ(Process(ItemCopyUtils::CreatePasteCmd(UIDList(source.GetFrame(0)), layer), &copies), kSuccess);
    ASSERT_EQ(copies.Length(), 1);
    // The source's UIDs mean nothing in the target, so the list handed back must name the new
    // items and the target's database.
    EXPECT_EQ(copies.GetDataBase(), db);
    InterfacePtr<IHierarchy> parent(layer, IID_IHIERARCHY);
    EXPECT_EQ(parent->GetChildUID(1), copies[0]);
    EXPECT_EQ(Content(StoryOf(copies.GetRef(0))), Content(source.GetStory(0)));
    EXPECT_EQ(CmdUtils::GetUndoStepName(db).GetUTF8String(), "Paste");
    EXPECT_EQ(recorder.fObserver.fLog, std::vector<std::string>{"done 1"});

    // Nothing to paste, or nowhere to put it: refused, nothing heard.
    EXPECT_EQ(Process(ItemCopyUtils::CreatePasteCmd(UIDList(db), layer)), kFailure);
    // The document itself is given as the parent here, where the paste that worked was given the
    // layer of a page item.
    EXPECT_EQ(Process(ItemCopyUtils::CreatePasteCmd(UIDList(source.GetFrame(0)), document)), kFailure);
    EXPECT_EQ(recorder.fObserver.fLog.size(), 1u);
    // The single step is the paste that succeeded; neither refusal added one.
    EXPECT_EQ(CmdUtils::GetUndoStepCount(db), 1);
    subject->DetachObserver(&recorder.fObserver, IID_IHIERARCHY_PROTOCOL);
}

TEST_F(ItemCopyTest, StoryCopyReplacesTextAndRunsAndUndoes)
{
    DocumentBuilder builder;
    // The stories differ in text, length and runs: "Big" at 24 points in the source, "text" (4 to
    // 7) bold in the target. Bold left over from the old text would therefore show in the
    // comparison.
    const UIDRef document = builder.TextFrame(0, PMRect(0, 0, 50, 50), "Big small")
                                .Run(0, 3, {TestAttributes::PointSize(24)})
                                .TextFrame(0, PMRect(0, 60, 50, 110), "Old text here")
                                .Run(4, 4, {TestAttributes::FontStyle("Bold")})
                                .Build();
    IDataBase* db = document.GetDataBase();
    const UIDRef source = builder.GetStory(0);
    const UIDRef target = builder.GetStory(1);
    const std::string before = Content(target);

    ASSERT_EQ(Process(ItemCopyUtils::CreateStoryCopyCmd(source, target)), kSuccess);
    EXPECT_EQ(Content(target), Content(source));
    ASSERT_EQ(CmdUtils::Undo(db), kSuccess);
    EXPECT_EQ(Content(target), before);

    // The document's root stands in for the source. The target is a valid story, so the refusal
    // can only come from the source, and the target must stay as undo left it.
    EXPECT_EQ(Process(ItemCopyUtils::CreateStoryCopyCmd(UIDRef(db, db->GetRootUID()), target)), kFailure)
        << "the source is no story";
    EXPECT_EQ(Content(target), before);
}

}  // namespace
