#include "TBRecordBatch.h"

#include "ITBFieldDefinition.h"
#include "TBRecord.h"
#include "TBValueStore.h"

#include <algorithm>

TBRecordBatch::TBRecordBatch(const std::vector<ITBFieldDefinition*>& columns)
    : fStore(new TBValueStore(static_cast<int32>(columns.size())))
{
    fStore->AddRef();
    for (size_t c = 0; c < columns.size(); ++c) fStore->SetDefinition(static_cast<int32>(c), columns[c]);
}

TBRecordBatch::~TBRecordBatch()
{
    fStore->ForgetRepeats();
    fStore->Release();
}

ITBRecord* TBRecordBatch::NewRecord(const std::vector<PMString>& cells)
{
    MarkLast();
    const uint32 row = fStore->AddRow();
    const int32 filled = std::min(fStore->CountColumns(), static_cast<int32>(cells.size()));
    for (int32 c = 0; c < filled; ++c) fStore->SetContent(row, c, cells[static_cast<size_t>(c)].Units());
    auto* record = new TBRecord(fStore, row);
    record->BuildUniqueIdentifier();
    return record;
}

ITBRecord* TBRecordBatch::NewRecordFromUTF8(const std::vector<std::string_view>& cells)
{
    MarkLast();
    auto* record = new TBRecord(fStore, fStore->AddRowFromUTF8(cells));
    // The key fields as BuildUniqueIdentifier finds them, without its walk through the record.
    fKeyColumns.clear();
    for (int32 c = 0; c < fStore->CountColumns(); ++c)
        if (ITBFieldDefinition* definition = fStore->GetDefinition(c); definition && definition->IsKeyField())
            fKeyColumns.push_back(c);
    record->BuildNewStoredKey(fKeyColumns);
    return record;
}

void TBRecordBatch::MarkLast()
{
    fStore->MarkRow(fLast);
    fMarked = true;
}

bool TBRecordBatch::TakeBackLast()
{
    if (!fMarked || !fStore->TakeBackRow(fLast)) return false;
    fMarked = false;
    return true;
}
