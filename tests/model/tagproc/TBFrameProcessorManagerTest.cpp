// The frame half of a document walk: which items a manager collects (spreads, then master
// spreads, every state of a multi-state object) and which callbacks each item gets, in order.

#include "ModelHostTest.h"

#include "ITBPageItemData.h"
#include "ITBRuleFacade.h"
#include "ITBRulePersistData.h"
#include "ITBTextMarkers.h"
#include "TBFrameProcessorManager.h"
#include "TBTagProcessor.h"

#include "base/IDFile.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "base/WideString.h"
#include "database/IDataBase.h"
#include "layout/DocumentManager.h"
#include "layout/IAppearanceList.h"
#include "layout/IFormField.h"
#include "layout/IHierarchy.h"
#include "layout/ILayerList.h"
#include "layout/IMultiColumnTextFrame.h"
#include "layout/IMasterSpreadList.h"
#include "layout/INewPageItemCmdData.h"
#include "layout/ISpread.h"
#include "layout/ISpreadList.h"
#include "layout/LayoutIDs.h"
#include "layout/PageCommandUtils.h"
#include "layout/MultiStateIDs.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"
#include "user/HeadlessUser.h"
#include "user/UserEvent.h"

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Names items by the page-item data's field name and records every frame callback.
class CallbackRecorder : public TBTagProcessor {
public:
    // Writes the field name of the start marker into the same string as the frame callbacks, so a
    // test can check where a tag in a story falls among the items: a field "Price" gives
    // "Price:tag ".
    bool16 ProcessTag(ITextModel*, int32, int32, ITBTagBoundsAttrData* startMarker, ITBTagBoundsAttrData*,
                      bool16) override
    {
        fCalls += startMarker->GetFieldName().GetUTF8String() + ":tag ";
        return kTrue;
    }
    // Adorned stories are accepted without a record, so a missing entry in fCalls says nothing
    // about whether this callback ran.
    bool16 ProcessAdornedStory(ITextModel*, int32, ITBPageItemData*) override { return kTrue; }
    bool16 ProcessAdornedFrame(const UIDRef& item, ITBPageItemData*) override { return Note("adorned", item); }
    bool16 ProcessUnadornedFrame(const UIDRef& item) override { return Note("unadorned", item); }
    bool16 ProcessAllFrame(const UIDRef& item) override { return Note("all", item); }
    bool16 ProcessFormField(const UIDRef& item, IFormField*) override { return Note("form", item); }
    bool16 ProcessScriptLabelFrame(const UIDRef& item, const PMString&) override { return Note("label", item); }
    // The call is noted before the answer is given, so "g:rule" shows up whether or not the box is
    // handled. A result other than 0 tells the manager that the item is done, and 0 lets it go on
    // to the item's other callbacks.
    int32 ProcessRuleBox(const UIDRef& item, ITBRulePersistData*) override
    {
        Note("rule", item);
        return fHandleRuleBoxes ? 1 : 0;
    }

    // One entry per recorded call, as "name:callback" and a blank, in the order of arrival. The
    // blank also follows the last entry, which is why the full expected strings in the tests end
    // with one.
    std::string fCalls;
    std::string fThrowAt;
    bool fHandleRuleBoxes = false;

private:
    // Shared by the item callbacks. An item without page-item data is recorded as "?", so an
    // unexpected item shows up in the comparison instead of being lost.
    bool16 Note(const char* what, const UIDRef& item)
    {
        InterfacePtr<ITBPageItemData> data(item, IID_ITBPAGEITEMDATA);
        const std::string name = data ? data->GetFieldName().GetUTF8String() : "?";
        fCalls += name + ":" + what + " ";
        // Thrown after the entry is appended, so the call that stops the walk is still in fCalls.
        // The name has to match exactly, and the item's first recorded callback is the one that
        // throws.
        if (name == fThrowAt) throw std::runtime_error("stop");
        return kTrue;
    }
};

// Each test starts from the same saved document, so a modified flag or a new undo step found after
// a walk must come from that test or from the walk itself.
class TBFrameProcessorManagerTest : public ModelHostTest {
protected:
    TBFrameProcessorManagerTest() : ModelHostTest("frames") {}

    // Two spreads and their master: on the first a tagged graphic frame "g", an untagged
    // one "u" and a tagged text frame "t"; on the second a button "b" with three states,
    // each holding a tagged frame "s0".."s2"; on the master a tagged frame "m".
    void SetUp() override
    {
        // A fatal assertion in the base SetUp returns only from that function. The wrapper stops
        // this one too, before it builds on a host that did not come up.
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        DocumentBuilder builder;
        builder.Pages(2).TextFrame(0, PMRect(36, 300, 300, 400), "text");
        fDocument = builder.Build();
        ASSERT_TRUE(fDocument.GetDataBase());
        fDB = fDocument.GetDataBase();
        const UID text = builder.GetFrame(0).GetUID();

        InterfacePtr<ICommand> master(PageCommandUtils::CreateNewMasterSpreadCmd(fDocument, 1, PMString("A"),
                                                                                 PMString("Master")));
        ASSERT_EQ(CmdUtils::ProcessCommand(master), kSuccess);
        InterfacePtr<ISpreadList> spreads(fDocument, IID_ISPREADLIST);
        InterfacePtr<IMasterSpreadList> masters(fDocument, IID_IMASTERSPREADLIST);
        ASSERT_EQ(masters->GetMasterSpreadCount(), 1);
        // Indexes 0 and 1 are the document's spreads and index 2 is the master. The tests choose
        // spreads by these positions, so the order here must stay.
        fSpreads = {spreads->GetNthSpreadUID(0), spreads->GetNthSpreadUID(1), masters->GetNthMasterSpreadUID(0)};

        ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
        // The text frame came with the builder and is already in this layer, so the walk meets "t"
        // first, then "g" and "u" in the order they are made here.
        Tag(NewFrame(LayerOf(fSpreads[0])), "g", ITBPageItemData::kFieldFrame);
        Tag(NewFrame(LayerOf(fSpreads[0])), "u", ITBPageItemData::kUntagged);
        // Tagged as a field frame like "g", yet the tests expect "t:unadorned" for it: the type
        // alone does not make a text frame an adorned one.
        Tag(text, "t", ITBPageItemData::kFieldFrame);
        Tag(NewFrame(LayerOf(fSpreads[2])), "m", ITBPageItemData::kFieldFrame);

        // Made directly in the database rather than by a command, so it belongs to no layer until
        // AddChild puts it into the second spread's tree, where the walk can reach it.
        fButton = fDB->NewUID(kMultiStateObjectItemBoss);
        InterfacePtr<IHierarchy> layer(fDB, LayerOf(fSpreads[1]), IID_IHIERARCHY);
        layer->AddChild(fButton);
        InterfacePtr<IAppearanceList> states(fDB, fButton, IID_IAPPEARANCELIST);
        for (int i = 0; i < 3; ++i) {
            const UID state = fDB->NewUID(kAppearanceItemBoss);
            states->AddState(state);
            // The parent is the state, not the button, so these frames can be reached only by
            // going through the state that holds them.
            Tag(NewFrame(state), ("s" + std::to_string(i)).c_str(), ITBPageItemData::kFieldFrame);
        }
        // Making the middle state active separates walk order from index order: the inactive
        // states come first and the active one last, so the frames are expected as s0, s2, s1.
        states->SetActiveState(states->GetNthStateUID(1), kFalse);
        Tag(fButton, "b", ITBPageItemData::kFieldFrame);
        CmdUtils::EndCommandSequence(sequence);

        // Saving clears the modified flag, and the next assertion makes sure of it. Without this,
        // the later checks that a walk leaves the document unmodified would fail because of the
        // setup's own changes.
        ASSERT_EQ(fDB->SaveAs(fSandbox / "frames.tbdoc"), kSuccess);
        ASSERT_FALSE(fDB->IsModified());
        // Taken after the last setup change, as the baseline for showing that a walk adds no undo
        // step.
        fUndoSteps = CmdUtils::GetUndoStepCount(fDB);
    }

    // The layer list belongs to the document, while each spread has its own item for a layer. The
    // document's first layer is therefore translated into the matching one of this spread, which
    // also works for the master.
    UID LayerOf(UID spread) const
    {
        InterfacePtr<ISpread> s(fDB, spread, IID_ISPREAD);
        InterfacePtr<ILayerList> layers(fDocument, IID_ILAYERLIST);
        return s->GetSpreadLayerUID(layers->GetNthLayerUID(0));
    }

    // Gives each frame the same bounds, since only the place in the tree matters to these tests.
    // The failure check is an EXPECT because gtest's ASSERT macros cannot be used in a function
    // that returns a value.
    UID NewFrame(UID parent)
    {
        InterfacePtr<ICommand> make(CmdUtils::CreateCommand(kNewPageItemCmdBoss));
        InterfacePtr<INewPageItemCmdData> data(make, IID_INEWPAGEITEMCMDDATA);
        data->Set(UIDRef(fDB, parent), PMRect(36, 36, 100, 100));
        EXPECT_EQ(CmdUtils::ProcessCommand(make), kSuccess);
        return make->GetItemList()->GetRef(0).GetUID();
    }

    // Project and key are the same for each item, so the field name alone tells items apart in the
    // recorded calls. A failed assertion here ends only this helper, not its caller.
    void Tag(UID item, const char* name, ITBPageItemData::eType type)
    {
        InterfacePtr<ITBPageItemData> data(fDB, item, IID_ITBPAGEITEMDATA);
        ASSERT_TRUE(data);
        data->SetProjectName(PMString("Cat"));
        data->SetUniqueIdentifier(PMString("k1"));
        data->SetFieldName(PMString(name));
        data->SetType(type);
    }

    UID ActiveState() const
    {
        InterfacePtr<IAppearanceList> states(fDB, fButton, IID_IAPPEARANCELIST);
        return states->GetActiveStateUID();
    }

    // The loop test closes and reopens the document, after which both this reference and fDB must
    // be set again before a helper is used.
    UIDRef fDocument;
    IDataBase* fDB = nullptr;
    std::vector<UID> fSpreads;
    UID fButton;
    int32 fUndoSteps = 0;
};

// One string covers the three choices made per item: "g" is adorned, "u" is unadorned because it
// is untagged, and "b" gets an extra form callback between its label and adorned calls.
TEST_F(TBFrameProcessorManagerTest, EveryItemOfSpreadsStatesAndMastersGetsItsCallbacksInOrder)
{
    const UID active = ActiveState();
    TBFrameProcessorManager manager(fDocument);
    CallbackRecorder recorder;
    manager.ProcessFrames(&recorder);
    EXPECT_EQ(recorder.fCalls,
              "t:all t:label t:unadorned g:all g:label g:adorned u:all u:label u:unadorned "
              "b:all b:label b:form b:adorned s0:all s0:label s0:adorned s2:all s2:label s2:adorned "
              "s1:all s1:label s1:adorned m:all m:label m:adorned ");
    EXPECT_EQ(ActiveState(), active);
    EXPECT_FALSE(fDB->IsModified()) << "looking at other states changes nothing";
    EXPECT_EQ(CmdUtils::GetUndoStepCount(fDB), fUndoSteps);
}

TEST_F(TBFrameProcessorManagerTest, RuleBoxesGoToTheProcessorFirstAndAreDoneWhenItHandlesThem)
{
    TBFrameProcessorManager manager(fDocument);
    // This is a reference to the manager's own list, so the manager has to outlive its use.
    const UIDList& items = manager.GetFrameList();
    UIDRef graphic;
    for (int32 i = 0; i < items.Length(); ++i) {
        InterfacePtr<ITBPageItemData> data(items.GetRef(i), IID_ITBPAGEITEMDATA);
        if (data && data->GetFieldName() == PMString("g")) graphic = items.GetRef(i);
    }
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    InterfacePtr<ITBRuleFacade> rule(graphic, IID_ITBRULEFACADE);
    ASSERT_TRUE(rule);
    // The name is set after the manager has collected its items, and the same manager is used
    // below. That "g:rule" still appears shows that rule boxes are recognised while processing,
    // not while collecting.
    InterfacePtr<ITBRulePersistData>(rule, IID_ITBRULEPERSISTDATA)->SetRuleName(WideString("Prices"));
    CmdUtils::EndCommandSequence(sequence);

    CallbackRecorder recorder;
    manager.ProcessFrames(&recorder);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // What follows "u:all" is left to the test of the full order.
    EXPECT_EQ(recorder.fCalls.rfind("t:all t:label t:unadorned g:rule g:all g:label g:adorned u:all", 0), 0u)
        << recorder.fCalls;

    CallbackRecorder handling;
    handling.fHandleRuleBoxes = true;
    manager.ProcessFrames(&handling);
    // With the box handled, "g:rule" is followed directly by "u:all": the all, label and adorned
    // calls for "g" are skipped, and the walk goes on with the next item.
    EXPECT_EQ(handling.fCalls.rfind("t:all t:label t:unadorned g:rule u:all", 0), 0u) << handling.fCalls;
}

TEST_F(TBFrameProcessorManagerTest, ExceptionsOfACallbackPassThroughAndLeaveTheActiveState)
{
    const UID active = ActiveState();
    CallbackRecorder recorder;
    // "s0" lies in an inactive state, so the walk is cut short while it is away from the active
    // one. A walk that switched states to look inside would be caught here by the check of the
    // active state.
    recorder.fThrowAt = "s0";
    TBFrameProcessorManager manager(fDocument);
    EXPECT_THROW(manager.ProcessFrames(&recorder), std::runtime_error);
    EXPECT_EQ(ActiveState(), active);
    EXPECT_FALSE(fDB->IsModified());
}

TEST_F(TBFrameProcessorManagerTest, LeftOutSpreadsAndListsCollectNoMore)
{
    UIDList leaveOut(fDB);
    leaveOut.Append(fSpreads[1]);
    TBFrameProcessorManager manager(fDocument);
    // Collects again on a manager that was built for the whole document. The expected string has
    // each item once, so the new collection replaces the old one, and leaving out the second
    // spread drops the button together with its states.
    manager.GetAllFramesForDocument(fDocument, &leaveOut);
    CallbackRecorder recorder;
    manager.ProcessFrames(&recorder);
    EXPECT_EQ(recorder.fCalls,
              "t:all t:label t:unadorned g:all g:label g:adorned u:all u:label u:unadorned m:all m:label m:adorned ");

    UIDList button(fDB);
    button.Append(fButton);
    // A list is taken as it stands: the button is processed, but its states are not entered. Built
    // from a single reference, as further down, the manager also walks what lies below the item.
    TBFrameProcessorManager listed(button);
    CallbackRecorder onlyListed;
    listed.ProcessFrames(&onlyListed);
    EXPECT_EQ(onlyListed.fCalls, "b:all b:label b:form b:adorned ");

    TBFrameProcessorManager below(UIDRef(fDB, fButton));
    CallbackRecorder withStates;
    below.ProcessFrames(&withStates);
    EXPECT_EQ(withStates.fCalls,
              "b:all b:label b:form b:adorned s0:all s0:label s0:adorned s2:all s2:label s2:adorned s1:all s1:label s1:adorned ");
}

// A file may hold a tree that goes round in a loop (as only a damaged file can: no command
// leaves one) or is deeper than any stack: each item is walked once, and the user is told
// the document is damaged.
TEST_F(TBFrameProcessorManagerTest, ALoopInAStoredTreeIsWalkedOnceAndReportedAsDamage)
{
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    const UID outer = NewFrame(LayerOf(fSpreads[0]));
    const UID inner = NewFrame(outer);
    Tag(outer, "o", ITBPageItemData::kFieldFrame);
    Tag(inner, "i", ITBPageItemData::kFieldFrame);
    CmdUtils::EndCommandSequence(sequence);
    // The outer frame inside the inner one, and still where it was: a loop below the layer.
    InterfacePtr<IHierarchy>(fDB, inner, IID_IHIERARCHY)->AddChild(outer);
    // Puts the layer back as the outer frame's parent after the call above hung it under the inner
    // frame. The next line lists it among the layer's children again, so a walk from the layer can
    // enter the loop.
    InterfacePtr<IHierarchy>(fDB, outer, IID_IHIERARCHY)->SetParentUID(LayerOf(fSpreads[0]));
    InterfacePtr<IHierarchy>(fDB, LayerOf(fSpreads[0]), IID_IHIERARCHY)->AddChild(outer);
    const IDFile file(fSandbox / "loop.tbdoc");
    ASSERT_EQ(DocumentManager::Get().SaveDocumentAs(fDocument, file), kSuccess);
    ASSERT_EQ(DocumentManager::Get().CloseDocument(fDocument), kSuccess);
    ASSERT_EQ(DocumentManager::Get().OpenDocument(file, &fDocument), kSuccess);
    // The reopened document has its own database, so the old pointer must not be used any more.
    // The UIDs kept in outer and inner still name the same items in it.
    fDB = fDocument.GetDataBase();
    // Drops whatever was recorded up to now, so that the single alert counted below comes from the
    // walk and not from saving or opening.
    HeadlessUser::Get().ClearRecord();

    TBFrameProcessorManager manager(fDocument);
    CallbackRecorder recorder;
    manager.ProcessFrames(&recorder);
    EXPECT_EQ(recorder.fCalls,
              "t:all t:label t:unadorned g:all g:label g:adorned u:all u:label u:unadorned o:all o:label o:adorned "
              "i:all i:label i:adorned b:all b:label b:form b:adorned s0:all s0:label s0:adorned s2:all s2:label "
              "s2:adorned s1:all s1:label s1:adorned m:all m:label m:adorned ");
    const std::vector<UserEvent> alerts = HeadlessUser::Get().GetRecord(UserEventKind::kAlert);
    // Fatal on purpose, because the next line reads alerts[0].
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].fText.GetUTF8String(),
              "The document \"loop.tbdoc\" is damaged: a page item lies inside itself or in two places. "
              "Each item is taken once, where it is first met.");

    // Walked from inside the loop, the same.
    HeadlessUser::Get().ClearRecord();
    TBFrameProcessorManager fromInner(UIDRef(fDB, inner));
    // Starting at the inner frame, the walk takes it, then the outer frame as its child, and then
    // meets the inner one again and stops: two items. No ProcessFrames call is needed for the
    // alert, so it is raised by collecting.
    EXPECT_EQ(fromInner.GetFrameList().Length(), 2);
    EXPECT_EQ(HeadlessUser::Get().GetRecord(UserEventKind::kAlert).size(), 1u);
}

TEST_F(TBFrameProcessorManagerTest, ATreeDeeperThanTheStackIsWalkedWhole)
{
    constexpr int32 kDepth = 200000;
    const UIDRef layer(fDB, LayerOf(fSpreads[0]));
    // Counted from the same starting point before the groups are added, so the comparison below
    // does not depend on how many items the layer already gives.
    const int32 before = TBFrameProcessorManager(layer).GetFrameList().Length();
    UID parent = layer.GetUID();
    // Each group becomes the only child of the one before, giving a chain of 200000 levels. A walk
    // that called itself once per level would need as many nested calls.
    for (int32 i = 0; i < kDepth; ++i) {
        const UID group = fDB->NewUID(kGroupItemBoss);
        InterfacePtr<IHierarchy>(fDB, parent, IID_IHIERARCHY)->AddChild(group);
        parent = group;
    }
    HeadlessUser::Get().ClearRecord();
    TBFrameProcessorManager manager(layer);
    EXPECT_EQ(manager.GetFrameList().Length(), before + kDepth);
    // Depth by itself is not damage: each group is met once, so no alert may appear.
    EXPECT_TRUE(HeadlessUser::Get().GetRecord(UserEventKind::kAlert).empty());
}

// A path carrying text on it hands that text to the processor instead of being reported
// as a frame; the text frame whose story it shares stays an unadorned frame.
TEST_F(TBFrameProcessorManagerTest, TextOnAPathIsWalkedWithTheSameProcessor)
{
    TBFrameProcessorManager before(fDocument);
    const UIDList& items = before.GetFrameList();
    UIDRef textFrame;
    for (int32 i = 0; i < items.Length(); ++i) {
        InterfacePtr<ITBPageItemData> data(items.GetRef(i), IID_ITBPAGEITEMDATA);
        if (data && data->GetFieldName() == PMString("t")) textFrame = items.GetRef(i);
    }
    InterfacePtr<IHierarchy> frame(textFrame, IID_IHIERARCHY);
    // The story is reached through the frame's first child, which carries the text columns, and
    // not through the frame item itself.
    InterfacePtr<IMultiColumnTextFrame> columns(fDB, frame->GetChildUID(0), IID_IMULTICOLUMNTEXTFRAME);
    InterfacePtr<ITextModel> story(columns->GetTextModelRef(), IID_ITEXTMODEL);
    ASSERT_TRUE(story);

    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    Utils<ITBTextMarkers> markers;
    ASSERT_TRUE(markers->InsertStartAndEndFieldMarker(story.get(), 0, PMString("Cat"), PMString("k1"),
                                                      PMString("Price"), PMString()));
    const UID path = NewFrame(LayerOf(fSpreads[0]));
    Tag(path, "p", ITBPageItemData::kFieldFrame);
    const UID onPath = fDB->NewUID(kTOPFrameItemBoss);
    InterfacePtr<IMultiColumnTextFrame> pathText(fDB, onPath, IID_IMULTICOLUMNTEXTFRAME);
    // Points the new item at the story that "t" already shows, so one story has two places and the
    // test can tell which of them hands over the text.
    pathText->SetTextModelUID(story->GetUIDRef().GetUID());
    InterfacePtr<IHierarchy>(fDB, path, IID_IHIERARCHY)->AddChild(onPath);
    CmdUtils::EndCommandSequence(sequence);

    // A second manager is needed because the first one collected its items before the path
    // existed.
    TBFrameProcessorManager manager(fDocument);
    CallbackRecorder recorder;
    manager.ProcessFrames(&recorder);
    EXPECT_EQ(recorder.fCalls.rfind("t:all t:label t:unadorned ", 0), 0u) << recorder.fCalls;
    // The tag has to follow "p:label" directly, so the story is walked at the path's own turn and
    // not gathered for the end.
    EXPECT_NE(recorder.fCalls.find("p:all p:label Price:tag "), std::string::npos) << recorder.fCalls;
    EXPECT_EQ(recorder.fCalls.find("p:unadorned"), std::string::npos) << recorder.fCalls;
}

}  // namespace
