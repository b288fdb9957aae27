#include "TBLUAData.h"

#include "ITBField.h"
#include "ITBProject.h"
#include "ITBRecord.h"

TBLUAData::TBLUAData(ITBProject* project, ITBRecord* record, ITBField* field)
    : fProject(project, IID_ITBPROJECT), fRecord(record), fField(field)
{
    if (fRecord) fRecord->AddRef();
    if (fField) fField->AddRef();
}

TBLUAData::~TBLUAData()
{
    if (fField) fField->Release();
    if (fRecord) fRecord->Release();
}

void TBLUAData::SetField(ITBField* field)
{
    if (field) field->AddRef();
    if (fField) fField->Release();
    fField = field;
}
