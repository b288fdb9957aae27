// The layout view of the front document: one view per open document, which tells its
// observers lazily when it shows another spread or its document's layers change, and goes
// with its document.

#include "DrawingTest.h"

#include "commands/CmdUtils.h"
#include "drawing/ILayoutControlData.h"
#include "layout/DocumentManager.h"
#include "layout/IDocument.h"
#include "layout/IDocumentLayer.h"
#include "layout/ILayerList.h"
#include "layout/ISpreadList.h"
#include "layout/LayerCommandUtils.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/Boss.h"
#include "session/IObserver.h"
#include "session/ISubject.h"
#include "session/LazyNotifier.h"
#include "session/SessionIDs.h"

#include <vector>

namespace {

// Records the lazy messages of one subject under one protocol, attached for as long as the object
// lives. It sits on the test's stack, so AddRef and Release do nothing. The subject is kept as a
// plain pointer: declare the InterfacePtr that holds it first, so that it is destroyed after this
// object has detached.
class LazyNotices : public IObserver {
public:
    explicit LazyNotices(ISubject* subject, PMIID protocol = IID_ILAYOUTVIEWLAZY_PROTOCOL)
        : fSubject(subject), fProtocol(protocol)
    {
        fSubject->AttachObserver(this, fProtocol);
    }
    ~LazyNotices() override
    {
        if (fSubject) fSubject->DetachObserver(this, fProtocol);
    }
    IPMUnknown* QueryInterface(PMIID) const override { return nullptr; }
    void AddRef() const override {}
    void Release() const override {}
    void AutoAttach() override {}
    void AutoDetach() override {}
    // Immediate updates are dropped, so fMessages shows what came through the lazy path alone.
    void Update(MessageID, ISubject*, PMIID, void*) override {}
    void LazyUpdate(ISubject*, PMIID, MessageID message) override { fMessages.push_back(message); }
    PMIID GetAttachIID() const override { return IID_IOBSERVER; }

    std::vector<MessageID> fMessages;
    ISubject* fSubject;
    PMIID fProtocol;
};

// With one page to a spread, the page count is also the number of spreads: three pages give
// spreads 0 to 2.
UIDRef NewDocument(int32 pages)
{
    NewDocumentSettings settings;
    settings.fPageCount = pages;
    settings.fPagesPerSpread = 1;
    UIDRef document;
    EXPECT_EQ(DocumentManager::Get().NewDocument(settings, &document), kSuccess);
    return document;
}

// A document without a spread list gives a reference with kInvalidUID, which fails a comparison
// instead of crashing the test.
UIDRef NthSpread(const UIDRef& document, int32 index)
{
    InterfacePtr<ISpreadList> spreads(document, IID_ISPREADLIST);
    return UIDRef(document.GetDataBase(), spreads ? spreads->GetNthSpreadUID(index) : kInvalidUID);
}

// Comes back empty when there is no front document, so callers test the result before using it.
InterfacePtr<ILayoutControlData> FrontView()
{
    InterfacePtr<IPMUnknown> view(DrawingUtils::QueryFrontLayoutView());
    return InterfacePtr<ILayoutControlData>(view, IID_ILAYOUTCONTROLDATA);
}

}  // namespace

using LayoutViewTest = DrawingTest;

TEST_F(LayoutViewTest, AViewToldOfAnotherSpreadTellsItsObserversOnceAtIdle)
{
    const UIDRef document = NewDocument(3);
    ASSERT_NE(document.GetDataBase(), nullptr);
    InterfacePtr<ILayoutControlData> view = FrontView();
    ASSERT_TRUE(view);
    EXPECT_EQ(FrontView().get(), view.get()) << "the document keeps its view";
    InterfacePtr<ISubject> subject(view, IID_ISUBJECT);
    ASSERT_TRUE(subject);
    LazyNotices notices(subject);

    view->SetSpreadRef(NthSpread(document, 1));
    view->SetSpreadRef(NthSpread(document, 2));
    EXPECT_TRUE(notices.fMessages.empty()) << "nothing before idle";
    LazyNotifier::Flush();
    // Two changes before idle are merged into one message, and it carries no spread, so an
    // observer asks the view for the current one.
    EXPECT_EQ(notices.fMessages, std::vector<MessageID>{kLayoutViewSpreadChangedMessage}) << "one for the burst";

    // The messages add up over the test, so a size still at 1 means that this call sent nothing.
    view->SetSpreadRef(NthSpread(document, 2));
    LazyNotifier::Flush();
    EXPECT_EQ(notices.fMessages.size(), 1u) << "the same spread again is no change";
    EXPECT_EQ(FrontView()->GetSpreadRef(), NthSpread(document, 2));
}

TEST_F(LayoutViewTest, EachDocumentHasItsOwnViewWhichGoesWithIt)
{
    const UIDRef first = NewDocument(1);
    InterfacePtr<ILayoutControlData> firstView = FrontView();
    const UIDRef second = NewDocument(2);
    InterfacePtr<ILayoutControlData> secondView = FrontView();
    ASSERT_TRUE(firstView && secondView);
    EXPECT_NE(firstView.get(), secondView.get());
    EXPECT_EQ(::GetUIDRef(secondView->GetDocument()), second);

    // Making the first document front again has to bring back the same view object, not a new one
    // for the same document.
    DocumentManager::Get().SetFrontDocument(first);
    EXPECT_EQ(FrontView().get(), firstView.get());
    // The test's own references go before the documents close, so that they do not keep the views
    // alive.
    firstView.reset();
    secondView.reset();
    ASSERT_EQ(DocumentManager::Get().CloseDocument(second), kSuccess);
    ASSERT_EQ(DocumentManager::Get().CloseDocument(first), kSuccess);
    EXPECT_FALSE(FrontView()) << "no document, no view";
    const UIDRef third = NewDocument(1);
    InterfacePtr<ILayoutControlData> thirdView = FrontView();
    ASSERT_TRUE(thirdView);
    // The new view is checked by its document and not by its address, since freed memory may be
    // used again for it.
    EXPECT_EQ(::GetUIDRef(thirdView->GetDocument()), third);
}

TEST_F(LayoutViewTest, ALayerRecolouredIsToldOnTheDocumentsViewOnceAtIdle)
{
    const UIDRef document = NewDocument(1);
    InterfacePtr<ILayoutControlData> view = FrontView();
    InterfacePtr<ISubject> subject(view, IID_ISUBJECT);
    ASSERT_TRUE(subject);
    // The protocol differs from the default one, so spread changes are not recorded here.
    LazyNotices notices(subject, IID_ILAYOUTVIEWLAYERS_PROTOCOL);
    InterfacePtr<ILayerList> layers(document, IID_ILAYERLIST);
    ASSERT_TRUE(layers);
    const UIDList layer(UIDRef(document.GetDataBase(), layers->GetNthLayerUID(0)));
    InterfacePtr<IDocumentLayer> first(layer.GetRef(0), IID_IDOCUMENTLAYER);
    ASSERT_TRUE(first);
    const int32 colour = first->GetUIColor();
    {
        // The inner block ends the sequence before the flush, so both commands are finished by the
        // time the observers are told.
        CmdUtils::SequenceContext burst(PMString("Recolour", PMString::kDontTranslateDuringCall));
        // The remainder keeps the colour within the table: with the last index as the start, the
        // next two wrap round to 0 and 1.
        for (int32 other : {colour + 1, colour + 2})
            ASSERT_EQ(CmdUtils::ProcessCommand(InterfacePtr<ICommand>(LayerCommandUtils::CreateSetLayerColorCmd(
                          layer, other % LayerColorUtils::GetUIColorCount()))),
                      kSuccess);
    }
    LazyNotifier::Flush();
    // The lazy message carries the number of the command's class as its ID, and two recolourings
    // in one burst give a single message.
    EXPECT_EQ(notices.fMessages, std::vector<MessageID>{MessageID{kSetLayerColorCmdBoss.Get()}});
}
