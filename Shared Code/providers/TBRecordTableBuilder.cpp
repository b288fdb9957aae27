#include "TBRecordTableBuilder.h"

#include "ITBClassFactory.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBRecord.h"
#include "ITBRecordBatch.h"
#include "ITBRecordList.h"
#include "TBRefCountedList.h"
#include "TBRefCountedPtr.h"
#include "TBUntranslatable.h"
#include "objectmodel/Utils.h"

#include <algorithm>
#include <memory>

TBRecordTableBuilder::TBRecordTableBuilder(std::vector<PMString> header, std::vector<PMString> keyFields)
    : fHeader(std::move(header)), fKeyFields(std::move(keyFields))
{
}

void TBRecordTableBuilder::AddRow(std::vector<PMString> row)
{
    row.resize(fHeader.size());
    fRows.push_back(std::move(row));
}

void TBRecordTableBuilder::AddRows(size_t count, RowSource fill)
{
    fSourceRows = count;
    fSource = std::move(fill);
}

std::vector<PMString> TBRecordTableBuilder::KeyNames() const
{
    std::vector<PMString> keys = fKeyFields;
    if (keys.empty() && !fHeader.empty()) keys.push_back(fHeader.front());
    return keys;
}

bool TBRecordTableBuilder::CanDeliver(PMString& error) const
{
    Utils<ITBClassFactory> factory;
    if (!factory) {
        error = Untranslatable("The records cannot be made: the model's class factory is not available.");
        return false;
    }
    for (const PMString& key : KeyNames()) {
        if (std::find(fHeader.begin(), fHeader.end(), key) != fHeader.end()) continue;
        error = Untranslatable("The key field '");
        error.Append(key);
        error.Append(Untranslatable("' is not a column of the data."));
        error.SetTranslatable(kFalse);
        return false;
    }
    return true;
}

bool TBRecordTableBuilder::Deliver(ITBRecordList* records, ITBFieldDefinitionList* definitions, PMString& error) const
{
    if (!records || !definitions) {
        error = Untranslatable("The records cannot be delivered: there is no list to take them.");
        return false;
    }
    if (!CanDeliver(error)) return false;
    Utils<ITBClassFactory> factory;
    const std::vector<PMString> keys = KeyNames();
    TBRefCountedList<ITBFieldDefinition> made;
    for (const PMString& name : fHeader) {
        TBRefCountedPtr<ITBFieldDefinition> definition(factory->NewFieldDefinition(), kTrue);
        definition->SetName(name);
        definition->SetType(ITBFieldDefinition::kAlpha);
        definition->SetKeyField(std::find(keys.begin(), keys.end(), name) != keys.end() ? kTrue : kFalse);
        made.Append(definition.get());
    }
    std::vector<ITBFieldDefinition*> columns;
    for (int32 i = 0; i < made.Length(); ++i) columns.push_back(made.GetAt(static_cast<uint32>(i)));
    const std::unique_ptr<ITBRecordBatch> batch(factory->NewRecordBatch(columns));
    TBRefCountedList<ITBRecord> rows;
    rows.Reserve(static_cast<int32>(RowCount()));
    const auto add = [&](const std::vector<PMString>& row) {
        TBRefCountedPtr<ITBRecord> record(batch->NewRecord(row), kTrue);
        rows.Append(record.get());
    };
    for (const std::vector<PMString>& row : fRows) add(row);
    std::vector<std::string_view> cells;
    for (size_t r = 0; r < fSourceRows; ++r) {
        fSource(r, cells);
        cells.resize(fHeader.size());
        TBRefCountedPtr<ITBRecord> record(batch->NewRecordFromUTF8(cells), kTrue);
        rows.Append(record.get());
    }
    for (int32 i = 0; i < made.Length(); ++i) definitions->Append(made.GetAt(static_cast<uint32>(i)));
    records->Append(rows);
    return true;
}
