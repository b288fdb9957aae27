/*
 * Both lookups share one table of positions, keyed by the name asked for. A remembered position
 * counts only once the field there still bears the name it had when found; otherwise the record is
 * searched and the table updated.
 */
#include "TBFieldNameLookup.h"

#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBRecord.h"
#include "TBRecord.h"

ITBField* TBFieldNameLookup::Find(const ITBRecord* record, const PMString& name)
{
    if (!record) return nullptr;
    Position& known = fPositions[name.Units()];
    if (known.fIndex >= 0 && known.fIndex < record->GetNumberOfFields()) {
        ITBField* field = record->GetFieldByIndex(static_cast<int16>(known.fIndex));
        // Compared with the field's own name, not the one asked for, so a differing spelling that
        // the record's search accepted is still a hit.
        if (field && field->GetName() == known.fFound) return field;
    }
    const int32 index = record->GetFieldIndexByName(name);
    if (index < 0) return nullptr;
    ITBField* field = record->GetFieldByIndex(static_cast<int16>(index));
    // A search that finds nothing leaves the earlier position standing for the next record.
    if (field) known = Position{index, field->GetName()};
    return field;
}

int32 TBFieldNameLookup::FindIndex(const ITBRecord* record, const PMString& name)
{
    if (!record) return -1;
    Position& known = fPositions[name.Units()];
    if (known.fIndex >= 0 && known.fIndex < record->GetNumberOfFields()) {
        const ITBFieldDefinition* definition = TBRecord::DefinitionAt(record, known.fIndex);
        if (definition && definition->GetName() == known.fFound) return known.fIndex;
    }
    const int32 index = record->GetFieldIndexByName(name);
    if (index < 0) return -1;
    if (const ITBFieldDefinition* definition = TBRecord::DefinitionAt(record, index))
        known = Position{index, definition->GetName()};
    return index;
}
