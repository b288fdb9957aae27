#include "TBGroupWrapper.h"

TBGroupWrapper::~TBGroupWrapper()
{
    // Children outliving their group (another holder keeps them) must not point back at it.
    SetParent(nullptr);
    for (int32 i = 0; i < fChildren.Length(); ++i) {
        ITBProductGroupWrapper* child = fChildren.GetAt(static_cast<uint32>(i));
        if (child && child->GetParent() == this) child->SetParent(nullptr);
    }
}

void TBGroupWrapper::Append(ITBProductGroupWrapper* child)
{
    if (!child) return;
    fChildren.Append(child);
    child->SetParent(this);
}

bool16 TBGroupWrapper::RemoveByIndex(int32 index)
{
    if (index < 0 || index >= fChildren.Length()) return kFalse;
    ITBProductGroupWrapper* child = fChildren.GetAt(static_cast<uint32>(index));
    if (child && child->GetParent() == this) child->SetParent(nullptr);
    fChildren.Remove(static_cast<uint32>(index));
    return kTrue;
}

ITBProductGroupWrapper* TBGroupWrapper::GetFirstRecordWrapper()
{
    for (int32 i = 0; i < fChildren.Length(); ++i) {
        ITBProductGroupWrapper* child = fChildren.GetAt(static_cast<uint32>(i));
        if (!child) continue;
        if (ITBProductGroupWrapper* record = child->GetFirstRecordWrapper()) return record;
    }
    return nullptr;
}

ITBProductGroupWrapper* TBGroupWrapper::FirstRecord() const
{
    return const_cast<TBGroupWrapper*>(this)->GetFirstRecordWrapper();
}

ITBField* TBGroupWrapper::GetFieldByName(const PMString& name) const
{
    ITBProductGroupWrapper* record = FirstRecord();
    return record ? record->GetFieldByName(name) : nullptr;
}

ITBField* TBGroupWrapper::GetFieldByNameIgnoringWhiteSpace(const PMString& name) const
{
    ITBProductGroupWrapper* record = FirstRecord();
    return record ? record->GetFieldByNameIgnoringWhiteSpace(name) : nullptr;
}

ITBProject* TBGroupWrapper::GetProjectForField(const PMString& name) const
{
    ITBProductGroupWrapper* record = FirstRecord();
    return record ? record->GetProjectForField(name) : nullptr;
}

ITBRecord* TBGroupWrapper::GetRecordForField(const PMString& name) const
{
    ITBProductGroupWrapper* record = FirstRecord();
    return record ? record->GetRecordForField(name) : nullptr;
}

int32 TBGroupWrapper::GetNumberOfFields() const
{
    ITBProductGroupWrapper* record = FirstRecord();
    return record ? record->GetNumberOfFields() : 0;
}

ITBField* TBGroupWrapper::GetFieldByIndex(uint32 index) const
{
    ITBProductGroupWrapper* record = FirstRecord();
    return record ? record->GetFieldByIndex(index) : nullptr;
}

ITBProject* TBGroupWrapper::GetProjectForFieldByIndex(uint32 index) const
{
    ITBProductGroupWrapper* record = FirstRecord();
    return record ? record->GetProjectForFieldByIndex(index) : nullptr;
}

ITBRecord* TBGroupWrapper::GetRecordForFieldByIndex(uint32 index) const
{
    ITBProductGroupWrapper* record = FirstRecord();
    return record ? record->GetRecordForFieldByIndex(index) : nullptr;
}

ITBField* TBGroupWrapper::GetNthSelectedField(int32 n) const
{
    ITBProductGroupWrapper* record = FirstRecord();
    return record ? record->GetNthSelectedField(n) : nullptr;
}
