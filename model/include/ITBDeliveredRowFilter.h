#pragma once
// The comparison of a data source's rows with a project's records as they are read, so that a
// synchronisation keeps only the new and changed rows instead of a whole second record set. A
// source that makes its records one at a time asks the list it delivers into for its filter
// (ITBRecordList::GetDeliveryFilter), starts it with the delivery's definitions and offers it
// each record as it is made. A source that has a row's cells as UTF-8 before it makes the
// record offers them first (SettleCells): most rows of a synchronisation are then settled
// without a record made of them.

#include <string_view>
#include <vector>

class ITBFieldDefinition;
class ITBRecord;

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
};
