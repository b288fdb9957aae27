#include "layout/DocumentManager.h"
#include "commands/CommandProcessor.h"

#include "SpreadBuilder.h"
#include "layout/IDocument.h"
#include "layout/LayoutIDs.h"

#include "base/IPMStream.h"
#include "base/MemoryStream.h"
#include "base/StreamUtil.h"
#include "database/ChangeJournal.h"
#include "database/IDataBase.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/PlugIn.h"
#include "objectmodel/PlugInManager.h"
#include "session/ISession.h"
#include "session/ISubject.h"
#include "session/SessionIDs.h"
#include "session/SignalBroadcaster.h"

#include <algorithm>

struct DocumentManager::Entry {
    std::unique_ptr<IDataBase> fDataBase;
    // After the database: it goes first, while the document it holds is still there.
    InterfacePtr<IPMUnknown> fLayoutView;
    IDFile fCopiedFrom;
};

namespace {

UIDRef RootOf(IDataBase* db)
{
    return UIDRef(db, db->GetRootUID());
}

// Observers of the document list sit on the session's subject; no session, no one to tell.
void TellDocumentList(MessageID message, IDocument* document)
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<ISubject> subject(session, IID_ISUBJECT);
    if (subject) subject->Change(message, IID_IDOCUMENTLIST_PROTOCOL, document);
}

PMString FileName(const IDFile& file)
{
    return PMString(file.GetFileNameString(), PMString::kDontTranslateDuringCall);
}

}  // namespace

DocumentManager::DocumentManager() = default;
DocumentManager::~DocumentManager() = default;

DocumentManager& DocumentManager::Get()
{
    static DocumentManager manager;
    return manager;
}

ErrorCode DocumentManager::NewDocument(const NewDocumentSettings& settings, UIDRef* document)
{
    if (settings.fPageCount < 1 || settings.fPagesPerSpread < 1) return kFailure;
    PMString name = settings.fName;
    if (name.IsEmpty()) {
        name = PMString("Untitled-", PMString::kDontTranslateDuringCall);
        name.AppendNumber(++fUntitledCount);
    }
    name.SetTranslatable(kFalse);

    std::unique_ptr<IDataBase> db = DataBaseFactory::CreateDataBase(name.GetUTF8String());
    if (!db) return kFailure;
    // The document as it is made is where its history starts: nothing to undo.
    const bool undoSupport = db->SetUndoSupport(false);
    const UID root = db->NewUID(kDocBoss);
    db->SetRootUID(root);
    InterfacePtr<IDocument> doc(db.get(), root, IID_IDOCUMENT);
    if (!doc) return kFailure;
    doc->SetName(name);
    doc->SetDocWorkSpace(db->NewUID(kDocWorkspaceBoss));
    SpreadBuilder::CreateDocLayer(db.get(), settings.fLayerName);
    for (int32 made = 0, at = 0; made < settings.fPageCount; made += settings.fPagesPerSpread, ++at) {
        const int32 pages = std::min(settings.fPagesPerSpread, settings.fPageCount - made);
        SpreadBuilder::CreateSpread(db.get(), at, pages, settings);
    }
    db->SetUndoSupport(undoSupport);
    db->GetUndoHistory().Discard();

    const UIDRef ref = Adopt(std::move(db));
    if (document) *document = ref;
    SignalBroadcaster::Fire(kAfterNewDocSignalResponderService, ref);
    return kSuccess;
}

ErrorCode DocumentManager::OpenDocument(const IDFile& file, UIDRef* document)
{
    return Open(file, document, false);
}

ErrorCode DocumentManager::OpenDocumentAsCopy(const IDFile& file, UIDRef* document)
{
    return Open(file, document, true);
}

ErrorCode DocumentManager::Open(const IDFile& file, UIDRef* document, bool asCopy)
{
    for (const auto& entry : fDocuments) {
        if (!asCopy && entry->fDataBase->HasFile() && IDFile(entry->fDataBase->GetFile()) == file) {
            const UIDRef open = RootOf(entry->fDataBase.get());
            SetFrontDocument(open);
            if (document) *document = open;
            return kSuccess;
        }
    }

    int32 error = kSuccess;
    std::unique_ptr<IDataBase> db = DataBaseFactory::OpenDataBase(file.GetPath(), &error);
    if (!db) return error != kSuccess ? error : kFailure;
    const bool older = std::find(fOlderFormat.begin(), fOlderFormat.end(), file) != fOlderFormat.end();
    // A copy comes from the same plug-ins as its file; a converted file from none of today's.
    const std::vector<PluginID> savedBy = older ? std::vector<PluginID>() : db->GetSavedByPlugIns();
    if (asCopy || older) {
        // Converting or copying reads the file into a database of its own: the file stays as it was.
        MemoryStream* bytes = StreamUtil::CreateMemoryStreamWrite();
        InterfacePtr<IPMStream> out(bytes);
        if (DataBaseFactory::WriteDataBase(db.get(), out.get()) != kSuccess) return kFailure;
        InterfacePtr<IPMStream> in(StreamUtil::CreateMemoryStreamRead(bytes->GetBytes()));
        db = DataBaseFactory::OpenDataBase(in.get(), &error);
        if (!db) return error != kSuccess ? error : kFailure;
    }
    InterfacePtr<IDocument> doc(db.get(), db->GetRootUID(), IID_IDOCUMENT);
    if (!doc) return kFailure;
    doc->SetName(FileName(file));
    doc.reset();

    const UIDRef ref = Adopt(std::move(db));
    if (asCopy) fDocuments.back()->fCopiedFrom = file;
    if (document) *document = ref;
    SignalBroadcaster::Fire(kAfterOpenDocSignalResponderService, ref);
    InterfacePtr<IDocument> opened(ref, IID_IDOCUMENT);
    FixUpData(opened, savedBy);
    return kSuccess;
}

void DocumentManager::SetOlderFormat(const IDFile& file, bool older)
{
    std::erase(fOlderFormat, file);
    if (older) fOlderFormat.push_back(file);
}

void DocumentManager::FixUpData(IDocument* document, const std::vector<PluginID>& savedBy) const
{
    for (const LoadedPlugIn& loaded : PlugInManager::Get().GetLoadedPlugIns()) {
        if (!loaded.fPlugIn) continue;
        if (std::find(savedBy.begin(), savedBy.end(), loaded.fID) != savedBy.end()) continue;
        loaded.fPlugIn->FixUpData(document);
    }
}

ErrorCode DocumentManager::SaveDocument(const UIDRef& document)
{
    IDataBase* db = document.GetDataBase();
    if (FindDocument(db) < 0) return kFailure;
    if (!db->HasFile()) return kFailure;
    SignalBroadcaster::Fire(kBeforeSaveDocSignalResponderService, RootOf(db));
    return db->Save();
}

ErrorCode DocumentManager::SaveDocumentAs(const UIDRef& document, const IDFile& file)
{
    IDataBase* db = document.GetDataBase();
    if (FindDocument(db) < 0 || file.IsEmpty()) return kFailure;
    SignalBroadcaster::Fire(kBeforeSaveAsDocSignalResponderService, RootOf(db));
    // The file records the database's name, so the new name goes in before the save; a save
    // that fails leaves the old one.
    InterfacePtr<IDocument> doc(RootOf(db), IID_IDOCUMENT);
    const PMString formerName = doc ? doc->GetName() : PMString();
    const std::string formerDataBaseName = db->GetName();
    if (doc) doc->SetName(FileName(file));
    db->SetName(file.GetFileNameString());
    const ErrorCode result = db->SaveAs(file.GetPath());
    if (result == kSuccess) return kSuccess;
    if (doc) doc->SetName(formerName);
    db->SetName(formerDataBaseName);
    return result;
}

ErrorCode DocumentManager::SaveDocumentCopy(const UIDRef& document, const IDFile& file)
{
    IDataBase* db = document.GetDataBase();
    if (FindDocument(db) < 0 || file.IsEmpty()) return kFailure;
    return db->SaveACopy(file.GetPath());
}

ErrorCode DocumentManager::CloseDocument(const UIDRef& document)
{
    const int32 index = FindDocument(document.GetDataBase());
    if (index < 0) return kFailure;
    IDataBase* db = fDocuments[index]->fDataBase.get();
    const UIDRef root = RootOf(db);
    SignalBroadcaster::Fire(kBeforeCloseDocSignalResponderService, root);
    {
        InterfacePtr<IDocument> doc(root, IID_IDOCUMENT);
        TellDocumentList(kDocumentRemovedMessage, doc);
    }
    // Responders may have closed it themselves meanwhile.
    const int32 still = FindDocument(db);
    if (still < 0) return kSuccess;
    std::unique_ptr<Entry> closing = std::move(fDocuments[still]);
    fDocuments.erase(fDocuments.begin() + still);
    // Work scheduled on the document would otherwise run at the next idle slice on a
    // database that is gone.
    CommandProcessor::Get().DropScheduledCommandsFor(db);
    if (fFront == db) {
        fFront = fDocuments.empty() ? nullptr : fDocuments.back()->fDataBase.get();
        InterfacePtr<IDocument> front(QueryFrontDocument());
        TellDocumentList(kFrontDocumentChangedMessage, front);
    }
    closing.reset();
    return kSuccess;
}

void DocumentManager::Reset()
{
    fOlderFormat.clear();
    while (!fDocuments.empty()) fDocuments.pop_back();
    fFront = nullptr;
    fUntitledCount = 0;
}

IPMUnknown* DocumentManager::QueryLayoutView(const IDataBase* db) const
{
    const int32 index = FindDocument(db);
    if (index < 0 || !fDocuments[index]->fLayoutView) return nullptr;
    fDocuments[index]->fLayoutView->AddRef();
    return fDocuments[index]->fLayoutView.get();
}

void DocumentManager::SetLayoutView(const IDataBase* db, IPMUnknown* view)
{
    const int32 index = FindDocument(db);
    if (index < 0) return;
    if (view) view->AddRef();
    fDocuments[index]->fLayoutView = InterfacePtr<IPMUnknown>(view);
}

int32 DocumentManager::GetDocumentCount() const
{
    return static_cast<int32>(fDocuments.size());
}

UIDRef DocumentManager::GetNthDocument(int32 index) const
{
    if (index < 0 || index >= GetDocumentCount()) return UIDRef::gNull;
    return RootOf(fDocuments[index]->fDataBase.get());
}

IDFile DocumentManager::GetCopiedFrom(const IDataBase* db) const
{
    const int32 index = FindDocument(db);
    return index < 0 ? IDFile() : fDocuments[index]->fCopiedFrom;
}

bool DocumentManager::IsOpen(const IDataBase* db) const
{
    return FindDocument(db) >= 0;
}

UIDRef DocumentManager::GetFrontDocument() const
{
    return fFront ? RootOf(fFront) : UIDRef::gNull;
}

void DocumentManager::SetFrontDocument(const UIDRef& document)
{
    IDataBase* db = document.GetDataBase();
    if (db == fFront || FindDocument(db) < 0) return;
    fFront = db;
    InterfacePtr<IDocument> front(QueryFrontDocument());
    TellDocumentList(kFrontDocumentChangedMessage, front);
}

IDocument* DocumentManager::QueryFrontDocument() const
{
    if (!fFront) return nullptr;
    return static_cast<IDocument*>(fFront->Instantiate(fFront->GetRootUID(), IID_IDOCUMENT));
}

int32 DocumentManager::FindDocument(const IDataBase* db) const
{
    if (!db) return -1;
    for (size_t i = 0; i < fDocuments.size(); ++i)
        if (fDocuments[i]->fDataBase.get() == db) return static_cast<int32>(i);
    return -1;
}

UIDRef DocumentManager::Adopt(std::unique_ptr<IDataBase> db)
{
    auto entry = std::make_unique<Entry>();
    entry->fDataBase = std::move(db);
    IDataBase* adopted = entry->fDataBase.get();
    fDocuments.push_back(std::move(entry));
    fFront = adopted;
    const UIDRef root = RootOf(adopted);
    InterfacePtr<IDocument> doc(root, IID_IDOCUMENT);
    TellDocumentList(kDocumentAddedMessage, doc);
    TellDocumentList(kFrontDocumentChangedMessage, doc);
    return root;
}
