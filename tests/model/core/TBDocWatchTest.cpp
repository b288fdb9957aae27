// Documents watched from opening to closing: the responder hooks in one observer and one
// placed-count handler per open document, versioned documents run their script events,
// placed counts follow tagged frames that commands add, and table-to-text conversions are
// counted while they run.

#include "DocWatchFixture.h"

#include "ITBProjectManager.h"
#include "ITBVersionData.h"
#include "TBDocObserver.h"
#include "TBPreferences.h"
#include "TBRuleFieldData.h"
#include "database/DBUtils.h"
#include "database/IDataBase.h"
#include "layout/HierarchyUtils.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/IK2ServiceProvider.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "scripting/IScriptArgs.h"
#include "scripting/IScriptLabel.h"
#include "scripting/ScriptCallbacks.h"
#include "session/IDocumentSignalData.h"
#include "session/IResponder.h"
#include "session/ISignalMgr.h"
#include "session/SessionIDs.h"
#include "tables/TableCommandUtils.h"
#include "tables/TableUtils.h"
#include "tables/TablesIDs.h"
#include "text/ItemCopyUtils.h"

#include <fstream>

namespace {

// The number under which a document's placed-count handler is looked up in its database.
constexpr uint32 kHandlerID = 0x53500;

// Whether the document's observer is attached to the document for `protocol`.
bool ObserverAttached(const UIDRef& document, PMIID protocol)
{
    InterfacePtr<ISubject> subject(document, IID_ISUBJECT);
    InterfacePtr<IObserver> observer(document, IID_ITBDOCOBSERVER);
    // False as well when the document lacks the subject or the observer, so a failed check does
    // not tell a missing interface from a missing attachment.
    return subject && observer && subject->IsAttached(observer, protocol, IID_ITBDOCOBSERVER);
}

TEST_F(DocWatchTest, EachOpenDocumentHasOneObserverAndOneHandlerUntilItCloses)
{
    InterfacePtr<ISubject> workspace = WorkspaceSubject();
    // Other observers may already sit on the workspace, so this test and the next compare with a
    // starting count and expect a difference of one for each open document.
    const int32 workspaceObservers = workspace->CountObservers();

    DocumentBuilder builder;
    const UIDRef document = builder.Build();
    IDataBase* db = document.GetDataBase();
    // One observer object is attached to the document for two protocols, which makes the count of
    // 2 below. The same document adds one observer to the workspace.
    EXPECT_TRUE(ObserverAttached(document, IID_IHIERARCHY_PROTOCOL));
    EXPECT_TRUE(ObserverAttached(document, IID_ICOMMANDMGR));
    InterfacePtr<ISubject> subject(document, IID_ISUBJECT);
    EXPECT_EQ(subject->CountObservers(), 2) << "hierarchy and command manager, once each";
    EXPECT_EQ(workspace->CountObservers(), workspaceObservers + 1);
    EXPECT_TRUE(DBUtils::GetInvalHandler(db, kHandlerID));

    const IDFile file(fSandbox / "Watched.tzdoc");
    // Saved first, so that there is a file to open again after closing.
    ASSERT_EQ(DocumentManager::Get().SaveDocumentAs(document, file), kSuccess);
    ASSERT_EQ(DocumentManager::Get().CloseDocument(document), kSuccess);
    EXPECT_EQ(workspace->CountObservers(), workspaceObservers) << "a closed document's observer left the workspace";

    UIDRef reopened;
    ASSERT_EQ(DocumentManager::Get().OpenDocument(file, &reopened), kSuccess);
    InterfacePtr<ISubject> reopenedSubject(reopened, IID_ISUBJECT);
    // Opening has to hook in the document just as creating did. More than 2 would mean that the
    // observer was attached twice.
    EXPECT_EQ(reopenedSubject->CountObservers(), 2);
    EXPECT_EQ(workspace->CountObservers(), workspaceObservers + 1);
    EXPECT_TRUE(DBUtils::GetInvalHandler(reopened.GetDataBase(), kHandlerID));
}

TEST_F(DocWatchTest, DocumentsDroppedWithoutClosingLeaveNoObserverOnTheWorkspace)
{
    InterfacePtr<ISubject> workspace = WorkspaceSubject();
    const int32 workspaceObservers = workspace->CountObservers();
    DocumentBuilder builder;
    ASSERT_TRUE(builder.Build().GetDataBase());
    ASSERT_EQ(workspace->CountObservers(), workspaceObservers + 1);

    // The closing responder is never called on this path, so the observer has to leave the
    // workspace without its help.
    DocumentManager::Get().Reset();  // as when the session ends: no closing signals
    EXPECT_EQ(workspace->CountObservers(), workspaceObservers);
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    InterfacePtr<ITBProject> products(fProducts, IID_ITBPROJECT);
    // ProjectChange is what the workspace's observers react to. One left behind by the dropped
    // document would be called here and fail.
    manager->ProjectChange(products, ClassID(0x5352C));  // reaches no document that is gone
}

TEST_F(DocWatchTest, TheProviderAsksForTheFiveDocumentSignals)
{
    InterfacePtr<IK2ServiceProvider> provider(
        static_cast<IK2ServiceProvider*>(CreateObject(kTBDocWchResponderBoss, IID_IK2SERVICEPROVIDER)));
    ASSERT_TRUE(provider);
    PMString name;
    provider->GetName(&name);
    EXPECT_EQ(name.GetUTF8String(), "DocWatch Responder Service");
    // The single ID is just the first of the five. HasMultipleIDs tells the host to ask
    // GetServiceIDs for the whole list, whose order is compared below too.
    EXPECT_EQ(provider->GetServiceID(), ServiceID(3596));
    EXPECT_FALSE(provider->IsDefaultServiceProvider());
    EXPECT_EQ(provider->GetInstantiationPolicy(), 0);
    EXPECT_TRUE(provider->HasMultipleIDs());
    K2Vector<ServiceID> signals;
    provider->GetServiceIDs(signals);
    EXPECT_EQ(
        std::vector<ServiceID>(signals.begin(), signals.end()),
        (std::vector<ServiceID>{ServiceID(3596), ServiceID(3599), ServiceID(3609), ServiceID(3602), ServiceID(3600)}));
}

// A signal the responder is not registered for, handed to it directly.
struct FakeSignal : ISignalMgr, IDocumentSignalData {
    explicit FakeSignal(ServiceID signal, const UIDRef& document) : fSignal(signal), fDocument(document) {}
    IPMUnknown* QueryInterface(PMIID iid) const override
    {
        // The object has two interface bases at different addresses. The inner cast picks the
        // right one, and the outer cast only removes the const that this method brings.
        if (iid == IID_IDOCUMENTSIGNALDATA)
            return const_cast<IDocumentSignalData*>(static_cast<const IDocumentSignalData*>(this));
        return nullptr;
    }
    // The tests keep the object on the stack, so counting references must never delete it.
    void AddRef() const override {}
    void Release() const override {}
    ServiceID GetSignal() const override { return fSignal; }
    UIDRef GetDocument() const override { return fDocument; }
    ServiceID fSignal;
    UIDRef fDocument;
};

TEST_F(DocWatchTest, AnotherSignalChangesNothing)
{
    DocumentBuilder builder;
    const UIDRef document = builder.Build();
    InterfacePtr<IResponder> responder(static_cast<IResponder*>(CreateObject(kTBDocWchResponderBoss, IID_IRESPONDER)));
    ASSERT_TRUE(responder);
    // Building the document has already hooked in its observer and handler. A signal outside the
    // five must not be taken for a closing one, which would remove them.
    FakeSignal deleteStory(kDeleteStoryRespService, document);
    responder->Respond(&deleteStory);
    EXPECT_TRUE(ObserverAttached(document, IID_ICOMMANDMGR));
    EXPECT_TRUE(DBUtils::GetInvalHandler(document.GetDataBase(), kHandlerID));
}

// Versioned documents: the data source's scripts for the events are mapped to callbacks that
// note the event and the arguments the script was given.
class VersionedDocumentTest : public DocWatchTest {
protected:
    void SetUp() override
    {
        DocWatchTest::SetUp();
        for (const char* event : {"PreSaveVersionedDocument", "PreCloseVersionedDocument"}) {
            // The script's file name is the event's name, and it lies in the Scripts folder of the
            // workspace. That is where the event is looked up, so the file has to exist even
            // though a callback runs in its place.
            const std::filesystem::path script = fWorkspaceFolder / "Scripts" / (std::string(event) + ".jsx");
            std::filesystem::create_directories(script.parent_path());
            std::ofstream(script) << "// event script\n";
            // The event is captured as a pointer to a string literal, which stays valid after the
            // loop. The arguments are read inside the callback, while the script's call is under
            // way.
            ScriptCallbacks::Map(IDFile(script), [this, event](const IDFile&, RunScriptParams&) {
                Utils<IScriptArgs> args;
                fEvents.push_back(std::string(event) + " " + args->Get("datasource").GetUTF8String() + " " +
                                  args->Get("documentTitle").GetUTF8String());
                return kSuccess;
            });
        }
    }

    // A document counts as versioned only with both a data source and a version field. Either may
    // be passed as an empty text to leave that half out.
    UIDRef MakeDocument(const char* dataSource, const char* versionField)
    {
        DocumentBuilder builder;
        const UIDRef document = builder.Name("Catalog").Build();
        InterfacePtr<ITBVersionData> versions(document, IID_ITBVERSIONDATA);
        EXPECT_TRUE(versions);
        versions->SetDataSourceName(dataSource);
        versions->SetVersionField(versionField);
        return document;
    }

    std::vector<std::string> fEvents;
};

TEST_F(VersionedDocumentTest, SavingAndClosingRunTheDataSourcesEvents)
{
    const UIDRef document = MakeDocument("Products", "Version");
    ASSERT_EQ(DocumentManager::Get().SaveDocumentAs(document, IDFile(fSandbox / "Catalog.tzdoc")), kSuccess);
    ASSERT_EQ(DocumentManager::Get().SaveDocument(document), kSuccess);
    ASSERT_EQ(DocumentManager::Get().CloseDocument(document), kSuccess);
    // The event runs before the save, so the first one still sees the title "Catalog". From then
    // on the document bears the name of its file, "Catalog.tzdoc", in the second save and in the
    // closing event.
    EXPECT_EQ(fEvents, (std::vector<std::string>{"PreSaveVersionedDocument Products Catalog",
                                                 "PreSaveVersionedDocument Products Catalog.tzdoc",
                                                 "PreCloseVersionedDocument Products Catalog.tzdoc"}));
}

TEST_F(VersionedDocumentTest, DocumentsThatAreNotVersionedRunNoEvent)
{
    struct Case {
        const char* fName;
        const char* fDataSource;
        const char* fVersionField;
    };
    // The first three cases leave out one or both settings. The last has both, but its data source
    // is not open, so there is nothing whose events could run.
    const Case cases[] = {
        {"no version settings", "", ""},
        {"no version field", "Products", ""},
        {"no data source", "", "Version"},
        {"a data source that is not open", "Prices", "Version"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fName);
        const UIDRef document = MakeDocument(c.fDataSource, c.fVersionField);
        ASSERT_EQ(DocumentManager::Get().SaveDocumentAs(document, IDFile(fSandbox / "Plain.tzdoc")), kSuccess);
        ASSERT_EQ(DocumentManager::Get().CloseDocument(document), kSuccess);
        // Checked after both saving and closing, so neither of the two events may have run.
        EXPECT_TRUE(fEvents.empty());
    }
}

TEST_F(VersionedDocumentTest, OnlyChangesOfTheLinkedDataSourceRefreshTheDocument)
{
    const UIDRef document = MakeDocument("Products", "Version");
    InterfacePtr<ITBVersionData> versions(document, IID_ITBVERSIONDATA);
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    InterfacePtr<ITBProject> products(fProducts, IID_ITBPROJECT);
    // A second open data source, so that the last case fails to refresh because of the link and
    // not because its project is missing.
    InterfacePtr<ITBProject> prices(OpenTestProject("Prices"), IID_ITBPROJECT);
    ASSERT_TRUE(manager && products && prices);

    struct Case {
        const char* fName;
        ITBProject* fProject;
        uint32 fChange;
        bool fRefreshes;
    };
    // Both conditions are tried apart: the fourth case is the right data source with a change that
    // does not refresh, the fifth a refreshing change from the wrong data source.
    const Case cases[] = {
        {"purged", products, 0x5350A, true},
        {"synchronised", products, 0x5352C, true},
        {"field definitions adopted", products, 0x535A7, true},
        {"saved: not a refreshing change", products, 0x5357E, false},
        {"another data source synchronised", prices, 0x5352C, false},
    };
    // A full refresh of the internal data takes the versions panel back to its first slot.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fName);
        // Set anew in each round, because a refresh leaves the slot at 0. A value of 5 afterwards
        // then proves that no refresh took place.
        versions->SetFirstVisibleSlot(5);
        manager->ProjectChange(c.fProject, ClassID(c.fChange));
        EXPECT_EQ(versions->GetFirstVisibleSlot(), c.fRefreshes ? 0 : 5);
        PMString error;
        // The records of Products have no field Version: what the refresh tells.
        if (c.fRefreshes) {
            // Checked only after a refresh, since an error from an earlier round may still be
            // stored in the others.
            EXPECT_TRUE(versions->GetDataError(&error) && error.Contains("\"Version\" is neither a field"));
        }
    }

    // The interface belongs to the document, so it is let go before the document closes.
    versions.reset();
    ASSERT_EQ(DocumentManager::Get().CloseDocument(document), kSuccess);
    manager->ProjectChange(products, ClassID(0x5352C));  // must reach nothing of the closed document
}

// Placed counts of tagged frames that commands add to a document.
class PlacedCountTest : public DocWatchTest {
protected:
    // A document with a frame tagged with Products/A1/Price (frame 0), one tagged with a data
    // source that is not open (frame 1) and an untagged one (frame 2).
    void SetUp() override
    {
        DocWatchTest::SetUp();
        fDocument = fBuilder.TextFrame(0, PMRect(0, 0, 100, 50), "12.50")
                        .TextFrame(0, PMRect(0, 60, 100, 110), "9.99")
                        .TextFrame(0, PMRect(0, 120, 100, 170), "plain")
                        .Build();
        Tag(fBuilder.GetFrame(0), "Products", "A1", "Price");
        Tag(fBuilder.GetFrame(1), "Closed Source", "A1", "Price");
        // Clears whatever the set-up has recorded, so a test can compare the whole record with
        // what its own commands caused.
        fRecorder.Clear();
    }
    // The placed count of A1's field in Products.
    int32 Placed(const char* field) const
    {
        InterfacePtr<ITBProject> project(fProducts, IID_ITBPROJECT);
        const ITBRecord* record = project ? project->FindRecord("A1") : nullptr;
        const ITBField* found = record ? record->GetFieldByName(field) : nullptr;
        // A missing project, record or field gives -1, so a failed lookup cannot pass for a count
        // of 0.
        return found ? found->GetPlacedCount() : -1;
    }
    void SetTaggingAndTracking(bool tagging, bool tracking)
    {
        Preferences()->SetContentTagging(tagging ? kTrue : kFalse);
        Preferences()->SetContentTracking(tracking ? kTrue : kFalse);
    }
    ErrorCode Duplicate(std::initializer_list<int32> frames)
    {
        // All frames go into one command, so they form a single addition and a single undo step.
        UIDList items(fDocument.GetDataBase());
        for (int32 frame : frames) items.Append(fBuilder.GetFrame(frame).GetUID());
        return Process(ItemCopyUtils::CreateDuplicateCmd(items));
    }

    DocumentBuilder fBuilder;
    UIDRef fDocument;
};

TEST_F(PlacedCountTest, AddedFieldFramesAreCountedOnlyWhileTaggingAndTracking)
{
    struct Case {
        const char* fName;
        bool fTagging;
        bool fTracking;
        int32 fPlaced;
    };
    // Only the first case may count. Leaving out either of the two switches is enough to keep the
    // count at 0.
    const Case cases[] = {
        {"both on", true, true, 1},
        {"tagging off", false, true, 0},
        {"tracking off", true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fName);
        SetTaggingAndTracking(c.fTagging, c.fTracking);
        ASSERT_EQ(Duplicate({0}), kSuccess) << "a placed-count failure never fails the duplicate";
        EXPECT_EQ(Placed("Price"), c.fPlaced);
        // The undo takes the count back as well as the frame, so each case starts from 0 again.
        ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
        EXPECT_EQ(Placed("Price"), 0);
    }
    // Leaves both switches on, the state in which the other tests of this class expect frames to
    // be counted.
    SetTaggingAndTracking(true, true);
}

// Every resolved field frame the addition brings is counted in the addition's own step: one
// undo takes the frames and their counts back.
TEST_F(PlacedCountTest, EveryResolvedFieldFrameOfTheAdditionIsCountedInItsStep)
{
    // Of the three copies only that of frame 0 is counted: frame 1 names a data source that is not
    // open and frame 2 has no tag. The two that fall out must not keep the first from being
    // counted.
    ASSERT_EQ(Duplicate({0, 1, 2}), kSuccess);
    EXPECT_EQ(Placed("Price"), 1) << "the frame of a data source that is not open is not counted";
    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(Placed("Price"), 0);
    // Redo has to bring the count back along with the frames, without counting them a second time.
    ASSERT_EQ(CmdUtils::Redo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(Placed("Price"), 1);
    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);

    struct Case {
        const char* fName;
        const char* fProject;
        const char* fKey;
        const char* fField;
        ITBPageItemData::eType fType;
    };
    // Each case breaks one condition. Two have a record and field that exist but a frame type that
    // is not counted. The last one differs from "Price" by a single leading space, so names are
    // matched exactly.
    const Case skipped[] = {
        {"untagged", "", "", "", ITBPageItemData::kUntagged},
        {"field specifier", "Products", "A1", "Price", ITBPageItemData::kFieldSpecifierFrame},
        {"locked field", "Products", "A1", "Price", ITBPageItemData::kLockedFieldFrame},
        {"unknown record", "Products", "B7", "Price", ITBPageItemData::kFieldFrame},
        {"unknown field", "Products", "A1", "Weight", ITBPageItemData::kFieldFrame},
        {"field name with other spacing", "Products", "A1", " Price", ITBPageItemData::kFieldFrame},
    };
    for (const Case& c : skipped) {
        SCOPED_TRACE(c.fName);
        Tag(fBuilder.GetFrame(2), c.fProject, c.fKey, c.fField, c.fType);
        ASSERT_EQ(Duplicate({2}), kSuccess);
        // The duplicates are not undone between the cases, so a count made by mistake would stay
        // visible. Name is checked too, in case the count went to another field of the record.
        EXPECT_EQ(Placed("Price"), 0);
        EXPECT_EQ(Placed("Name"), 0);
    }
}

// A computed field's frame is counted, with the command that computes it.
TEST_F(PlacedCountTest, TheCountOfAComputedFieldFrameCarriesItsCommand)
{
    TBRuleFieldData rule;
    rule.SetCommand(WideString(PMString("UPPER(Price)")));
    InterfacePtr<IScriptLabel> label(fBuilder.GetFrame(0), IID_ISCRIPTLABEL);
    ASSERT_TRUE(label);
    // The rule travels as text in the frame's script label. The duplicate takes the label along,
    // and the count reads the command from there.
    label->SetTag("TBRuleFieldDataKey", rule.GetAsString());

    ASSERT_EQ(Duplicate({0}), kSuccess);
    EXPECT_EQ(Placed("Price"), 1);
    // One batch with one entry: data source, key and field joined by slashes, then a space and the
    // command.
    EXPECT_EQ(fRecorder.fPlacedCountEntries,
              (std::vector<std::vector<std::string>>{{"Products/A1/Price UPPER(Price)"}}));
}

TEST_F(PlacedCountTest, PastedFramesAreCountedButFramesMovedWithinTheDocumentAreNot)
{
    // A second document supplies the pasted frame. It is tagged with Name and not Price, so the
    // paste and the later move show in separate counts.
    DocumentBuilder source;
    source.TextFrame(0, PMRect(0, 0, 50, 50), "Lamp");
    ASSERT_TRUE(source.Build().GetDataBase());
    Tag(source.GetFrame(0), "Products", "A1", "Name");
    const UIDRef layer = ParentOf(fBuilder.GetFrame(2));

    ASSERT_EQ(Process(ItemCopyUtils::CreatePasteCmd(UIDList(source.GetFrame(0)), layer)), kSuccess);
    EXPECT_EQ(Placed("Name"), 1);

    // The move puts the frame into the layer's hierarchy just as an addition would. It must not be
    // counted, because the frame is not new to the document.
    ASSERT_EQ(Process(HierarchyUtils::CreateAddToHierarchyCmd(UIDList(fBuilder.GetFrame(0)), layer, 0)), kSuccess);
    EXPECT_EQ(Placed("Price"), 0) << "the moved frame was in the document already";
    EXPECT_EQ(Placed("Name"), 1);
}

TEST_F(PlacedCountTest, TableToTextConversionsAreCountedWhileTheyRun)
{
    InterfacePtr<ISubject> document(fDocument, IID_ISUBJECT);
    const UIDRef table = TableUtils::CreateTable(fBuilder.GetStory(0), 2, 2);
    ASSERT_TRUE(table.GetDataBase());
    InterfacePtr<ICommand> conversion(TableCommandUtils::CreateTableToTextCmd(table));
    InterfacePtr<ICommand> merge(TableCommandUtils::CreateMergeCellsCmd(table, GridArea(0, 0, 1, 2)));
    ASSERT_TRUE(conversion && merge);

    // Nested conversions, as the host announces them around each Do.
    std::vector<int32> depths;
    // The messages are sent by hand to show the nesting: each message before a Do adds one and
    // each after it takes one away, which gives 1, 2, 1, 0. A plain flag would already be off
    // after the inner conversion.
    for (MessageID message : {kBeforeDoMessage, kBeforeDoMessage, kAfterDoMessage, kAfterDoMessage}) {
        document->Change(message, IID_ICOMMANDMGR, conversion);
        depths.push_back(TBDocObserver::fInTableToText);
    }
    // Sent without its counterpart on purpose. If a merge were counted, the depth would now stay
    // at 1.
    document->Change(kBeforeDoMessage, IID_ICOMMANDMGR, merge);
    EXPECT_EQ(depths, (std::vector<int32>{1, 2, 1, 0}));
    EXPECT_EQ(TBDocObserver::fInTableToText, 0) << "other table commands do not count";

    // Now the host runs the conversion and sends the messages itself. It has to come last, since
    // forget() gives the command away and leaves the pointer empty.
    Process(conversion.forget());
    EXPECT_EQ(TBDocObserver::fInTableToText, 0) << "a conversion that ran (and failed) is counted out again";
}

}  // namespace
