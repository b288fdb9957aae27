#include "TBRowHashRecorder.h"

#include "ITBFieldDefinition.h"
#include "TBRecord.h"

bool TBRowHashRecorder::Start(const std::vector<ITBFieldDefinition*>& columns)
{
    fHashes.Clear();
    fPending = 0;
    fKeyColumns.clear();
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i] && columns[i]->IsKeyField()) fKeyColumns.push_back(i);
    return true;
}

bool TBRowHashRecorder::Keep(ITBRecord* record)
{
    // A record not made of cells offered just before has no hash of its own.
    const uint64 hash = fPending;
    fPending = 0;
    if (hash == 0) return true;
    if (const TBRecord* plain = TBRecord::PlainOf(record)) fHashes.Note(*plain, hash);
    return true;
}

bool TBRowHashRecorder::SettleCells(const std::vector<std::string_view>& cells)
{
    fPending = TBDeliveredRowHashes::Of(cells);
    return false;
}

bool TBRowHashRecorder::SettleCellsOfRow(const std::vector<std::string_view>& cells, const TBDeliveredRowBytes& row)
{
    fPending = TBDeliveredRowHashes::OfRead(cells, row, fOffered.TakeFor(row));
    return false;
}

bool TBRowHashRecorder::SettleRow(const TBDeliveredRowBytes& row)
{
    fOffered.Take(row);
    return false;
}

TBDeliveredRowHashes TBRowHashRecorder::Take()
{
    fHashes.Stamp(fKeyColumns);
    // A delivery taken whole is a load's, whose memory peaks at its end: its hashes wait for
    // the next synchronisation out of memory.
    fHashes.Spill();
    return std::move(fHashes);
}
