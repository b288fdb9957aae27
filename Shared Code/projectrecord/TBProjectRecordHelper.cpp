/*
 * Looks up a project by name, then a record in it, then a field of that record, and keeps a
 * reference on each one found. Each step works on the object the step before stored, so the order
 * is fixed and the first failure ends the chain. References come in two ways: lookups store the
 * one their query returns, while Hold adds new ones to borrowed pointers. Clear gives back both
 * kinds.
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
    // A missing session, workspace or manager ends as nil, which callers see as a project that was
    // not found.
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IWorkspace> workspace(session ? session->QueryWorkspace() : nullptr);
    InterfacePtr<ITBProjectManager> manager(workspace, IID_ITBPROJECTMANAGER);
    return manager ? manager->QueryProjectByName(name, 0) : nullptr;
}

}  // namespace

TBProjectRecordHelper::TBProjectRecordHelper(ITBProject* project, ITBRecord* record, ITBField* field)
{
    Hold(project, record, field);
}

TBProjectRecordHelper::TBProjectRecordHelper(const TBProjectRecordHelper& other)
{
    Hold(other.fProject, other.fRecord, other.fField);
}

// The result of the lookup is dropped in the constructors taking names, so callers learn of a
// failure from a nil getter.
TBProjectRecordHelper::TBProjectRecordHelper(const PMString& projectName)
{
    Initialise(projectName);
}

TBProjectRecordHelper::TBProjectRecordHelper(const PMString& projectName, const PMString& recordKey, int16 retry)
{
    Initialise(projectName, recordKey, retry);
}

TBProjectRecordHelper::TBProjectRecordHelper(const PMString& projectName, const PMString& recordKey,
                                             const PMString& fieldName, int16 retry)
{
    Initialise(projectName, recordKey, fieldName, retry);
}

TBProjectRecordHelper::~TBProjectRecordHelper()
{
    Clear();
}

TBProjectRecordHelper& TBProjectRecordHelper::operator=(const TBProjectRecordHelper& other)
{
    // For self-assignment, Clear would release and nil the very members that Hold is about to
    // read.
    if (&other == this) return *this;
    Clear();
    Hold(other.fProject, other.fRecord, other.fField);
    return *this;
}

// Every Initialise lets go of what was held first: a helper reused for a second lookup
// must neither keep stale objects nor leak their references.
bool16 TBProjectRecordHelper::Initialise(const PMString& projectName)
{
    Clear();
    return FindProject(projectName);
}

bool16 TBProjectRecordHelper::Initialise(const PMString& projectName, const PMString& recordKey, int16 retry)
{
    Clear();
    // The && matters: FindRecord uses fProject without a test, so it may run only after
    // FindProject succeeded. The same holds for FindField and fRecord.
    return FindProject(projectName) && FindRecord(recordKey, retry) ? kTrue : kFalse;
}

bool16 TBProjectRecordHelper::Initialise(const PMString& projectName, const PMString& recordKey,
                                         const PMString& fieldName, int16 retry)
{
    Clear();
    return FindProject(projectName) && FindRecord(recordKey, retry) && FindField(fieldName, retry) ? kTrue : kFalse;
}

bool16 TBProjectRecordHelper::FindProject(const PMString& projectName)
{
    // The query already returned a reference, so none is added; an AddRef here would leave one
    // that Clear does not release.
    fProject = QueryProject(projectName);
    return fProject ? kTrue : kFalse;
}

bool16 TBProjectRecordHelper::FindRecord(const PMString& recordKey, int16 retry)
{
    fRecord = fProject->QueryRecord(recordKey);
    // Only the value 1 asks for the second search; any other non-zero value behaves like 0.
    if (!fRecord && retry == 1) fRecord = fProject->QueryRecordIgnoreWhiteSpace(recordKey);
    return fRecord ? kTrue : kFalse;
}

bool16 TBProjectRecordHelper::FindField(const PMString& fieldName, int16 retry)
{
    fField = fRecord->QueryFieldByName(fieldName);
    if (!fField && retry == 1) fField = fRecord->QueryFieldByNameIgnoringWhiteSpace(fieldName);
    return fField ? kTrue : kFalse;
}

// Overwrites the members without releasing them, so it may run only on a new helper or straight
// after Clear. Each pointer may be nil on its own.
void TBProjectRecordHelper::Hold(ITBProject* project, ITBRecord* record, ITBField* field)
{
    fProject = project;
    fRecord = record;
    fField = field;
    if (fProject) fProject->AddRef();
    if (fRecord) fRecord->AddRef();
    if (fField) fField->AddRef();
}

void TBProjectRecordHelper::Clear()
{
    if (fField) fField->Release();
    if (fRecord) fRecord->Release();
    if (fProject) fProject->Release();
    // With the pointers back at nil, a second Clear, such as the destructor's after a failed
    // lookup, releases nothing twice.
    fField = nullptr;
    fRecord = nullptr;
    fProject = nullptr;
}
