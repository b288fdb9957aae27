#pragma once
// A delivery filter for a load that takes the whole set (a first load, a refresh, a
// synchronisation whose fields changed): it keeps every row, as without a filter, and notes the
// hash of the cells each record was made from (TBDeliveredRowHashes), so that the next
// synchronisation can tell the rows that did not change without reading the records' cells.

#include "ITBDeliveredRowFilter.h"
#include "TBDeliveredRowHashes.h"

class TBRowHashRecorder : public ITBDeliveredRowFilter {
public:
    bool Start(const std::vector<ITBFieldDefinition*>& columns) override;
    bool Keep(ITBRecord* record) override;
    // Never settles a row: only takes its hash for the record made of it next.
    bool SettleCells(const std::vector<std::string_view>& cells) override;
    // The same, the hash taken of the row's bytes where they are known.
    bool SettleCellsOfRow(const std::vector<std::string_view>& cells, const TBDeliveredRowBytes& row) override;
    // Never settles a row either: takes the hash of the bytes, for their cells next.
    bool SettleRow(const TBDeliveredRowBytes& row) override;
    bool SettlesRows() const override { return false; }
    bool KeepsEveryRow() const override { return true; }
    RowBytesHash RowHashOfBytes() const override { return &TBDeliveredRowHashes::OfRow; }

    // The hashes noted, stamped: what the records delivered hold as they stand now.
    TBDeliveredRowHashes Take();

private:
    TBDeliveredRowHashes fHashes;
    std::vector<size_t> fKeyColumns;
    TBOfferedRowHash fOffered;
    uint64 fPending = 0;  // the hash of the cells offered last, for the record made of them
};
