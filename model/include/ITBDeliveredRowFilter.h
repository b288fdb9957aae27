#pragma once
// The comparison of a data source's rows with a project's records as they are read, so that a
// synchronisation keeps only the new and changed rows instead of a whole second record set. A
// source that makes its records one at a time asks the list it delivers into for its filter
// (ITBRecordList::GetDeliveryFilter), starts it with the delivery's definitions and offers it
// each record as it is made. A source that has a row's cells as UTF-8 before it makes the
// record offers them first (SettleCells): most rows of a synchronisation are then settled
// without a record made of them. A source that knows where a row lies in its bytes offers
// those before it reads the row (SettleRow), and with the row's cells: a row settled by its
// bytes is not read at all.

#include <cstdint>
#include <string_view>
#include <vector>

class ITBFieldDefinition;
class ITBRecord;

// A row as it lies in a delimited source, its line break left out, and the delimiter it is
// read with: the same bytes under the same delimiter always read as the same cells. No
// delimiter: the row's bytes are not known.
struct TBDeliveredRowBytes {
    std::string_view fBytes;
    char fDelimiter = 0;
    bool Known() const { return fDelimiter != 0; }
    // Known, but given as the filter's RowBytesHash of them (fHash) instead, fBytes empty.
    bool fHashed = false;
    uint64_t fHash = 0;
};

class ITBDeliveredRowFilter {
public:
    virtual ~ITBDeliveredRowFilter() = default;

    // The definitions of the cells, in their order. False when the rows cannot be compared as
    // they are read: every row is then kept, as without a filter.
    virtual bool Start(const std::vector<ITBFieldDefinition*>& columns) = 0;
    // Whether the list is to take `record` (its key built; the caller holds it). A record not
    // kept is released by the caller at once and its values may be taken back.
    virtual bool Keep(ITBRecord* record) = 0;
    // Whether the row of `cells` (valid UTF-8, one a column in the order Start gave) is settled
    // as Keep would settle the record made of it, and not to be kept: no record is then made.
    // False leaves it to a record made and offered to Keep.
    virtual bool SettleCells(const std::vector<std::string_view>& cells)
    {
        (void)cells;
        return false;
    }
    // As SettleCells, for cells read from `row` (which may be not Known()).
    virtual bool SettleCellsOfRow(const std::vector<std::string_view>& cells, const TBDeliveredRowBytes& row)
    {
        (void)row;
        return SettleCells(cells);
    }
    // Whether the row of `cells`, which SettleCells or SettleCellsOfRow just left unsettled, may
    // have its record made later, together with the records of other such rows: true where Keep
    // would take that record as it stands (no cell to cleanse, not blank). The filter then goes on
    // as if Keep had been offered it; the source makes the records of the rows put off in their
    // order and offers each to KeepPutOff (which answers as Keep) before any record it offers
    // to Keep after them, and before the delivery ends.
    virtual bool PutOffKeep(const std::vector<std::string_view>& cells)
    {
        (void)cells;
        return false;
    }
    virtual bool KeepPutOff(ITBRecord* record) { return Keep(record); }
    // Whether the row of these bytes, which lie before a line break, is settled before it is
    // read, as the cells read from them would be: no cells are then read. Bytes that end
    // inside a quoted field are no row's and settle none.
    virtual bool SettleRow(const TBDeliveredRowBytes& row)
    {
        (void)row;
        return false;
    }
    // Whether SettleRow may answer true: only a source whose filter never does reads its rows
    // ahead of the filter (a row it settles would have been split for nothing).
    virtual bool SettlesRows() const { return true; }
    // Where not none: SettleRow of the filter `filter` (this one, as an ITBDeliveredRowFilter*)
    // as a plain function, for a source that offers every row of a large file and would
    // otherwise pay a virtual call and its own wrapping calls for each.
    using RowSettle = bool (*)(void* filter, std::string_view bytes, char delimiter);
    virtual RowSettle RowSettler() const { return nullptr; }
    // Whether the filter settles no row and keeps every record, noting what it is offered: a
    // source may then make the records of a run of rows at once, and offer the run's rows and
    // records in their order after, and need not offer a row's bytes before it reads them
    // (SettleRow), since they settle nothing.
    virtual bool KeepsEveryRow() const { return false; }
    // Where not none, for a filter that keeps every row: the hash of a row's bytes that
    // SettleCellsOfRow may be given in place of them (TBDeliveredRowBytes::fHashed), safe to take
    // on any thread, so that a source reading ahead takes it as it reads instead of copying the
    // bytes over.
    using RowBytesHash = uint64_t (*)(std::string_view bytes, char delimiter);
    virtual RowBytesHash RowHashOfBytes() const { return nullptr; }
};
