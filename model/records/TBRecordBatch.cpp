#include "TBRecordBatch.h"

#include "ITBFieldDefinition.h"
#include "TBRecord.h"
#include "TBValueStore.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

TBRecordBatch::TBRecordBatch(const std::vector<ITBFieldDefinition*>& columns)
    : fStore(new TBValueStore(static_cast<int32>(columns.size())))
{
    fStore->AddRef();
    for (size_t c = 0; c < columns.size(); ++c) fStore->SetDefinition(static_cast<int32>(c), columns[c]);
}

TBRecordBatch::~TBRecordBatch()
{
    if (fPrepared) TBRecord::DropPreparedRecords();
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
    // A delivery's columns are keyed before its first record and stay so: asked once, not
    // through two calls of every column for every record.
    if (!fKeyColumnsTaken) {
        TakeKeyColumns();
        fKeyColumnsTaken = true;
    }
    record->BuildNewStoredKey(fKeyColumns);
    return record;
}

void TBRecordBatch::TakeKeyColumns()
{
    // The key fields as BuildUniqueIdentifier finds them, without its walk through the record.
    fKeyColumns.clear();
    for (int32 c = 0; c < fStore->CountColumns(); ++c)
        if (ITBFieldDefinition* definition = fStore->GetDefinition(c); definition && definition->IsKeyField())
            fKeyColumns.push_back(c);
}

void TBRecordBatch::NewRecordsFromUTF8(const std::string_view* cells, size_t width, size_t rows,
                                       std::vector<ITBRecord*>& made)
{
    // A column a thread: more threads than columns would wait.
    if (rows > 0 && !fWorkers)
        fWorkers = std::make_unique<TBColumnWorkers>(
            TBColumnWorkers::Beside(static_cast<size_t>(std::max(fStore->CountColumns() - 1, 0))));
    MakeRecordsFromUTF8(cells, width, rows, made, fWorkers.get());
}

void TBRecordBatch::NewRecordsFromUTF8HereAlone(const std::string_view* cells, size_t width, size_t rows,
                                                std::vector<ITBRecord*>& made)
{
    // A dictionary of the texts held grew for rows that mostly differ from each other, as the
    // few a synchronisation keeps do, and was of no use once they left the store. A store that
    // comes to hold many such rows (a source changed throughout) shares its repeats again from
    // there on: held apart, they would take its memory.
    constexpr uint32 kMostRowsApart = 1u << 14;
    const bool apart = fStore->CountRows() < kMostRowsApart;
    if (apart != fTextsApart) {
        if (apart)
            fStore->SkipRepeats();
        else
            fStore->LookForRepeatsAgain();
        fTextsApart = apart;
    }
    MakeRecordsFromUTF8(cells, width, rows, made, nullptr);
}

void TBRecordBatch::MakeRecordsFromUTF8(const std::string_view* cells, size_t width, size_t rows,
                                        std::vector<ITBRecord*>& made, TBColumnWorkers* workers)
{
    fMarked = false;
    if (rows == 0) return;
    if (rows > UINT32_MAX - fStore->CountRows()) throw std::length_error("too many rows for one store");
    made.reserve(made.size() + rows);
    // The records' memory is made ready while the columns take their texts.
    TBRecord::PrepareRecords(rows);
    fPrepared = true;
    const uint32 first = fStore->AddRowsFromUTF8(cells, width, static_cast<uint32>(rows), workers);
    TakeKeyColumns();
    for (uint32 row = first; row < first + rows; ++row) {
        auto* record = new TBRecord(fStore, row);
        made.push_back(record);
        record->BuildNewStoredKey(fKeyColumns);
    }
}

void TBRecordBatch::ReserveRows(size_t rows)
{
    fStore->ReserveRows(static_cast<uint32>(std::min<size_t>(rows, UINT32_MAX)));
}

void TBRecordBatch::GiveBackRoomAhead()
{
    fStore->GiveBackUnusedPages();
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
