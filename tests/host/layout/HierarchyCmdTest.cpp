// The add-to-hierarchy command: moving items under another parent as one undoable step,
// refusing cycles, and telling the document's hierarchy observers once it is done.

#include "LayoutTestFixture.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "layout/HierarchyUtils.h"
#include "layout/IGeometry.h"
#include "layout/IHierarchy.h"
#include "layout/IHierarchyCmdData.h"
#include "layout/ILayoutUtils.h"
#include "layout/PageItemUtils.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/IObserver.h"
#include "session/ISubject.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"

#include <string>
#include <utility>
#include <vector>

namespace {

// Records what reaches a document's hierarchy protocol: the message, whether the command was
// done by then, whether it carried IHierarchyCmdData, and its item list.
class HierarchyRecorder : public CObserver {
public:
    explicit HierarchyRecorder(IPMUnknown* boss) : CObserver(boss) {}
    void Update(MessageID message, ISubject*, PMIID protocol, void* changedBy) override
    {
        if (protocol != IID_IHIERARCHY_PROTOCOL) return;
        auto* command = static_cast<ICommand*>(changedBy);
        InterfacePtr<IHierarchyCmdData> data(command, IID_IHIERARCHYCMDDATA);
        fHeard.push_back(Heard{message, command->GetCommandState(), data != nullptr, command->GetItemListReference()});
    }
    struct Heard {
        MessageID fMessage;
        ICommand::CommandState fState;
        bool fHasHierarchyData;
        UIDList fItems;
    };
    std::vector<Heard> fHeard;
};

// A boss-less observer: enough for a subject, which only calls through the pointer.
struct StandaloneRecorder {
    struct Counter : IPMUnknown {
        IPMUnknown* QueryInterface(PMIID) const override { return nullptr; }
        void AddRef() const override {}
        void Release() const override {}
    } fBoss;
    HierarchyRecorder fObserver{&fBoss};
};

class HierarchyCmdTest : public LayoutTest {
protected:
    // Two pages with a frame each (frames 0 and 1) on their own spreads.
    UIDRef Build()
    {
        fDocument =
            fBuilder.Pages(2).TextFrame(0, PMRect(0, 0, 10, 10), "a").TextFrame(1, PMRect(0, 0, 10, 10), "b").Build();
        return fDocument;
    }
    UIDRef LayerOf(int32 frame) const
    {
        InterfacePtr<IHierarchy> item(fBuilder.GetFrame(frame), IID_IHIERARCHY);
        return UIDRef(fDocument.GetDataBase(), item->GetParentUID());
    }
    ErrorCode Add(const UIDList& items, const UIDRef& parent, int32 index = -1)
    {
        InterfacePtr<ICommand> command(HierarchyUtils::CreateAddToHierarchyCmd(items, parent, index));
        if (!command) return kFailure;
        const ErrorCode result = CmdUtils::ProcessCommand(command);
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return result;
    }

    DocumentBuilder fBuilder;
    UIDRef fDocument;
};

TEST_F(HierarchyCmdTest, MovingAnItemIsOneStepAndObserversHearItDoneWithItsData)
{
    ASSERT_TRUE(Build().GetDataBase());
    IDataBase* db = fDocument.GetDataBase();
    const std::string before = DocumentDumper::Dump(fDocument);
    StandaloneRecorder recorder;
    InterfacePtr<ISubject> subject(fDocument, IID_ISUBJECT);
    subject->AttachObserver(&recorder.fObserver, IID_IHIERARCHY_PROTOCOL);

    ASSERT_EQ(Add(UIDList(fBuilder.GetFrame(0)), LayerOf(1), 0), kSuccess);
    InterfacePtr<IHierarchy> target(LayerOf(1), IID_IHIERARCHY);
    EXPECT_EQ(target->GetChildUID(0), fBuilder.GetFrame(0).GetUID());
    EXPECT_EQ(target->GetChildUID(1), fBuilder.GetFrame(1).GetUID());
    EXPECT_EQ(CmdUtils::GetUndoStepCount(db), 1);

    ASSERT_EQ(recorder.fObserver.fHeard.size(), 1u);
    const auto& heard = recorder.fObserver.fHeard[0];
    EXPECT_EQ(heard.fMessage, kItemsAddedToHierarchyMessage);
    EXPECT_EQ(heard.fState, ICommand::kDone);
    EXPECT_TRUE(heard.fHasHierarchyData);
    EXPECT_EQ(heard.fItems, UIDList(fBuilder.GetFrame(0)));

    ASSERT_EQ(CmdUtils::Undo(db), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
    EXPECT_EQ(recorder.fObserver.fHeard.size(), 1u) << "undo tells no hierarchy observer";
    subject->DetachObserver(&recorder.fObserver, IID_IHIERARCHY_PROTOCOL);
}

TEST_F(HierarchyCmdTest, ReorderingWithinOneParentKeepsTheAskedPosition)
{
    ASSERT_TRUE(Build().GetDataBase());
    ASSERT_EQ(Add(UIDList(fBuilder.GetFrame(1)), LayerOf(0)), kSuccess);
    InterfacePtr<IHierarchy> layer(LayerOf(0), IID_IHIERARCHY);
    ASSERT_EQ(layer->GetChildCount(), 2);
    // Frame 0 sits at 0; asking for position 2 (past itself) puts it last.
    ASSERT_EQ(Add(UIDList(fBuilder.GetFrame(0)), LayerOf(0), 2), kSuccess);
    EXPECT_EQ(layer->GetChildUID(0), fBuilder.GetFrame(1).GetUID());
    EXPECT_EQ(layer->GetChildUID(1), fBuilder.GetFrame(0).GetUID());
}

TEST_F(HierarchyCmdTest, RefusedMovesChangeNothingAndTellNobody)
{
    ASSERT_TRUE(Build().GetDataBase());
    IDataBase* db = fDocument.GetDataBase();
    const std::string before = DocumentDumper::Dump(fDocument);
    StandaloneRecorder recorder;
    InterfacePtr<ISubject> subject(fDocument, IID_ISUBJECT);
    subject->AttachObserver(&recorder.fObserver, IID_IHIERARCHY_PROTOCOL);

    InterfacePtr<IHierarchy> frame(fBuilder.GetFrame(0), IID_IHIERARCHY);
    const UIDRef textFrame(db, frame->GetChildUID(0));
    DocumentBuilder other;
    const UIDRef otherDocument = other.Build();
    struct Case {
        const char* fName;
        UIDList fItems;
        UIDRef fParent;
    };
    const Case cases[] = {
        {"into itself", UIDList(fBuilder.GetFrame(0)), fBuilder.GetFrame(0)},
        {"into its own text frame", UIDList(fBuilder.GetFrame(0)), textFrame},
        {"into another document", UIDList(fBuilder.GetFrame(0)), otherDocument},
        {"under an object without hierarchy", UIDList(fBuilder.GetFrame(0)), fDocument},
        {"nothing to move", UIDList(db), LayerOf(1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fName);
        EXPECT_EQ(Add(c.fItems, c.fParent), kFailure);
        EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
    }
    EXPECT_FALSE(CmdUtils::CanUndo(db));
    EXPECT_TRUE(recorder.fObserver.fHeard.empty());
    subject->DetachObserver(&recorder.fObserver, IID_IHIERARCHY_PROTOCOL);
}

// Only a damaged file holds a tree whose child lists lead back up, or one deeper than any
// stack: a walk down lists each item once, in the order of the tree, and ends.
TEST_F(HierarchyCmdTest, AWalkDownAStoredLoopOrAVeryDeepTreeListsEachItemOnce)
{
    ASSERT_TRUE(Build().GetDataBase());
    IDataBase* db = fDocument.GetDataBase();
    const UIDRef layer = LayerOf(0);
    InterfacePtr<IHierarchy> top(layer, IID_IHIERARCHY);
    UIDList before(db);
    top->GetDescendents(&before, IID_IHIERARCHY);
    ASSERT_GE(before.Length(), 2);

    // The frame inside its own text frame, and still on the layer.
    const UID frame = fBuilder.GetFrame(0).GetUID();
    InterfacePtr<IHierarchy> frameItem(db, frame, IID_IHIERARCHY);
    InterfacePtr<IHierarchy>(db, frameItem->GetChildUID(0), IID_IHIERARCHY)->AddChild(frame);
    frameItem->SetParentUID(layer.GetUID());
    top->AddChild(frame);
    UIDList looped(db);
    top->GetDescendents(&looped, IID_IHIERARCHY, kTrue);
    ASSERT_EQ(looped.Length(), before.Length() + 1);
    EXPECT_EQ(looped[0], layer.GetUID());
    for (int32 i = 0; i < before.Length(); ++i) EXPECT_EQ(looped[i + 1], before[i]);

    constexpr int32 kDepth = 200000;
    InterfacePtr<IHierarchy> other(fBuilder.GetFrame(1), IID_IHIERARCHY);
    UIDList shallow(db);
    other->GetDescendents(&shallow, IID_IHIERARCHY);
    UID parent = fBuilder.GetFrame(1).GetUID();
    for (int32 i = 0; i < kDepth; ++i) {
        const UID group = db->NewUID(kGroupItemBoss);
        InterfacePtr<IHierarchy>(db, parent, IID_IHIERARCHY)->AddChild(group);
        parent = group;
    }
    UIDList deep(db);
    other->GetDescendents(&deep, IID_IHIERARCHY);
    EXPECT_EQ(deep.Length(), shallow.Length() + kDepth);
    EXPECT_EQ(deep[deep.Length() - 1], parent);
}

// A damaged file's groups may hold themselves, list a member in two places or nest deeper than
// any stack: a group's bounds are still its members', each taken once, and the document dumps,
// showing each item once.
TEST_F(HierarchyCmdTest, AStoredGroupThatHoldsItselfListsAMemberTwiceOrNestsDeepHasBoundsAndADump)
{
    ASSERT_TRUE(Build().GetDataBase());
    IDataBase* db = fDocument.GetDataBase();
    InterfacePtr<IHierarchy> layer(LayerOf(0), IID_IHIERARCHY);
    const auto newGroup = [db](IHierarchy* parent) {
        const UID group = db->NewUID(kGroupItemBoss);
        parent->AddChild(group);
        return group;
    };
    // `child` listed by `parent` as well, where it already lies.
    const auto listAgain = [db](UID parent, UID child) {
        InterfacePtr<IHierarchy> item(db, child, IID_IHIERARCHY);
        const UID stored = item->GetParentUID();
        item->SetParentUID(kInvalidUID);
        InterfacePtr<IHierarchy>(db, parent, IID_IHIERARCHY)->AddChild(child);
        item->SetParentUID(stored);
    };
    const auto shownOnce = [](const std::string& dump, UID uid) {
        const std::string line = "group uid " + std::to_string(uid.Get()) + " ";
        const size_t first = dump.find(line);
        return first != std::string::npos && dump.find(line, first + 1) == std::string::npos;
    };

    const UID frame = fBuilder.GetFrame(0).GetUID();
    const PMRect frameBounds = PageItemUtils::GetPasteboardBounds(UIDRef(db, frame));
    const UID outer = newGroup(layer);
    InterfacePtr<IHierarchy> outerItem(db, outer, IID_IHIERARCHY);
    outerItem->AddChild(frame);
    const UID inner = newGroup(outerItem);
    const PMRect sound = PageItemUtils::GetPasteboardBounds(UIDRef(db, outer));
    listAgain(inner, outer);
    EXPECT_EQ(PageItemUtils::GetPasteboardBounds(UIDRef(db, outer)), sound);
    std::string dump = DocumentDumper::Dump(fDocument);
    EXPECT_NE(dump.find("loop back to uid " + std::to_string(outer.Get())), std::string::npos) << dump;

    // Each level listed by two groups of the one above: 2^16 ways down to the last.
    constexpr int32 kLevels = 16;
    InterfacePtr<IHierarchy> other(LayerOf(1), IID_IHIERARCHY);
    std::vector<UID> levels{newGroup(other)};
    std::vector<std::pair<UID, UID>> again;
    for (int32 i = 0; i < kLevels; ++i) {
        InterfacePtr<IHierarchy> above(db, levels.back(), IID_IHIERARCHY);
        const UID left = newGroup(above);
        const UID right = newGroup(above);
        const UID below = newGroup(InterfacePtr<IHierarchy>(db, left, IID_IHIERARCHY));
        again.emplace_back(right, below);
        levels.insert(levels.end(), {left, right, below});
    }
    InterfacePtr<IHierarchy>(db, levels.back(), IID_IHIERARCHY)->AddChild(fBuilder.GetFrame(1).GetUID());
    const UIDRef top(db, levels[0]);
    const PMRect once = PageItemUtils::GetPasteboardBounds(top);
    for (const auto& [parent, child] : again) listAgain(parent, child);
    EXPECT_EQ(PageItemUtils::GetPasteboardBounds(top), once);
    dump = DocumentDumper::Dump(fDocument);
    for (UID uid : levels) EXPECT_TRUE(shownOnce(dump, uid)) << "uid " << uid.Get();
    EXPECT_NE(dump.find("again uid " + std::to_string(levels[3].Get())), std::string::npos);

    // The frame at the foot of groups deeper than the stack: where it was, and theirs too.
    constexpr int32 kDepth = 200000;
    UID parent = outer;
    for (int32 i = 0; i < kDepth; ++i) parent = newGroup(InterfacePtr<IHierarchy>(db, parent, IID_IHIERARCHY));
    InterfacePtr<IHierarchy>(db, parent, IID_IHIERARCHY)->AddChild(frame);
    EXPECT_EQ(PageItemUtils::GetPasteboardBounds(UIDRef(db, frame)), frameBounds);
    EXPECT_EQ(PageItemUtils::GetPasteboardBounds(UIDRef(db, outer)), sound);
}

// A column's box comes from the spline above its frame: a damaged file whose column lies in
// itself gives it an empty box, and the document dumps.
TEST_F(HierarchyCmdTest, AStoredColumnThatHoldsItselfHasAnEmptyBoxAndTheDocumentDumps)
{
    ASSERT_TRUE(Build().GetDataBase());
    IDataBase* db = fDocument.GetDataBase();
    InterfacePtr<IHierarchy> spline(fBuilder.GetFrame(0), IID_IHIERARCHY);
    InterfacePtr<IHierarchy> frame(db, spline->GetChildUID(0), IID_IHIERARCHY);
    const UID column = frame->GetChildUID(0);
    InterfacePtr<IGeometry> box(db, column, IID_IGEOMETRY);
    ASSERT_TRUE(box);
    EXPECT_NE(box->GetPathBoundingBox(), PMRect());
    InterfacePtr<IHierarchy>(db, column, IID_IHIERARCHY)->SetParentUID(column);
    EXPECT_EQ(box->GetPathBoundingBox(), PMRect());
    EXPECT_NE(DocumentDumper::Dump(fDocument).find("column uid " + std::to_string(column.Get())), std::string::npos);
}

// The item under the pointer, where a drop lands, in a stored group that holds itself: the
// search down ends on an item there instead of going round for ever.
TEST_F(HierarchyCmdTest, TheItemUnderThePointInAStoredGroupThatHoldsItselfIsFound)
{
    ASSERT_TRUE(Build().GetDataBase());
    IDataBase* db = fDocument.GetDataBase();
    InterfacePtr<IHierarchy> layer(LayerOf(0), IID_IHIERARCHY);
    const UID frame = fBuilder.GetFrame(0).GetUID();
    const UID outer = db->NewUID(kGroupItemBoss);
    layer->AddChild(outer);
    InterfacePtr<IHierarchy> outerItem(db, outer, IID_IHIERARCHY);
    outerItem->AddChild(frame);
    const UID inner = db->NewUID(kGroupItemBoss);
    outerItem->AddChild(inner);
    const PMPoint point = PageItemUtils::GetPasteboardBounds(UIDRef(db, frame)).GetCenter();
    const UIDRef spread(db, layer->GetParentUID());
    Utils<ILayoutUtils> utils;

    // The inner group, in front of the frame, lists the outer one as well, where it already lies.
    const UID stored = outerItem->GetParentUID();
    outerItem->SetParentUID(kInvalidUID);
    InterfacePtr<IHierarchy>(db, inner, IID_IHIERARCHY)->AddChild(outer);
    outerItem->SetParentUID(stored);
    const UID found = utils->FindItemAt(spread, point).GetUID();
    EXPECT_TRUE(found == frame || found == inner || found == outer) << "uid " << found.Get();
}

}  // namespace
