/*
 * Finds a project, a record in it and a field of that record, and stores them only once all three
 * are there, so that the members are either all set or all nil.
 */
#include "TBProjectRecordHelper.h"

#include "ITBField.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"

namespace {

// The open project of that name (one reference), or nil.
ITBProject* QueryProject(const PMString& name)
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IWorkspace> workspace(session ? session->QueryWorkspace() : nullptr);
    InterfacePtr<ITBProjectManager> manager(workspace, IID_ITBPROJECTMANAGER);
    return manager ? manager->QueryProjectByName(name, 0) : nullptr;
}

}  // namespace

TBProjectRecordHelper::~TBProjectRecordHelper()
{
    Clear();
}

bool16 TBProjectRecordHelper::Initialise(const PMString& projectName, const PMString& recordKey,
                                         const PMString& fieldName, int16 ignoreWhiteSpace)
{
    Clear();
    InterfacePtr<ITBProject> project(QueryProject(projectName));
    ITBRecord* record = project ? project->FindRecord(recordKey) : nullptr;
    if (!record) return kFalse;
    ITBField* field = record->GetFieldByName(fieldName);
    // Only the value 1 asks for the second search; 2, for instance, does not.
    if (!field && ignoreWhiteSpace == 1) field = record->GetFieldByNameIgnoringWhiteSpace(fieldName);
    if (!field) return kFalse;

    // The project's reference is handed over as it is; the record and field are borrowed, so each
    // takes an AddRef to match its Release in Clear.
    fProject = project.forget();
    fRecord = record;
    fRecord->AddRef();
    fField = field;
    fField->AddRef();
    return kTrue;
}

void TBProjectRecordHelper::Clear()
{
    if (fField) fField->Release();
    if (fRecord) fRecord->Release();
    if (fProject) fProject->Release();
    // Nil again, so that a second Clear releases nothing twice.
    fField = nullptr;
    fRecord = nullptr;
    fProject = nullptr;
}
