#include "TBProductWrapper.h"

#include "ITBProject.h"
#include "ITBRecord.h"

TBProductWrapper::TBProductWrapper(ITBProject* project, ITBRecord* record, bool16 hasGeometry)
    : TBProductGroupWrapperCommon(hasGeometry), fRecord(record), fProject(project)
{
    if (fRecord) fRecord->AddRef();
    if (fProject) fProject->AddRef();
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

ITBProject* TBProductWrapper::GetProjectForField(const PMString& name) const
{
    return GetFieldByName(name) ? fProject : nullptr;
}

ITBRecord* TBProductWrapper::GetRecordForField(const PMString& name) const
{
    return GetFieldByName(name) ? fRecord : nullptr;
}
