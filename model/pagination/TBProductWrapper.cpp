/*
 * Answers questions about fields by passing them to the record the node holds; without a record
 * the answers are an empty name, null, 0 or kFalse. Both constructors take a reference on the
 * record and the project, and the destructor gives them back.
 */
#include "TBProductWrapper.h"

#include "ITBProject.h"
#include "ITBRecord.h"

#include "base/IDFile.h"

#include <cstdint>

TBProductWrapper::TBProductWrapper(ITBProject* project, ITBRecord* record, bool16 hasGeometry)
    : TBProductGroupWrapperCommon(hasGeometry), fRecord(record), fProject(project)
{
    if (fRecord) fRecord->AddRef();
    if (fProject) fProject->AddRef();
}

// The copy takes references of its own, so it can outlive the original. The other node must not be
// null.
TBProductWrapper::TBProductWrapper(const TBProductWrapper* other)
    : TBProductGroupWrapperCommon(other), fRecord(other->fRecord), fProject(other->fProject)
{
    if (fRecord) fRecord->AddRef();
    if (fProject) fProject->AddRef();
}

// Uses the project passed in, not the node's own, and fails without a record.
bool16 TBProductWrapper::GetGeometryFile(ITBProject* project, IDFile& file, bool16) const
{
    PMString error;
    return project && fRecord && project->GetRecordsAssetFile(fRecord, file, error) == kSuccess ? kTrue : kFalse;
}

TBProductWrapper::~TBProductWrapper()
{
    if (fRecord) fRecord->Release();
    if (fProject) fProject->Release();
}

PMString TBProductWrapper::GetName() const
{
    return fRecord ? fRecord->GetUniqueIdentifier() : PMString();
}

ITBField* TBProductWrapper::GetFieldByName(const PMString& name) const
{
    return fRecord ? fRecord->GetFieldByName(name) : nullptr;
}

ITBField* TBProductWrapper::GetFieldByNameIgnoringWhiteSpace(const PMString& name) const
{
    return fRecord ? fRecord->GetFieldByNameIgnoringWhiteSpace(name) : nullptr;
}

// Null tells the caller that the record has no such field, even when the node has a project.
ITBProject* TBProductWrapper::GetProjectForField(const PMString& name) const
{
    return GetFieldByName(name) ? fProject : nullptr;
}

ITBRecord* TBProductWrapper::GetRecordForField(const PMString& name) const
{
    return GetFieldByName(name) ? fRecord : nullptr;
}

int32 TBProductWrapper::GetNumberOfFields() const
{
    return fRecord ? fRecord->GetNumberOfFields() : 0;
}

ITBField* TBProductWrapper::GetFieldByIndex(uint32 index) const
{
    // The record takes an int16 index. Without this test, 40000 would wrap to -25536.
    if (!fRecord || index > static_cast<uint32>(INT16_MAX)) return nullptr;
    return fRecord->GetFieldByIndex(static_cast<int16>(index));
}

ITBField* TBProductWrapper::GetNthSelectedField(int32 n) const
{
    // A negative index means no selected field and must be caught before the cast to unsigned.
    const int32 index = GetNthSelectedFieldIndex(n);
    return index < 0 ? nullptr : GetFieldByIndex(static_cast<uint32>(index));
}
