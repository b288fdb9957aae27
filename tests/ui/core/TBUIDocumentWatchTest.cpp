// The document watchers over real documents and a File data source: the per-document
// observer attached from a document's making or opening until just before it closes, and,
// while content tracking is on, the placed statuses refreshed once per new front document
// and cleared when the tracked document closes.

#include "FileSource.h"
#include "ITBDSVAdvancedFilterOptions.h"
#include "ITBDSVUtils.h"
#include "ITBField.h"
#include "ITBPreferences.h"
#include "ITBProjectUtils.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBTableController.h"
#include "TBID.h"
#include "TBUIID.h"
#include "commands/CommandsIDs.h"
#include "UIHostTest.h"
#include "base/IDFile.h"
#include "commands/CmdUtils.h"
#include "layout/DocumentManager.h"
#include "layout/IDocument.h"
#include "layout/LayoutIDs.h"
#include "layout/NewDocumentSettings.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/IObserver.h"
#include "session/ISession.h"
#include "session/ISubject.h"

#include <vector>

namespace {

bool IsWatched(const UIDRef& document)
{
    InterfacePtr<IObserver> observer(document, IID_ITBUIDOCOBSERVER);
    InterfacePtr<ISubject> subject(document, IID_ISUBJECT);
    return observer && subject && subject->IsAttached(observer, IID_ICOMMANDMGR, IID_ITBUIDOCOBSERVER);
}

UIDRef NewDocument()
{
    UIDRef document;
    EXPECT_EQ(DocumentManager::Get().NewDocument(NewDocumentSettings(), &document), kSuccess);
    return document;
}

// Whether each closing document was still watched when the document list heard of it.
class ClosingWatch : public IObserver {
public:
    ClosingWatch() : fSubject(GetExecutionContextSession(), IID_ISUBJECT)
    {
        fSubject->AttachObserver(this, IID_IDOCUMENTLIST_PROTOCOL);
    }
    ~ClosingWatch() override { fSubject->DetachObserver(this, IID_IDOCUMENTLIST_PROTOCOL); }
    IPMUnknown* QueryInterface(PMIID) const override { return nullptr; }
    void AddRef() const override {}
    void Release() const override {}
    void AutoAttach() override {}
    void AutoDetach() override {}
    void LazyUpdate(ISubject*, PMIID, MessageID) override {}
    PMIID GetAttachIID() const override { return IID_IOBSERVER; }
    void Update(MessageID message, ISubject*, PMIID, void* changedBy) override
    {
        if (message == kDocumentRemovedMessage) fWatchedWhenClosing.push_back(IsWatched(GetUIDRef(static_cast<IDocument*>(changedBy))));
    }

    std::vector<bool> fWatchedWhenClosing;

private:
    InterfacePtr<ISubject> fSubject;
};

class TBUIDocumentWatchTest : public UIHostTest {
protected:
    void TearDown() override
    {
        fRecord.reset();
        UIHostTest::TearDown();
    }

    static void SetTracking(bool16 on)
    {
        InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
        preferences->SetContentTracking(on);
    }

    // A File data source of one record, held with its "Name" field.
    void MakeSource()
    {
        const UIDRef project = MakeFileSource(fSandbox, "Items", "Code,Name\n1,Chair\n");
        fProject = project;
        InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
        ASSERT_TRUE(records);
        ITBRecord* record = records->GetByUniqueIdentifier(PMString("1"));
        ASSERT_TRUE(record);
        record->AddRef();
        fRecord.reset(record);
    }
    ITBField* Name() const { return fRecord->GetFieldByName(PMString("Name")); }
    void MarkPlaced() { Name()->SetPlacedCount(1); }
    bool IsPlaced() const { return Name()->IsPlaced(); }

    InterfacePtr<ITBRecord> fRecord;
    UIDRef fProject;
};

TEST_F(TBUIDocumentWatchTest, TheDocumentObserverIsAttachedOnNewAndOpenAndDetachedBeforeClose)
{
    ClosingWatch closing;
    const UIDRef made = NewDocument();
    EXPECT_TRUE(IsWatched(made));
    const IDFile file(fSandbox / "saved.tzd");
    ASSERT_EQ(DocumentManager::Get().SaveDocumentAs(made, file), kSuccess);
    EXPECT_TRUE(IsWatched(made)) << "saving changes nothing";
    ASSERT_EQ(DocumentManager::Get().CloseDocument(made), kSuccess);

    UIDRef opened;
    ASSERT_EQ(DocumentManager::Get().OpenDocument(file, &opened), kSuccess);
    EXPECT_TRUE(IsWatched(opened));
    ASSERT_EQ(DocumentManager::Get().CloseDocument(opened), kSuccess);
    EXPECT_EQ(closing.fWatchedWhenClosing, (std::vector<bool>{false, false}));
}

TEST_F(TBUIDocumentWatchTest, WhileTrackingEachNewFrontDocumentIsRefreshedOnceAndClosingItUnplacesAll)
{
    ASSERT_NO_FATAL_FAILURE(MakeSource());
    SetTracking(kTrue);
    MarkPlaced();
    const UIDRef first = NewDocument();
    EXPECT_FALSE(IsPlaced()) << "the new front document places nothing";

    // More notices with the same document in front refresh nothing.
    MarkPlaced();
    DocumentManager::Get().SetFrontDocument(first);
    const UIDRef second = NewDocument();
    EXPECT_FALSE(IsPlaced());
    MarkPlaced();
    DocumentManager::Get().SetFrontDocument(second);
    EXPECT_TRUE(IsPlaced());

    // A document that is not the tracked one closes: nothing happens; the front moves to
    // the first, which is refreshed.
    ASSERT_EQ(DocumentManager::Get().CloseDocument(first), kSuccess);
    EXPECT_TRUE(IsPlaced());
    // The tracked one closes: everything is unplaced.
    ASSERT_EQ(DocumentManager::Get().CloseDocument(second), kSuccess);
    EXPECT_FALSE(IsPlaced());
}

TEST_F(TBUIDocumentWatchTest, WithoutTrackingDocumentsChangeNoPlacedStatus)
{
    ASSERT_NO_FATAL_FAILURE(MakeSource());
    SetTracking(kFalse);
    MarkPlaced();
    const UIDRef document = NewDocument();
    ASSERT_EQ(DocumentManager::Get().CloseDocument(document), kSuccess);
    EXPECT_TRUE(IsPlaced());
}

TEST_F(TBUIDocumentWatchTest, AFrontDocumentSwitchAddsNoUndoStepAndFillsThePanelsAgain)
{
    ASSERT_NO_FATAL_FAILURE(MakeSource());
    SetTracking(kTrue);
    // A panel of the placed records only, showing the one record while it is placed.
    InterfacePtr<ITBProjectUtils> utils(fProject, IID_ITBPROJECTUTILS);
    const UIDRef view = utils->NewDSV(PMString("Items"), kTrue, 1);
    InterfacePtr<ITBDSVUtils> panel(view, IID_ITBDSVUTILS);
    ASSERT_TRUE(panel);
    InterfacePtr<ITBDSVAdvancedFilterOptions>(view, IID_ITBDSVADVANCEDFILTEROPTIONS)->SetPlacedFilter(2);
    const UIDRef first = NewDocument();
    NewDocument();
    fHost->RunIdle();
    MarkPlaced();
    panel->StartupPanel(kFalse, kFalse, kFalse);
    const auto rows = [&panel] {
        InterfacePtr<ITBTableController> table(panel->QueryTableController());
        return table ? table->GetRows().Length() : -1;
    };
    ASSERT_EQ(rows(), 1);
    ASSERT_FALSE(CmdUtils::CanUndo(first.GetDataBase()));

    DocumentManager::Get().SetFrontDocument(first);
    EXPECT_FALSE(IsPlaced());
    EXPECT_FALSE(CmdUtils::CanUndo(first.GetDataBase())) << "bringing a document to front is no step of it";
    EXPECT_EQ(rows(), 0) << "the panel is filled again from the new counts at once";

    // Closing the tracked document fills it again too: nothing is placed any more.
    MarkPlaced();
    panel->StartupPanel(kFalse, kFalse, kFalse);
    ASSERT_EQ(rows(), 1);
    ASSERT_EQ(DocumentManager::Get().CloseDocument(first), kSuccess);
    EXPECT_EQ(rows(), 0);
}

}  // namespace
