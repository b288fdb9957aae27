// The layer commands: new layers reach every spread and master spread; show, hide, lock and
// make active; deleting takes the layer's items everywhere.

#include "StructureTestFixture.h"

#include "layout/IDocumentLayer.h"
#include "layout/IHierarchy.h"
#include "layout/ILayerList.h"
#include "layout/ISpread.h"
#include "layout/LayerCommandUtils.h"
#include "layout/PageCommandUtils.h"
#include "session/IObserver.h"
#include "session/ISubject.h"
#include "text/IStoryList.h"

#include <gmock/gmock.h>

using ::testing::HasSubstr;

// Each test starts from a fresh document that already has one master spread, so a command can be
// checked on an ordinary spread and on a master in the same run.
class LayerCommandTest : public StructureTest {
protected:
    void SetUp() override
    {
        StructureTest::SetUp();
        fDB = NewDocument(1);
        ASSERT_TRUE(fDB);
        fDocument = UIDRef(fDB, fDB->GetRootUID());
        const UIDList master = RunForItems(
            PageCommandUtils::CreateNewMasterSpreadCmd(fDocument, 1, PMString("A", PMString::kDontTranslateDuringCall),
                                                       PMString("Master", PMString::kDontTranslateDuringCall)));
        ASSERT_EQ(master.Length(), 1);
        fMaster = master[0];
        // Drops the step that made the master. Otherwise it would stay undoable beneath the steps
        // a test makes itself.
        CmdUtils::DiscardHistory(fDB);
        fLayers = InterfacePtr<ILayerList>(fDB, fDB->GetRootUID(), IID_ILAYERLIST);
    }

    // Finds the counterpart of a document layer on one spread. Masters work too, since they are
    // asked for the same ISpread interface. An object without that interface gives kInvalidUID, so
    // a caller's IsValid check fails instead of a null pointer being followed.
    UID SpreadLayerOf(UID spread, UID docLayer) const
    {
        InterfacePtr<ISpread> data(fDB, spread, IID_ISPREAD);
        return data ? data->GetSpreadLayerUID(docLayer) : kInvalidUID;
    }

    IDataBase* fDB = nullptr;
    UIDRef fDocument;
    UID fMaster;
    InterfacePtr<ILayerList> fLayers;
};

TEST_F(LayerCommandTest, NewLayersReachEverySpreadAndBecomeActive)
{
    const std::string before = DocumentDumper::Dump(fDB);
    const UIDList made = RunForItems(LayerCommandUtils::CreateNewLayerCmd(fDocument));
    ASSERT_EQ(made.Length(), 1);
    InterfacePtr<IDocumentLayer> layer(made.GetRef(0), IID_IDOCUMENTLAYER);
    // No name was passed, so the command numbers the layer itself: "Layer 1" is there already, and
    // this one becomes "Layer 2".
    EXPECT_EQ(layer->GetName(), PMString("Layer 2"));
    EXPECT_EQ(fLayers->GetActiveLayerUID(), made[0]);
    // Indices run from back to front: the first layer stays at 0 and the new one takes 1.
    EXPECT_EQ(fLayers->GetLayerIndex(made[0]), 1) << "in front";
    EXPECT_TRUE(SpreadLayerOf(SpreadAt(fDB, 0), made[0]).IsValid());
    EXPECT_TRUE(SpreadLayerOf(fMaster, made[0]).IsValid());
    ExpectUndoRedo(fDB, before, DocumentDumper::Dump(fDB));

    EXPECT_EQ(RunForItems(LayerCommandUtils::CreateNewLayerCmd(fDocument, PMString("Prices"))).Length(), 1);
    const std::string unchanged = DocumentDumper::Dump(fDB);
    // The name was taken just above, so the second request has to fail, and the equal dumps show
    // that it left no half-made layer behind.
    EXPECT_NE(Run(LayerCommandUtils::CreateNewLayerCmd(fDocument, PMString("Prices"))), kSuccess) << "names are unique";
    EXPECT_EQ(DocumentDumper::Dump(fDB), unchanged);
}

TEST_F(LayerCommandTest, LayersAreShownHiddenLockedAndMadeActive)
{
    const UID first = fLayers->GetNthLayerUID(0);
    const UIDList second = RunForItems(LayerCommandUtils::CreateNewLayerCmd(fDocument, PMString("Top")));
    ASSERT_EQ(second.Length(), 1);
    // Taken once "Top" exists, so that undoing the three commands below, and no more, leads back
    // to this state. "Top" became active when it was made, which makes activating the first layer
    // a real change.
    const std::string before = DocumentDumper::Dump(fDB);
    const UIDList firstList(UIDRef(fDB, first));

    ASSERT_EQ(Run(LayerCommandUtils::CreateShowLayerCmd(firstList, kFalse)), kSuccess);
    ASSERT_EQ(Run(LayerCommandUtils::CreateLockLayerCmd(firstList, kTrue)), kSuccess);
    ASSERT_EQ(Run(LayerCommandUtils::CreateSetActiveLayerCmd(UIDRef(fDB, first))), kSuccess);
    const std::string after = DocumentDumper::Dump(fDB);
    EXPECT_THAT(after, HasSubstr("layer uid " + std::to_string(first.Get()) + " \"Layer 1\" hidden locked active\n"));
    // The line break straight after "unlocked" matters: an active layer has "active" there, so
    // this also shows that "Top" lost that state to the first layer.
    EXPECT_THAT(after, HasSubstr("\"Top\" shown unlocked\n"));
    // Hide, lock and activate ran outside any sequence, so each is a step of its own and three
    // undos are needed.
    for (int32 step = 0; step < 3; ++step) ASSERT_EQ(CmdUtils::Undo(fDB), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDB), before);
    for (int32 step = 0; step < 3; ++step) ASSERT_EQ(CmdUtils::Redo(fDB), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDB), after);

    // A spread and a master spread are objects of the same database but not document layers, so
    // both commands have to refuse them.
    EXPECT_NE(Run(LayerCommandUtils::CreateShowLayerCmd(UIDList(UIDRef(fDB, SpreadAt(fDB, 0))), kTrue)), kSuccess);
    EXPECT_NE(Run(LayerCommandUtils::CreateSetActiveLayerCmd(UIDRef(fDB, fMaster))), kSuccess);
}

TEST_F(LayerCommandTest, DeletingALayerTakesItsItemsOnSpreadsAndMasters)
{
    const UIDList top = RunForItems(LayerCommandUtils::CreateNewLayerCmd(fDocument, PMString("Top")));
    ASSERT_EQ(top.Length(), 1);
    InterfacePtr<ISpread> master(fDB, fMaster, IID_ISPREAD);
    // Frames go to the active layer. "Top" is active here, so this frame and the one on the master
    // belong to it; the frame made after the switch to layer 0 does not.
    const UIDRef onPage = Frame(UIDRef(fDB, PageAt(fDB, 0)), PMRect(10, 10, 100, 100), true);
    const UIDRef onMaster = Frame(UIDRef(fDB, master->GetNthPageUID(0)), PMRect(10, 10, 100, 100));
    ASSERT_EQ(Run(LayerCommandUtils::CreateSetActiveLayerCmd(UIDRef(fDB, fLayers->GetNthLayerUID(0)))), kSuccess);
    const UIDRef kept = Frame(UIDRef(fDB, PageAt(fDB, 0)), PMRect(200, 10, 300, 100));
    // Makes "Top" active again, so that the deletion removes the active layer and has to hand that
    // role to the one that remains.
    ASSERT_EQ(Run(LayerCommandUtils::CreateSetActiveLayerCmd(top.GetRef(0))), kSuccess);
    CmdUtils::DiscardHistory(fDB);
    // Read before the deletion, because afterwards the layer can no longer be used to look up its
    // counterpart on the spread.
    const UID spreadLayer = SpreadLayerOf(SpreadAt(fDB, 0), top[0]);
    const std::string before = DocumentDumper::Dump(fDB);

    ASSERT_EQ(Run(LayerCommandUtils::CreateDeleteLayerCmd(top)), kSuccess);
    EXPECT_EQ(fLayers->GetLayerCount(), 1);
    EXPECT_EQ(fLayers->GetActiveLayerUID(), fLayers->GetNthLayerUID(0));
    // The two frames, the spread's own layer object and the document layer all have to leave the
    // database, not merely the layer list.
    for (UID gone : {onPage.GetUID(), onMaster.GetUID(), spreadLayer, top[0]}) EXPECT_FALSE(fDB->IsValidUID(gone));
    EXPECT_TRUE(fDB->IsValidUID(kept.GetUID()));
    InterfacePtr<IStoryList> stories(fDB, fDB->GetRootUID(), IID_ISTORYLIST);
    EXPECT_EQ(stories->GetAllTextModelCount(), 0);
    ExpectUndoRedo(fDB, before, DocumentDumper::Dump(fDB));

    // ExpectUndoRedo leaves the deletion undone, so it is redone here to get back to a document
    // with a single layer.
    ASSERT_EQ(CmdUtils::Redo(fDB), kSuccess);
    const std::string oneLayer = DocumentDumper::Dump(fDB);
    EXPECT_NE(Run(LayerCommandUtils::CreateDeleteLayerCmd(UIDList(UIDRef(fDB, fLayers->GetNthLayerUID(0))))), kSuccess)
        << "the last layer stays";
    EXPECT_EQ(DocumentDumper::Dump(fDB), oneLayer);
}

namespace {

// What a subject tells lazily on one protocol while it lives.
class LazyNotices : public IObserver {
public:
    // Attaches for exactly as long as the object lives. The subject is kept as a plain pointer
    // without a reference, so it has to outlive this object; the tests declare their InterfacePtr
    // to it first, and it is therefore destroyed last.
    LazyNotices(ISubject* subject, PMIID protocol) : fSubject(subject), fProtocol(protocol)
    {
        fSubject->AttachObserver(this, fProtocol);
    }
    ~LazyNotices() override { fSubject->DetachObserver(this, fProtocol); }
    IPMUnknown* QueryInterface(PMIID) const override { return nullptr; }
    // Counting does nothing because the object lives on the stack and its scope alone ends it.
    void AddRef() const override {}
    void Release() const override {}
    void AutoAttach() override {}
    void AutoDetach() override {}
    // Immediate notices are ignored, so fMessages holds lazy ones only, in order of arrival.
    void Update(MessageID, ISubject*, PMIID, void*) override {}
    void LazyUpdate(ISubject*, PMIID, MessageID message) override { fMessages.push_back(message); }
    PMIID GetAttachIID() const override { return IID_IOBSERVER; }

    std::vector<MessageID> fMessages;

private:
    ISubject* fSubject;
    PMIID fProtocol;
};

}  // namespace

// Each layer command tells the document, lazily, that its layers changed, naming itself; a
// burst of them in one sequence is told once per kind. Recolouring is undoable and refuses
// a colour the host does not have.
TEST_F(LayerCommandTest, LayerChangesAreToldLazilyOnTheDocumentOncePerBurst)
{
    InterfacePtr<ISubject> subject(fDocument, IID_ISUBJECT);
    ASSERT_TRUE(subject);
    LazyNotices notices(subject, IID_ILAYERLIST);
    const UIDList made = RunForItems(LayerCommandUtils::CreateNewLayerCmd(fDocument, PMString("Top")));
    ASSERT_EQ(made.Length(), 1);
    InterfacePtr<IDocumentLayer> top(made.GetRef(0), IID_IDOCUMENTLAYER);
    const int32 colour = top->GetUIColor();
    // The next colour, wrapping at the end: with 10 colours, 9 leads to 0. It differs from the
    // current one as long as there are at least two.
    const int32 other = (colour + 1) % LayerColorUtils::GetUIColorCount();
    {
        // Lazy notices are held back until this sequence closes at the end of the block. Its four
        // commands, three recolourings and one hiding, then give two notices.
        CmdUtils::SequenceContext burst(PMString("Burst", PMString::kDontTranslateDuringCall));
        ASSERT_EQ(Run(LayerCommandUtils::CreateSetLayerColorCmd(made, other)), kSuccess);
        ASSERT_EQ(Run(LayerCommandUtils::CreateSetLayerColorCmd(made, colour)), kSuccess);
        // Ends the burst on the other colour, so that finding the first colour after the undo
        // proves something.
        ASSERT_EQ(Run(LayerCommandUtils::CreateSetLayerColorCmd(made, other)), kSuccess);
        ASSERT_EQ(Run(LayerCommandUtils::CreateShowLayerCmd(made, kFalse)), kSuccess);
        // The one message so far is that of the new layer, made before the burst.
        EXPECT_EQ(notices.fMessages.size(), 1u) << "nothing more before the burst ends";
    }
    ASSERT_EQ(Run(LayerCommandUtils::CreateLockLayerCmd(made, kTrue)), kSuccess);
    ASSERT_EQ(Run(LayerCommandUtils::CreateDeleteLayerCmd(made)), kSuccess);
    // A message carries the class ID of the command that caused it. Seven commands ran, but the
    // three recolourings count once, which leaves five messages, in the order in which each kind
    // first occurred.
    EXPECT_EQ(notices.fMessages,
              (std::vector<MessageID>{MessageID{kNewLayerCmdBoss.Get()}, MessageID{kSetLayerColorCmdBoss.Get()},
                                      MessageID{kShowLayerCmdBoss.Get()}, MessageID{kLockLayerCmdBoss.Get()},
                                      MessageID{kDeleteLayerCmdBoss.Get()}}));

    ASSERT_EQ(CmdUtils::Undo(fDB), kSuccess);  // the deletion
    ASSERT_EQ(CmdUtils::Undo(fDB), kSuccess);  // the lock
    ASSERT_EQ(CmdUtils::Undo(fDB), kSuccess);  // the burst
    // The layer that came back is a new object.
    top = InterfacePtr<IDocumentLayer>(made.GetRef(0), IID_IDOCUMENTLAYER);
    ASSERT_TRUE(top);
    EXPECT_EQ(top->GetUIColor(), colour);
    const std::string before = DocumentDumper::Dump(fDB);
    // Colours count from 0, so the count itself is the first value out of range.
    EXPECT_NE(Run(LayerCommandUtils::CreateSetLayerColorCmd(made, LayerColorUtils::GetUIColorCount())), kSuccess);
    // Colour 0 is in range; what gets this refused is the target, a spread instead of a layer.
    EXPECT_NE(Run(LayerCommandUtils::CreateSetLayerColorCmd(UIDList(UIDRef(fDB, SpreadAt(fDB, 0))), 0)), kSuccess);
    EXPECT_EQ(top->GetUIColor(), colour);
    EXPECT_EQ(DocumentDumper::Dump(fDB), before);
}

// Undoing or redoing a step tells the subjects again what its commands told them lazily
// when done, once per kind, so a panel following the layers rebuilds from them.
TEST_F(LayerCommandTest, UndoAndRedoTellTheLayerChangesTheirCommandsTold)
{
    InterfacePtr<ISubject> subject(fDocument, IID_ISUBJECT);
    ASSERT_TRUE(subject);
    const UIDList made = RunForItems(LayerCommandUtils::CreateNewLayerCmd(fDocument, PMString("Top")));
    ASSERT_EQ(made.Length(), 1);
    {
        CmdUtils::SequenceContext burst(PMString("Burst", PMString::kDontTranslateDuringCall));
        ASSERT_EQ(Run(LayerCommandUtils::CreateShowLayerCmd(made, kFalse)), kSuccess);
        ASSERT_EQ(Run(LayerCommandUtils::CreateLockLayerCmd(made, kTrue)), kSuccess);
        // Shows the layer again, so the sequence has no net effect on its visibility. A notice of
        // the show kind is expected on undo and redo all the same.
        ASSERT_EQ(Run(LayerCommandUtils::CreateShowLayerCmd(made, kTrue)), kSuccess);
    }
    // Attached only now, so the notices from doing the commands are not recorded and the list
    // starts empty.
    LazyNotices notices(subject, IID_ILAYERLIST);
    const std::vector<MessageID> burst{MessageID{kShowLayerCmdBoss.Get()}, MessageID{kLockLayerCmdBoss.Get()}};
    ASSERT_EQ(CmdUtils::Undo(fDB), kSuccess);
    EXPECT_EQ(notices.fMessages, burst) << "undo";
    notices.fMessages.clear();
    ASSERT_EQ(CmdUtils::Redo(fDB), kSuccess);
    EXPECT_EQ(notices.fMessages, burst) << "redo";
    notices.fMessages.clear();
    // The redo put the burst back, so the first undo takes the burst away and the second the
    // layer's creation. Within the burst the kinds keep the order in which they were done, show
    // before lock, even though undo runs backwards.
    ASSERT_EQ(CmdUtils::Undo(fDB), kSuccess);
    ASSERT_EQ(CmdUtils::Undo(fDB), kSuccess);
    EXPECT_EQ(notices.fMessages, (std::vector<MessageID>{MessageID{kShowLayerCmdBoss.Get()},
                                                         MessageID{kLockLayerCmdBoss.Get()},
                                                         MessageID{kNewLayerCmdBoss.Get()}}))
        << "each undo tells its own step's changes";
}
