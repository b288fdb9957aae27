#include "TBFieldNameLookup.h"

#include "ITBField.h"
#include "ITBRecord.h"

ITBField* TBFieldNameLookup::Find(const ITBRecord* record, const PMString& name)
{
    if (!record) return nullptr;
    Position& known = fPositions[name.Units()];
    if (known.fIndex >= 0 && known.fIndex < record->GetNumberOfFields()) {
        ITBField* field = record->GetFieldByIndex(static_cast<int16>(known.fIndex));
        if (field && field->GetName() == known.fFound) return field;
    }
    const int32 index = record->GetFieldIndexByName(name);
    if (index < 0) return nullptr;
    ITBField* field = record->GetFieldByIndex(static_cast<int16>(index));
    if (field) known = Position{index, field->GetName()};
    return field;
}
