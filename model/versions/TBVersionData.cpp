#include "TBVersionData.h"

#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "TBError.h"
#include "TBID.h"
#include "base/IPMStream.h"
#include "layout/IDocument.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"
#include "session/ISubject.h"

REGISTER_PERSISTENT_IMPLEMENTATION(TBVersionData, kTBVersionDataImpl)

namespace {

constexpr int16 kStreamVersion = 1;
constexpr ErrorCode kStepMissing = 2;

// The open project of that name (one reference), or nil.
ITBProject* QueryProject(const PMString& name)
{
    if (name.IsEmpty()) return nullptr;
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    return manager ? manager->QueryProjectByName(name, 0) : nullptr;
}

}  // namespace

TBVersionData::TBVersionData(IPMUnknown* boss) : CPMUnknown<ITBVersionData>(boss) {}

void TBVersionData::SetDataSourceName(const PMString& name)
{
    if (fDataSourceName == name) return;
    PreDirty();
    fDataSourceName = name;
}

void TBVersionData::SetVersionFieldName(const PMString& name)
{
    if (fVersionFieldName == name) return;
    PreDirty();
    fVersionFieldName = name;
}

bool16 TBVersionData::IsVersionedDocument() const
{
    return !fDataSourceName.IsEmpty() && !fVersionFieldName.IsEmpty() ? kTrue : kFalse;
}

// The workspace keeps an open project alive, so handing it out without a reference is safe
// for as long as the caller does not close it.
ITBProject* TBVersionData::GetLinkedDataSource() const
{
    InterfacePtr<ITBProject> project(QueryProject(fDataSourceName));
    return project.get();
}

ErrorCode TBVersionData::HandleSaveDocumentEvent()
{
    return RunScriptEvent("PreSaveVersionedDocument");
}

ErrorCode TBVersionData::HandleCloseDocumentEvent()
{
    return RunScriptEvent("PreCloseVersionedDocument");
}

// The versions subsystem populates library drops from its version slots; it is not in this
// build, so a drop into a versioned document is refused visibly instead of half done.
ErrorCode TBVersionData::HandleLibraryDrag(const UIDList&, ITBProductGroupWrapper*)
{
    throw TBError(kTBUnexpectedErr, PMString("ITBVersionData::HandleLibraryDrag is not available yet."), kTrue);
}

ErrorCode TBVersionData::RunScriptEvent(const char* eventName)
{
    InterfacePtr<ITBProject> project(QueryProject(fDataSourceName));
    InterfacePtr<IDocument> document(this, IID_IDOCUMENT);
    if (!project || !document) return kStepMissing;
    // The event's own outcome is the scripting layer's to report.
    project->ExecuteScriptEvent(PMString(eventName, PMString::kDontTranslateDuringCall), nullptr, nullptr, nullptr,
                                document, nullptr, nullptr);
    return kSuccess;
}

void TBVersionData::Process_RefreshInternalData()
{
    ++fRefreshCount;
    InterfacePtr<ISubject> subject(this, IID_ISUBJECT);
    if (subject) subject->ModelChange(kTBVersionDataRefreshedMessage, IID_ITBVERSIONDATA);
}

void TBVersionData::ReadWrite(IPMStream* stream, ImplementationID)
{
    int16 version = kStreamVersion;
    stream->XferInt16(version);
    fDataSourceName.ReadWrite(stream);
    fVersionFieldName.ReadWrite(stream);
}
